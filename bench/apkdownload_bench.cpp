// bench_apkdownload SIZE_MB [ROUNDS]
//
// Serves a generated APK of SIZE_MB megabytes from a loopback server on its own thread and,
// ROUNDS times (3 by default), interleaves: the fetcher with an empty cache against
// `curl -s -o F URL` (the transfer alone) and `curl -s -o F URL && sha256sum F`, and the
// fetcher with the file cached against `sha256sum F`. Prints each run's wall time, the longest gap between ticks of a 1 ms
// timer on the main thread, the process's peak resident memory, and the medians' ratios.

#include "base/sha256.h"
#include "server/publishedapkfetcher.h"
#include "support/httpstub.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Peak resident set size in kB since start or since the last resetPeakRss().
qint64 peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Linux resets the peak so that each run reports its own.
void resetPeakRss()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// Streams the generator the stub serves, so the digest never needs the body in memory.
QString patternDigest(qint64 size)
{
    Sha256 hash;
    constexpr qint64 chunk = 4 << 20;
    for (qint64 offset = 0; offset < size; offset += chunk)
        hash.addData(HttpStub::patternBytes(offset, qMin(chunk, size - offset)));
    return hash.hexDigest();
}

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The longest time the main thread's event loop went without turning. On a shared machine
// a gap can also be time the thread sat preempted, so the CPU time the main thread itself
// spent in the longest-working gap is kept apart: that part is ours.
class StallMeter : public QObject
{
public:
    struct Figures
    {
        double maxGapMs = 0;
        double maxBusyMs = 0;
        int gapsOver10Ms = 0;
    };

    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        m_figures = {};
        m_sinceTick.start();
        m_cpuAtTick = threadCpuNs();
        m_timer.start();
    }
    Figures stop()
    {
        m_timer.stop();
        tick();
        return m_figures;
    }

private:
    void tick()
    {
        const double gapMs = double(m_sinceTick.nsecsElapsed()) / 1e6;
        const qint64 cpu = threadCpuNs();
        m_figures.maxGapMs = qMax(m_figures.maxGapMs, gapMs);
        m_figures.maxBusyMs = qMax(m_figures.maxBusyMs, double(cpu - m_cpuAtTick) / 1e6);
        if (gapMs > 10)
            ++m_figures.gapsOver10Ms;
        m_sinceTick.restart();
        m_cpuAtTick = cpu;
    }

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_cpuAtTick = 0;
    Figures m_figures;
};

struct Run
{
    double wallSeconds = 0;
    StallMeter::Figures stall;
    double peakRssMb = 0;
    bool ok = false;
};

Run fetchOnce(PublishedApkFetcher &fetcher, const QString &serverURL, StallMeter &stalls)
{
    resetPeakRss();
    QElapsedTimer wall;
    wall.start();
    stalls.start();
    const PublishedApk result = QCoro::waitFor(fetcher.fetch(serverURL, {}));
    Run run;
    run.stall = stalls.stop();
    run.wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    run.peakRssMb = double(peakRssKb()) / 1024.0;
    run.ok = result.ok();
    if (!run.ok)
        std::fprintf(stderr, "fetch failed: %s\n", qPrintable(result.errorDescription));
    return run;
}

