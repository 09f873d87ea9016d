// bench_windowopen [ROUNDS]
//
// How long the window takes to appear, against an empty QWidget: each round starts this
// program twice more, once showing an empty QWidget and once the application's window (over
// the test suite's simulated adb, which lists nothing), interleaved, and times each child
// from its start to the moment its window is exposed (it prints the time and quits). Prints
// the medians and their ratio; the goal is at most 1.8.
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise; a temporary home keeps the
// operator's settings out of it.

#include "setup/setupmodel.h"
#include "support/testenvironment.h"
#include "ui/icons.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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
        QApplication::setApplicationDisplayName(QStringLiteral("Tessary Setup"));
        QApplication::setWindowIcon(Icons::application());
        model = std::make_unique<SetupModel>(nullptr, TestEnvironment::adbCandidates());
        shown = std::make_unique<MainWindow>(model.get());
    } else {
        shown = std::make_unique<QWidget>();
        shown->resize(880, 620);
    }
    shown->show();
    return QTest::qWaitForWindowExposed(shown.get(), 20000) ? 0 : 1;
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
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!environment.contains(QStringLiteral("FAKE_ADB")))
        environment.insert(QStringLiteral("FAKE_ADB"), QStringLiteral(TESSARY_FAKE_ADB));

    QList<double> empty;
    QList<double> window;
    for (int round = 0; round < rounds; ++round) {
        // Interleaved, in alternating order, so that a load that comes and goes hits both.
        const QStringList order = round % 2 ? QStringList{QStringLiteral("window"), QStringLiteral("empty")}
                                            : QStringList{QStringLiteral("empty"), QStringLiteral("window")};
        for (const QString &kind : order) {
            const double ms = timeChild(QCoreApplication::applicationFilePath(), kind, environment);
            if (ms < 0)
                return 1;
            (kind == QLatin1String("empty") ? empty : window) << ms;
        }
        std::printf("round %2d  empty QWidget %7.1f ms   window %7.1f ms\n", round + 1, empty.last(), window.last());
    }
    const double ratio = median(window) / median(empty);
    std::printf("median    empty QWidget %7.1f ms   window %7.1f ms   ratio %.2fx (goal 1.80x)\n", median(empty),
                median(window), ratio);
    return 0;
}
