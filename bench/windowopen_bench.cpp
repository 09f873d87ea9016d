// bench_windowopen [ROUNDS [OTHER_BENCH_WINDOWOPEN]]
//
// How long the window takes to appear, against an empty QWidget: each round starts this
// program twice more, once showing an empty QWidget and once the application's window (over
// the test suite's simulated adb, found and listing nothing, as on a desk without screens),
// interleaved, and times each child from its start to the moment its window is exposed (it
// then ends at once, so that no teardown is counted). Prints the medians and their ratio;
// the goal is at most 1.8. Given the bench_windowopen of another build, each round also
// opens that build's window, so that a change is measured against the code before it under
// the same load.
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise; a temporary home keeps the
// operator's settings out of it. The window speaks the language LANG names, as the program.

#include "base/languages.h"
#include "base/programidentity.h"
#include "setup/setupmodel.h"
#include "support/testenvironment.h"
#include "ui/icons.h"
#include "ui/mainwindow.h"
#include "ui/windowstyle.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// An SDK folder whose adb is the fake one, answering every discovery call with nothing found.
bool writeSdk(const QString &sdk)
{
    if (!QDir().mkpath(sdk + QStringLiteral("/platform-tools"))
        || !QFile::link(QStringLiteral(TESSARY_FAKE_ADB), sdk + QStringLiteral("/platform-tools/adb")))
        return false;
    QFile rules(sdk + QStringLiteral("/rules.json"));
    return rules.open(QIODevice::WriteOnly)
           && rules.write(R"([
  {"args": ["start-server"]},
  {"args": ["devices", "-l"], "out": "List of devices attached\n\n"},
  {"args": ["mdns", "services"], "out": "List of discovered mdns services\n\n"},
  {"args": ["**"], "err": "error: no devices/emulators found\n", "rc": 1}
])") > 0;
}

// One child: the milliseconds from its start to its window's exposure, -1 when it failed.
double timeChild(const QString &program, const QString &kind, const QProcessEnvironment &environment)
{
    QElapsedTimer clock;
    QProcess child;
    child.setProcessEnvironment(environment);
    clock.start();
    child.start(program, {QStringLiteral("--child"), kind});
    if (!child.waitForFinished(30000) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s child failed: %s\n", qPrintable(kind), child.readAllStandardError().constData());
        return -1;
    }
    return clock.nsecsElapsed() / 1e6;
}

int child(int argc, char *argv[], const QString &kind)
{
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> shown;
    std::unique_ptr<SetupModel> model;
    if (kind == QLatin1String("window")) {
        // As the program starts its window.
        WindowStyle::install();
        ProgramIdentity::apply();
        Languages::install();
        QApplication::setApplicationDisplayName(QStringLiteral("Tessary Setup"));
        QGuiApplication::setDesktopFileName(QStringLiteral("app.tessary.Setup"));
        QApplication::setWindowIcon(Icons::application());
        model = std::make_unique<SetupModel>(nullptr, TestEnvironment::adbCandidates());
        shown = std::make_unique<MainWindow>(model.get());
    } else {
        shown = std::make_unique<QWidget>();
        shown->resize(880, 620);
    }
    shown->show();
    const bool exposed = QTest::qWaitForWindowExposed(shown.get(), 20000);
    // Seen: what follows (discovery, teardown) is no part of the window's appearance.
    std::fflush(nullptr);
    std::_Exit(exposed ? 0 : 1);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return child(argc, argv, QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    const QString other = argc > 2 ? QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath() : QString();
    QTemporaryDir home;
    if (!writeSdk(home.path() + QStringLiteral("/sdk"))) {
        std::fprintf(stderr, "could not write the fake SDK\n");
        return 1;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ANDROID_HOME"), home.path() + QStringLiteral("/sdk"));
    environment.remove(QStringLiteral("ANDROID_SDK_ROOT"));

    // Interleaved, in an order that turns each round, so that a load that comes and goes hits all.
    struct Kind
    {
        QString program;
        QString kind;
        QList<double> times;
    };
    QList<Kind> kinds{{QCoreApplication::applicationFilePath(), QStringLiteral("empty"), {}},
                      {QCoreApplication::applicationFilePath(), QStringLiteral("window"), {}}};
    if (!other.isEmpty())
        kinds.append({other, QStringLiteral("window"), {}});
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            Kind &next = kinds[(i + round) % kinds.size()];
            const double ms = timeChild(next.program, next.kind, environment);
            if (ms < 0)
                return 1;
            next.times << ms;
        }
        std::printf("round %2d  empty QWidget %7.1f ms   window %7.1f ms", round + 1, kinds[0].times.last(),
                    kinds[1].times.last());
        if (kinds.size() > 2)
            std::printf("   other build's window %7.1f ms", kinds[2].times.last());
        std::printf("\n");
    }
    const double empty = median(kinds[0].times);
    std::printf("median    empty QWidget %7.1f ms   window %7.1f ms   ratio %.2fx (goal 1.80x)\n", empty,
                median(kinds[1].times), median(kinds[1].times) / empty);
    if (kinds.size() > 2)
        std::printf("          other build's window %7.1f ms   ratio %.2fx\n", median(kinds[2].times),
                    median(kinds[2].times) / empty);
    return 0;
}
