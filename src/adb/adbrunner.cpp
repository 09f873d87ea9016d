#include "adb/adbrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <QCoro/QCoroSignal>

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
    // <prefix>/bin/<binary> -> <prefix>/share/tessary-setup
    return QDir::cleanPath(appDir + QStringLiteral("/../share/tessary-setup"));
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

} // namespace

QStringList candidatePaths()
{
    const QString tail = QStringLiteral("/platform-tools/") + adbExecutableName();
    QStringList candidates;
    if (const QString resources = bundledResourceFolder(); !resources.isEmpty())
        candidates << resources + tail;
    // Plain concatenation: a trailing slash in the variable gives "//", tested as it is.
    for (const char *variable : {"ANDROID_HOME", "ANDROID_SDK_ROOT"}) {
        if (qEnvironmentVariableIsSet(variable))
            candidates << qEnvironmentVariable(variable) + tail;
    }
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

std::optional<QString> locate()
{
    for (const QString &candidate : candidatePaths()) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return std::nullopt;
}

QString cleanOutput(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.remove(QLatin1Char('\r'));
    return text.trimmed();
}

QCoro::Task<CommandResult> run(QString path, QStringList arguments, double timeoutSeconds,
                               std::chrono::milliseconds killGrace)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(path);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::MergedChannels);
    // A command that would prompt (adb pair without a code) sees end of input at once.
    process->setStandardInputFile(QProcess::nullDevice());

    process->start(QIODevice::ReadOnly);
    // stateChanged covers both ends of Starting: Running, or NotRunning after a failed exec.
    while (process->state() == QProcess::Starting)
        co_await qCoro(process.get(), &QProcess::stateChanged);
    if (process->state() == QProcess::NotRunning) {
        qCDebug(lcAdb) << "could not start" << path << process->errorString();
        co_return CommandResult{CommandResult::launchFailed,
                                QStringLiteral("Could not start adb: ") + process->errorString()};
    }

    bool timedOut = false;
    QTimer terminateTimer;
    terminateTimer.setSingleShot(true);
    terminateTimer.setTimerType(Qt::PreciseTimer);
    QTimer killTimer;
    killTimer.setSingleShot(true);
    QObject::connect(&terminateTimer, &QTimer::timeout, process.get(), [&] {
        if (process->state() == QProcess::NotRunning)
            return;
        timedOut = true;
        process->terminate();
        killTimer.start(killGrace);
    });
    QObject::connect(&killTimer, &QTimer::timeout, process.get(), [&] {
        if (process->state() != QProcess::NotRunning) {
            qCDebug(lcAdb) << "still running after SIGTERM, killing" << path << arguments;
            process->kill();
        }
    });
    terminateTimer.start(std::chrono::milliseconds(qint64(std::ceil(timeoutSeconds * 1000.0))));

    // finished() fires when the child exits; what is still in the pipe is drained then.
    // A grandchild that keeps the write end open (adb forking its server) cannot stall us.
    if (process->state() != QProcess::NotRunning)
        co_await qCoro(process.get(), &QProcess::finished);
    terminateTimer.stop();
    killTimer.stop();

    CommandResult result;
    result.output = cleanOutput(process->readAll());
    if (timedOut) {
        result.status = CommandResult::timedOut;
        result.output += QStringLiteral("\n(timed out after %1 s)").arg(qint64(timeoutSeconds));
    } else {
        result.status = process->exitCode();
    }
    co_return result;
}

} // namespace Adb
