// Usage: bench_adbrunner [MEGABYTES]   (default 50)
// Runs a child that prints MEGABYTES of output through Adb::run and prints the wall time,
// the bytes kept and cut, and this process's peak resident memory.
#include "adb/adbrunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <sys/resource.h>

namespace {

qint64 peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    QTextStream out(stdout);
    out << "peak RSS before: " << peakResidentKiB() / 1024 << " MiB\n" << Qt::flush;

    QElapsedTimer clock;
    clock.start();
    const CommandResult result = QCoro::waitFor(Adb::run(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("head -c %1 /dev/zero | tr '\\0' x").arg(megabytes << 20)}, 300,
        RunOptions{}));
    out << "output of " << megabytes << " MiB in " << clock.elapsed() << " ms, exit code " << result.exitCode
        << ", kept " << result.output.size() << " characters, last line: "
        << result.output.section(QLatin1Char('\n'), -1) << "\n";
    out << "peak RSS after: " << peakResidentKiB() / 1024 << " MiB\n";
    return 0;
}
