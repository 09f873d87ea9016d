#include "adb/adbrunner.h"

#include "adb/cleanoutput.h"
#include "async/signalwait.h"
#include "async/waker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

Q_LOGGING_CATEGORY(lcAdb, "tessary.adb")

namespace Adb {

namespace {

QString bundledResourceFolder()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    if (appDir.isEmpty())
        return {};
#if defined(Q_OS_MACOS)
    // Contents/MacOS/<binary> -> Contents/Resources
    return QDir::cleanPath(appDir + QStringLiteral("/../Resources"));
#elif defined(Q_OS_WIN)
    return appDir;
#else
    // <prefix>/libexec/tessary-setup/<program> (or <prefix>/bin/<program>) -> <prefix>/share/tessary-setup
    return QDir::cleanPath(appDir + QStringLiteral("/" TESSARY_DATA_FROM_PROGRAM));
#endif
}

QString adbExecutableName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("adb.exe");
#else
    return QStringLiteral("adb");
#endif
}

// Keeps the first `limit` bytes of a stream and counts the rest, so a child that prints
// without end never sits in memory.
class BoundedCapture
{
public:
    explicit BoundedCapture(qint64 limit)
        : m_limit(std::max<qint64>(limit, 0))
    {
    }

    void append(const QByteArray &bytes)
    {
        const qint64 take = std::clamp<qint64>(m_limit - m_kept.size(), 0, bytes.size());
        m_kept.append(bytes.constData(), take);
        m_cut += bytes.size() - take;
    }

    // The kept text, cleaned, with a line that says how much was left out.
    QString text()
    {
        if (m_cut == 0)
            return cleanOutput(m_kept);
        // A character split by the limit would show as U+FFFD: it goes with the cut part.
        const qsizetype partial = incompleteTail(m_kept);
        m_kept.chop(partial);
        m_cut += partial;
        return cleanOutput(m_kept) + QStringLiteral("\n[output cut: %1 more bytes]").arg(m_cut);
    }

private:
    // Bytes at the end that begin a UTF-8 sequence without finishing it.
    static qsizetype incompleteTail(const QByteArray &bytes)
    {
        const qsizetype size = bytes.size();
        for (qsizetype back = 1; back <= std::min<qsizetype>(4, size); ++back) {
            const auto byte = quint8(bytes[size - back]);
            if ((byte & 0xC0) == 0x80)
                continue; // continuation byte: the lead is further back
            const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return length > back ? back : 0;
        }
        return 0;
    }

    qint64 m_limit;
    QByteArray m_kept;
    qint64 m_cut = 0;
};

} // namespace

QStringList sdkCandidatePaths()
{
    const QString tail = QStringLiteral("/platform-tools/") + adbExecutableName();
    QStringList candidates;
    // Plain concatenation: a trailing slash in the variable gives "//", tested as it is.
    for (const char *variable : {"ANDROID_HOME", "ANDROID_SDK_ROOT"}) {
        if (qEnvironmentVariableIsSet(variable))
            candidates << qEnvironmentVariable(variable) + tail;
    }
    return candidates;
}

QStringList candidatePaths()
{
    const QString tail = QStringLiteral("/platform-tools/") + adbExecutableName();
    QStringList candidates;
    if (const QString resources = bundledResourceFolder(); !resources.isEmpty())
        candidates << resources + tail;
    candidates << sdkCandidatePaths();
    const QString home = QDir::homePath();
#if defined(Q_OS_MACOS)
    candidates << home + QStringLiteral("/Library/Android/sdk") + tail
               << QStringLiteral("/opt/homebrew/bin/adb") << QStringLiteral("/usr/local/bin/adb");
#elif defined(Q_OS_WIN)
    const QString localAppData = qEnvironmentVariable("LOCALAPPDATA");
    if (!localAppData.isEmpty())
        candidates << localAppData + QStringLiteral("/Android/Sdk") + tail;
#else
    candidates << home + QStringLiteral("/Android/Sdk") + tail << QStringLiteral("/usr/bin/adb")
               << QStringLiteral("/usr/local/bin/adb");
#endif
    return candidates;
}

std::optional<QString> locate(const QStringList &candidates)
{
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return std::nullopt;
}

std::optional<QString> locate() { return locate(candidatePaths()); }

void prepareEnvironment(QProcess &process)
{
    // Google's platform-tools up to 35.0.1 use their own mDNS on Linux and Windows only with
    // this set, and the server takes it from whichever client starts it. The operator's value wins.
    if (!qEnvironmentVariableIsSet("ADB_MDNS_OPENSCREEN")) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ADB_MDNS_OPENSCREEN"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
    }
}

QCoro::Task<CommandResult> run(QString path, QStringList arguments, double timeoutSeconds,
                               std::chrono::milliseconds killGrace)
{
    RunOptions options;
    options.killGrace = killGrace;
    return run(std::move(path), std::move(arguments), timeoutSeconds, std::move(options));
}

