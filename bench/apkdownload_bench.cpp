// bench_apkdownload SIZE_MB
//
// Serves a generated APK of SIZE_MB megabytes from a loopback server on its own thread,
// then runs SetupModel::downloadPublishedApk() twice, with an empty cache and with the
// file cached, and prints for each run the wall time, the longest gap between ticks of a
// 1 ms timer on the main thread and the process's peak resident memory.

#include "setup/setupmodel.h"
#include "support/httpstub.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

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
    QCryptographicHash hash(QCryptographicHash::Sha256);
    constexpr qint64 chunk = 4 << 20;
    for (qint64 offset = 0; offset < size; offset += chunk)
        hash.addData(HttpStub::patternBytes(offset, qMin(chunk, size - offset)));
    return QString::fromLatin1(hash.result().toHex());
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

bool measure(const char *label, SetupModel &model, StallMeter &stalls)
{
    resetPeakRss();
    const qint64 rssBefore = peakRssKb();
    QElapsedTimer wall;
    wall.start();
    stalls.start();
    const PublishedApk result = QCoro::waitFor(model.fetchPublishedApk(model.serverURL(), [](const QString &) {}, {}));
    const StallMeter::Figures stall = stalls.stop();
    const double wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    std::printf("%s: wall %.2f s, max stall %.1f ms (longest main-thread work between ticks %.1f ms, "
                "%d gaps over 10 ms), peak RSS %.1f MB (%.1f MB at start)%s%s\n",
                label, wallSeconds, stall.maxGapMs, stall.maxBusyMs, stall.gapsOver10Ms,
                double(peakRssKb()) / 1024.0, double(rssBefore) / 1024.0, result.ok() ? "" : ", FAILED: ",
                qPrintable(result.errorDescription));
    std::fflush(stdout);
    return result.ok();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool sizeOk = false;
    const qint64 sizeMb = argc == 2 ? QByteArray(argv[1]).toLongLong(&sizeOk) : 0;
    if (!sizeOk || sizeMb <= 0) {
        std::fprintf(stderr, "usage: bench_apkdownload SIZE_MB\n");
        return 2;
    }
    const qint64 size = sizeMb << 20;

    // The model's preferences and APK cache go to a folder that is removed at exit.
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    for (const char *folder : {"home", "config", "data"})
        QDir().mkpath(root.filePath(QLatin1String(folder)));
    qputenv("HOME", root.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toLocal8Bit());

    QElapsedTimer digestTime;
    digestTime.start();
    const QString digest = patternDigest(size);
    std::printf("APK: %lld MB, sha256 %s (%.1f s to compute)\n", sizeMb, qPrintable(digest),
                double(digestTime.elapsed()) / 1e3);

    // The server gets its own thread, so generating and sending the body never holds up the
    // event loop being measured.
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

    bool ok = false;
    {
        SetupModel model;
        model.useServerURLWithoutStoring(stub->baseUrl().toString());
        StallMeter stalls;
        ok = measure("cold", model, stalls) && measure("warm", model, stalls);
        std::printf("log:\n%s", qPrintable(model.log()));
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
