// bench_apkreader SIZE_MB [ROUNDS]
//
// Writes an APK of SIZE_MB megabytes of stored entries (300 by default), signs it with Debian's
// apksigner (v2 and v3), then ROUNDS times (5 by default) interleaves, on a warm cache:
// ApkReader verification with two digest threads, the same with one, and `sha256sum F`.
// Prints each run's wall time and the reader's peak resident memory, then the medians and
// their ratios to sha256sum.

#include "apk/apkreader.h"
#include "support/apkbuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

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

void put16(QByteArray &out, quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); }
void put32(QByteArray &out, quint32 v)
{
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

// A ZIP of the manifest and stored 8 MiB entries of noise, written piece by piece so the
// benchmark itself never holds the file.
bool writeLargeApk(const QString &path, qint64 totalBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray directory;
    int count = 0;
    std::mt19937_64 random(42);
    auto addEntry = [&](const QString &name, const QByteArray &data) {
        const QByteArray nameBytes = name.toUtf8();
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
        const quint32 offset = quint32(file.pos());
        auto common = [&](QByteArray &record) {
            put16(record, 20);
            put16(record, 0x0800);
            put16(record, 0);
            put32(record, 0);
            put32(record, crc);
            put32(record, quint32(data.size()));
            put32(record, quint32(data.size()));
            put16(record, quint16(nameBytes.size()));
            put16(record, 0);
        };
        QByteArray local;
        put32(local, 0x04034b50);
        common(local);
        local.append(nameBytes);
        file.write(local);
        file.write(data);
        put32(directory, 0x02014b50);
        put16(directory, 20);
        common(directory);
        for (int i = 0; i < 3; ++i)
            put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory.append(nameBytes);
        ++count;
    };
    addEntry(QStringLiteral("AndroidManifest.xml"), ApkBuilder::binaryXml(ApkBuilder::ownerManifest()));
    QByteArray piece(8 << 20, Qt::Uninitialized);
    for (qint64 written = 0; written < totalBytes; written += piece.size()) {
        for (qsizetype i = 0; i + 8 <= piece.size(); i += 8) {
            const quint64 value = random();
            std::memcpy(piece.data() + i, &value, 8);
        }
        addEntry(QStringLiteral("assets/blob%1.bin").arg(count), piece.left(std::min<qint64>(piece.size(), totalBytes - written)));
    }
    const quint32 directoryOffset = quint32(file.pos());
    QByteArray end;
    put32(end, 0x06054b50);
    put32(end, 0);
    put16(end, quint16(count));
    put16(end, quint16(count));
    put32(end, quint32(directory.size()));
    put32(end, directoryOffset);
    put16(end, 0);
    return file.write(directory) == directory.size() && file.write(end) == end.size();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qint64 sizeMb = arguments.value(1, QStringLiteral("300")).toLongLong();
    const int rounds = arguments.value(2, QStringLiteral("5")).toInt();
    const QString apksigner = QStandardPaths::findExecutable(QStringLiteral("apksigner"));
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (sizeMb <= 0 || rounds <= 0 || apksigner.isEmpty() || openssl.isEmpty()) {
        std::fprintf(stderr, "usage: bench_apkreader SIZE_MB [ROUNDS]; needs apksigner and openssl on PATH\n");
        return 2;
    }

    QTemporaryDir dir;
    const QString unsignedApk = dir.filePath(QStringLiteral("large-unsigned.apk"));
    const QString apk = dir.filePath(QStringLiteral("large.apk"));
    auto run = [](const QString &program, const QStringList &args) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, args);
        const bool ok = process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
        if (!ok)
            std::fprintf(stderr, "%s failed:\n%s\n", qPrintable(program), process.readAll().constData());
        return ok;
    };
    std::printf("writing and signing %lld MB...\n", sizeMb);
    std::fflush(stdout);
    if (!writeLargeApk(unsignedApk, sizeMb * 1000 * 1000)
        || !run(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                          QStringLiteral("-nodes"), QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")),
                          QStringLiteral("-out"), dir.filePath(QStringLiteral("cert.pem")), QStringLiteral("-subj"),
                          QStringLiteral("/CN=Bench"), QStringLiteral("-days"), QStringLiteral("30")})
        || !run(openssl, {QStringLiteral("pkcs8"), QStringLiteral("-topk8"), QStringLiteral("-nocrypt"), QStringLiteral("-in"),
                          dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-outform"), QStringLiteral("DER"),
                          QStringLiteral("-out"), dir.filePath(QStringLiteral("key.pk8"))})
        || !run(apksigner, {QStringLiteral("sign"), QStringLiteral("--key"), dir.filePath(QStringLiteral("key.pk8")),
                            QStringLiteral("--cert"), dir.filePath(QStringLiteral("cert.pem")),
                            QStringLiteral("--min-sdk-version"), QStringLiteral("24"), QStringLiteral("--v1-signing-enabled"),
                            QStringLiteral("false"), QStringLiteral("--out"), apk, unsignedApk}))
        return 1;
    QFile::remove(unsignedApk);

    // Warm the cache: both sides then read from memory, and the comparison is of the hashing.
    run(QStringLiteral("sha256sum"), {apk});

    std::vector<double> twoThreads, oneThread, sha256sum;
    qint64 peakKb = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int threads : {2, 1}) {
            resetPeakRss();
            QElapsedTimer timer;
            timer.start();
            const ApkResult<ApkInfo> info = ApkReader::read(apk, ApkReader::Options{threads});
            const double seconds = timer.nsecsElapsed() / 1e9;
            if (!info || !info->verified) {
                std::fprintf(stderr, "the reader did not verify the APK: %s\n",
                             qPrintable(info ? info->problems.join(QLatin1Char(' ')) : info.error().message));
                return 1;
            }
            peakKb = std::max(peakKb, peakRssKb());
            (threads == 2 ? twoThreads : oneThread).push_back(seconds);
        }
        QElapsedTimer timer;
        timer.start();
        if (!run(QStringLiteral("sha256sum"), {apk}))
            return 1;
        sha256sum.push_back(timer.nsecsElapsed() / 1e9);
        std::printf("round %d: reader 2 threads %.3f s, 1 thread %.3f s, sha256sum %.3f s\n", round + 1,
                    twoThreads.back(), oneThread.back(), sha256sum.back());
        std::fflush(stdout);
    }
    const double reference = median(sha256sum);
    std::printf("medians of %d rounds, %lld MB: reader 2 threads %.3f s (%.2fx sha256sum), 1 thread %.3f s (%.2fx), "
                "sha256sum %.3f s; reader peak RSS %lld MB\n",
                rounds, sizeMb, median(twoThreads), median(twoThreads) / reference, median(oneThread),
                median(oneThread) / reference, reference, peakKb / 1024);
    return 0;
}