// Wall time of a shell command line, or a negative number when it failed.
double shellSeconds(const QString &commandLine)
{
    QProcess shell;
    shell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer wall;
    wall.start();
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine});
    if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0)
        return -1;
    return double(wall.nsecsElapsed()) / 1e9;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool sizeOk = false;
    const qint64 sizeMb = argc >= 2 ? QByteArray(argv[1]).toLongLong(&sizeOk) : 0;
    bool roundsOk = argc < 3;
    const int rounds = argc >= 3 ? QByteArray(argv[2]).toInt(&roundsOk) : 3;
    if (!sizeOk || sizeMb <= 0 || !roundsOk || rounds <= 0) {
        std::fprintf(stderr, "usage: bench_apkdownload SIZE_MB [ROUNDS]\n");
        return 2;
    }
    const qint64 size = sizeMb << 20;

    // The cache and curl's copy go to a folder that is removed at exit.
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    const QString cacheFolder = root.filePath(QStringLiteral("TessarySetup"));
    const QString cachedApk = cacheFolder + QStringLiteral("/Tessary-bench.apk");
    const QString curlCopy = root.filePath(QStringLiteral("curl.apk"));

    QElapsedTimer digestTime;
    digestTime.start();
    const QString digest = patternDigest(size);
    std::printf("APK: %lld MB, sha256 %s (%.1f s to compute)\n", sizeMb, qPrintable(digest),
                double(digestTime.elapsed()) / 1e3);

    // The server gets its own thread, so generating and sending the body never holds up the
    // event loop being measured; curl is served by the same thread.
    QThread serverThread;
    serverThread.setObjectName(QStringLiteral("loopback server"));
    serverThread.start();
    QObject anchor;
    anchor.moveToThread(&serverThread);
    HttpStub *stub = nullptr;
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            stub = new HttpStub;
            stub->setJson(QStringLiteral("/api/app/version?platform=android"),
                          QStringLiteral(R"({"versionName":"bench","url":"/Tessary-bench.apk","sha256":"%1"})")
                              .arg(digest)
                              .toUtf8());
            stub->setResponse(QStringLiteral("/Tessary-bench.apk"),
                              {200, {}, size, HttpStub::patternBytes, -1});
        },
        Qt::BlockingQueuedConnection);
    const QString serverURL = stub->baseUrl().toString();
    const QString apkUrl = serverURL + QStringLiteral("/Tessary-bench.apk");

    const bool haveTools = !QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty()
                           && !QStandardPaths::findExecutable(QStringLiteral("sha256sum")).isEmpty();
    if (!haveTools)
        std::printf("curl or sha256sum missing: the tool's own figures only\n");
    const QString curlOnly = QStringLiteral("curl -s -o '%1' '%2'").arg(curlCopy, apkUrl);
    const QString curlAndHash = curlOnly + QStringLiteral(" && sha256sum '%1' >/dev/null").arg(curlCopy);
    const QString hashOnly = QStringLiteral("sha256sum '%1' >/dev/null").arg(cachedApk);

    QNetworkAccessManager network;
    PublishedApkFetcher fetcher(&network, cacheFolder);
    StallMeter stalls;
    QList<double> cold, warm, transferTimes, curlTimes, hashTimes;
    double worstGap = 0, worstBusy = 0, coldRss = 0, warmRss = 0;
    bool ok = true;
    // Interleaved, so a neighbour's load on this shared machine falls on both sides alike.
    for (int round = 1; round <= rounds && ok; ++round) {
        QFile::remove(cachedApk);
        const Run c = fetchOnce(fetcher, serverURL, stalls);
        const double transferSeconds = haveTools ? shellSeconds(curlOnly) : 0;
        QFile::remove(curlCopy);
        const double curlSeconds = haveTools ? shellSeconds(curlAndHash) : 0;
        QFile::remove(curlCopy);
        const Run w = fetchOnce(fetcher, serverURL, stalls);
        const double hashSeconds = haveTools ? shellSeconds(hashOnly) : 0;
        ok = c.ok && w.ok && transferSeconds >= 0 && curlSeconds >= 0 && hashSeconds >= 0;
        std::printf("round %d: cold %.2f s (curl -o %.2f s, curl+sha256sum %.2f s), warm %.2f s (sha256sum %.2f s), "
                    "longest stall %.1f/%.1f ms (own work %.1f/%.1f ms), peak RSS %.1f/%.1f MB\n",
                    round, c.wallSeconds, transferSeconds, curlSeconds, w.wallSeconds, hashSeconds, c.stall.maxGapMs,
                    w.stall.maxGapMs, c.stall.maxBusyMs, w.stall.maxBusyMs, c.peakRssMb, w.peakRssMb);
        std::fflush(stdout);
        cold << c.wallSeconds;
        warm << w.wallSeconds;
        transferTimes << transferSeconds;
        curlTimes << curlSeconds;
        hashTimes << hashSeconds;
        worstGap = qMax(worstGap, qMax(c.stall.maxGapMs, w.stall.maxGapMs));
        worstBusy = qMax(worstBusy, qMax(c.stall.maxBusyMs, w.stall.maxBusyMs));
        coldRss = qMax(coldRss, c.peakRssMb);
        warmRss = qMax(warmRss, w.peakRssMb);
    }
    if (ok) {
        std::printf("median of %d: cold fetch-and-verify %.2f s", rounds, median(cold));
        if (haveTools)
            std::printf(" vs curl -o %.2f s: %.2fx, vs curl+sha256sum %.2f s: %.2fx", median(transferTimes),
                        median(cold) / median(transferTimes), median(curlTimes), median(cold) / median(curlTimes));
        std::printf("\n              warm check %.2f s", median(warm));
        if (haveTools)
            std::printf(" vs sha256sum %.2f s: %.2fx", median(hashTimes), median(warm) / median(hashTimes));
        std::printf("\nworst: longest event-loop gap %.1f ms, of which our own main-thread work %.1f ms; "
                    "peak RSS cold %.1f MB, warm %.1f MB\n",
                    worstGap, worstBusy, coldRss, warmRss);
    }

    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            delete stub;
            anchor.moveToThread(app.thread());
        },
        Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    root.remove();
    return ok ? 0 : 1;
}
