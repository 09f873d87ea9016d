// bench_clistart [ROUNDS] [OTHER_PROGRAM]
//
// How long the command line takes to start, against a bare QCoreApplication program: each
// round runs, interleaved, this program as the bare one (it makes a QCoreApplication and
// ends), `tessary-setup --version` and `tessary-setup history` (over a history of 50 runs in a
// temporary home), each timed from its start to its exit. Prints the medians and the ratios of
// the two commands to the bare program; the goal is at most 2.0. This program links QtCore
// alone, so its child is exactly the bare program. OTHER_PROGRAM, another build's
// tessary-setup, runs both commands in the same rounds for a before and after.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds from the child's start to its exit; -1 when it failed.
double timeChild(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QElapsedTimer clock;
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setStandardOutputFile(QProcess::nullDevice());
    clock.start();
    child.start(program, arguments);
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed: %s\n", qPrintable(program), qPrintable(arguments.join(QLatin1Char(' '))),
                     child.readAllStandardError().constData());
        return -1;
    }
    return clock.nsecsElapsed() / 1e6;
}

// A history of `count` finished runs, as the tool writes it.
void writeHistory(const QString &home, int count)
{
    const QString folder = home + QStringLiteral("/.local/share/Tessary/TessarySetup");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/history.jsonl"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (int i = 0; i < count; ++i) {
        static const char line[] =
            R"json({"started":"2026-12-01T10:%1:00Z","finished":"2026-12-01T10:%1:30Z",)json"
            R"json("screen":"Panel S 55 (USB)","serialNumber":"R58M%1","model":"Panel S 55",)json"
            R"json("android":"13","apkVersion":"2.3.1","success":true,"outcome":"succeeded",)json"
            R"json("reason":"none","message":"Set up.","steps":[],"log":""})json";
        file.write(QString::fromLatin1(line).arg(i % 60, 2, 10, QLatin1Char('0')).toUtf8() + '\n');
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--child") {
        QCoreApplication app(argc, argv);
        return 0;
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;
    const QString program = QStringLiteral(TESSARY_PROGRAM);

    QTemporaryDir home;
    writeHistory(home.path(), 50);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    // No session bus: the secret store is not asked at start-up anyway, and none answers here.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    struct Command
    {
        const char *name;
        QString program;
        QStringList arguments;
    };
    QList<Command> commands{
        {"bare QCoreApplication", QCoreApplication::applicationFilePath(), {QStringLiteral("--child")}},
        {"tessary-setup --version", program, {QStringLiteral("--version")}},
        {"tessary-setup history", program, {QStringLiteral("history")}},
    };
    if (argc > 2) {
        const QString other = QString::fromLocal8Bit(argv[2]);
        commands << Command{"other --version", other, {QStringLiteral("--version")}}
                 << Command{"other history", other, {QStringLiteral("history")}};
    }
    QList<QList<double>> times(commands.size());
    // One round of each first, unmeasured: the files are in the page cache from then on.
    for (const auto &command : commands)
        timeChild(command.program, command.arguments, environment);
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype i = 0; i < commands.size(); ++i) {
            const double ms = timeChild(commands[i].program, commands[i].arguments, environment);
            if (ms < 0)
                return 1;
            times[i] << ms;
        }
    }
    const double bare = median(times[0]);
    std::printf("%d rounds, medians:\n", rounds);
    for (qsizetype i = 0; i < commands.size(); ++i) {
        const double ms = median(times[i]);
        std::printf("  %-26s %7.1f ms  (%4.2fx)\n", commands[i].name, ms, bare > 0 ? ms / bare : 0.0);
    }
    return 0;
}
