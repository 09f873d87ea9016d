// bench_screenappearance [ROUNDS] [--poll-only]
//
// The window over the simulated adb (tests/support/fake_adb.py), with discovery's own
// timings: ROUNDS times (10 by default) a USB screen is plugged in, then unplugged, and the
// time until the window's screen list gains or loses its row is measured from the moment
// the simulated adb holds the change (its track-devices answer reads the change within
// 10 ms). Prints each round, then the median and the longest of each kind.
// --poll-only answers track-devices as an adb without it does, so the figures are those of
// the three-second listing loop alone.
//
// Needs FAKE_ADB (set to the source tree's fake adb unless given) and runs offscreen unless
// QT_QPA_PLATFORM says otherwise.

#include "models/screenlistmodel.h"
#include "setup/setupmodel.h"
#include "support/fakeadb.h"
#include "support/testenvironment.h"
#include "ui/contentview.h"
#include "ui/mainwindow.h"
#include "ui/screenlistpane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const QString devicesHeader = QStringLiteral("List of devices attached\n");

// Runs the event loop until the list has `rows` rows; the milliseconds it took, or -1 after 20 s.
double waitForRows(ScreenListModel *list, int rows, const QElapsedTimer &since)
{
    QEventLoop loop;
    const auto check = [&] {
        if (list->rowCount() == rows)
            loop.quit();
    };
    const QList<QMetaObject::Connection> connections{
        QObject::connect(list, &QAbstractItemModel::rowsInserted, &loop, check),
        QObject::connect(list, &QAbstractItemModel::rowsRemoved, &loop, check),
        QObject::connect(list, &QAbstractItemModel::modelReset, &loop, check),
        QObject::connect(list, &QAbstractItemModel::layoutChanged, &loop, check),
    };
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (list->rowCount() != rows)
        loop.exec();
    for (const auto &connection : connections)
        QObject::disconnect(connection);
    return list->rowCount() == rows ? since.nsecsElapsed() / 1e6 : -1;
}

void pause(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void summarise(const char *what, QList<double> times)
{
    std::sort(times.begin(), times.end());
    if (times.isEmpty() || times.first() < 0) {
        std::printf("%-10s a change never showed within 20 s\n", what);
        return;
    }
    const qsizetype n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("%-10s median %7.1f ms   longest %7.1f ms   (%lld rounds)\n", what, median, times.last(),
                static_cast<long long>(n));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("FAKE_ADB"))
        qputenv("FAKE_ADB", TESSARY_FAKE_ADB);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessary"));
    QCoreApplication::setApplicationName(QStringLiteral("TessarySetupBench"));

    int rounds = 10;
    bool pollOnly = false;
    for (const QString &argument : app.arguments().mid(1)) {
        if (argument == QLatin1String("--poll-only"))
            pollOnly = true;
        else
            rounds = std::max(1, argument.toInt());
    }

    TestEnvironment::isolate();
    FakeAdb fake;
    const QString attached = devicesHeader
        + QStringLiteral("R58M40ABCDE            device usb:1-1 product:a52qnsxx model:Panel_A10 device:a52q "
                         "transport_id:1\n");
    QJsonArray rules{
        FakeAdb::rule({QStringLiteral("start-server")}, {}),
        FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")},
                      QStringLiteral("List of discovered mdns services\n")),
        FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")}, attached,
                      {{QStringLiteral("if"), QJsonObject{{QStringLiteral("plugged"), true}}}}),
        FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")}, devicesHeader),
    };
    if (pollOnly) {
        rules.prepend(FakeAdb::rule({QStringLiteral("track-devices")}, {},
                                    {{QStringLiteral("err"), QStringLiteral("adb: unknown command track-devices\n")},
                                     {QStringLiteral("rc"), 1}}));
    }
    fake.load(rules, {});
    fake.install();

    SetupModel model(nullptr, TestEnvironment::adbCandidates());
    MainWindow window(&model);
    window.show();
    ScreenListModel *list = window.contentView()->screenListPane()->listModel();
    // Discovery's first passes and the tracker settle before the first change.
    pause(1500);

    std::printf("%s, %d rounds\n", pollOnly ? "listing loop only" : "listing loop and track-devices", rounds);
    QList<double> plugged;
    QList<double> unplugged;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        fake.setState(QStringLiteral("plugged"), true);
        clock.start();
        plugged << waitForRows(list, 1, clock);
        // A different phase against the three-second loop each time.
        pause(400 + QRandomGenerator::global()->bounded(1200));

        fake.setState(QStringLiteral("plugged"), false);
        clock.start();
        unplugged << waitForRows(list, 0, clock);
        std::printf("round %2d: plugged in %7.1f ms, unplugged %7.1f ms\n", round + 1, plugged.last(),
                    unplugged.last());
        std::fflush(stdout);
        pause(400 + QRandomGenerator::global()->bounded(1200));
    }
    summarise("plugged", plugged);
    summarise("unplugged", unplugged);
    return 0;
}