QCoro::Task<CommandResult> run(QString path, QStringList arguments, double timeoutSeconds,
                               RunOptions options)
{
    using Ending = CommandResult::Ending;
    const QString cancelledNote = QStringLiteral("\n(cancelled)");
    if (options.cancellation && options.cancellation->isCancelled())
        co_return CommandResult{Ending::cancelled, -1, cancelledNote, 0, {}};

    Ending ending = Ending::finished;
    BoundedCapture capture(options.outputLimit);

    auto process = std::make_unique<QProcess>();
    process->setProgram(path);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::MergedChannels);
    prepareEnvironment(*process);
    const bool feedsInput = !options.input.isEmpty();
    // Without input, a command that would prompt (adb pair without a code) sees end of input at once.
    if (!feedsInput)
        process->setStandardInputFile(QProcess::nullDevice());
    // Read as it comes: the pipe never fills, and nothing beyond the limit is held.
    QObject::connect(process.get(), &QIODevice::readyRead, process.get(),
                     [&] { capture.append(process->readAll()); });

    // One wake-up for each wait below, from whichever of its events comes first.
    Waker done;
    QTimer terminateTimer;
    terminateTimer.setSingleShot(true);
    terminateTimer.setTimerType(Qt::PreciseTimer);
    QTimer killTimer;
    killTimer.setSingleShot(true);
    const auto stop = [&](Ending why) {
        if (process->state() == QProcess::NotRunning || ending != Ending::finished)
            return;
        ending = why;
        process->terminate();
        killTimer.start(options.killGrace);
    };
    QObject::connect(&terminateTimer, &QTimer::timeout, process.get(), [&] { stop(Ending::timedOut); });
    QObject::connect(&killTimer, &QTimer::timeout, process.get(), [&] {
        if (process->state() != QProcess::NotRunning) {
            qCDebug(lcAdb) << "still running after SIGTERM, killing" << path << arguments;
            process->kill();
        }
    });
    if (options.cancellation) {
        QObject::connect(options.cancellation.data(), &Cancellation::cancelled, process.get(),
                         [&] { stop(Ending::cancelled); });
    }
    if (options.owner) {
        // The owner is going: no event loop may turn again for this child, so it is killed and
        // reaped here; the waiting coroutine resumes at the next turn, or as the application ends.
        QObject::connect(options.owner.data(), &QObject::destroyed, process.get(), [&] {
            QObject::disconnect(process.get(), &QProcess::finished, &done, nullptr);
            if (process->state() != QProcess::NotRunning) {
                if (ending == Ending::finished)
                    ending = Ending::cut;
                process->kill();
                process->waitForFinished(int(options.killGrace.count()));
            }
            Q_EMIT done.woken();
        });
    }
    // Should the frame go while the child still runs, nothing may call back into it.
    const auto detach = qScopeGuard([&] { QObject::disconnect(process.get(), nullptr, nullptr, nullptr); });

    // QCoro 0.8's waitForStarted() waits for started(), which never comes when exec fails,
    // so start is awaited on both outcomes here. The flag, not the state, tells them apart:
    // a quick child may have started and ended by the time this coroutine resumes.
    bool failedToStart = false;
    Waker startedOrFailed;
    QObject::connect(process.get(), &QProcess::started, &startedOrFailed, &Waker::woken);
    QObject::connect(process.get(), &QProcess::errorOccurred, &startedOrFailed,
                     [&](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         failedToStart = true;
                         Q_EMIT startedOrFailed.woken();
                     });
    process->start(feedsInput ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    if (!failedToStart && process->state() == QProcess::Starting) {
        SignalWait started(&startedOrFailed, &Waker::woken);
        co_await started;
    }
    if (failedToStart) {
        qCDebug(lcAdb) << "could not start" << path << process->errorString();
        co_return CommandResult::launchFailed(process->errorString());
    }

    if (feedsInput) {
        process->write(options.input);
        process->closeWriteChannel();
    }
    terminateTimer.start(std::chrono::milliseconds(qint64(std::ceil(timeoutSeconds * 1000.0))));

    // finished() comes when the child exits; Qt drains the pipe into readyRead first. A
    // grandchild that keeps the write end open (adb forking its server) cannot stall us.
    if (process->state() != QProcess::NotRunning) {
        QObject::connect(process.get(), &QProcess::finished, &done, &Waker::woken);
        SignalWait finished(&done, &Waker::woken);
        co_await finished;
    }
    terminateTimer.stop();
    killTimer.stop();
    capture.append(process->readAll());

    CommandResult result{ending, process->exitCode(), capture.text(), 0, {}};
    switch (ending) {
    case Ending::finished:
    case Ending::couldNotStart:
    case Ending::cut:
        break;
    case Ending::timedOut:
        result.timeLimitSeconds = timeoutSeconds;
        result.output += QStringLiteral("\n(timed out after %1 s)").arg(qint64(timeoutSeconds));
        break;
    case Ending::cancelled:
        result.output += cancelledNote;
        break;
    }
    co_return result;
}

} // namespace Adb

#include "adbrunner.moc"
