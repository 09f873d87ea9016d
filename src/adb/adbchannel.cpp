#include "adb/adbchannel.h"

#include "adb/listingparsers.h"
#include "adb/servernotices.h"
#include "base/messages.h"

#include <QPointer>

QString AdbChannel::echoLine(const AdbCommand &command)
{
    QStringList shown = command.arguments;
    // The pairing code is a secret of the moment: never in the transcript, whether it goes as
    // an argument or on standard input.
    if (command.kind == AdbCommand::Kind::pairing && shown.size() >= 3)
        shown[2] = QString(shown[2].size(), QLatin1Char('*'));
    if (command.secretInput && !command.input.isEmpty())
        shown << QString(QString::fromUtf8(command.input).trimmed().size(), QLatin1Char('*'));
    return QStringLiteral("$ adb ") + shown.join(QLatin1Char(' '));
}

QCoro::Task<CommandResult> AdbChannel::run(AdbCommand command, QObject *owner, Cancellation *cancellation,
                                           LogSink log) const
{
    // Everything from `this` is taken before the first suspension: the channel may be gone
    // by the time the child ends.
    if (!m_adbPath)
        co_return CommandResult::notStarted(Messages::adbNotFound);
    const QString path = *m_adbPath;
    RunOptions options;
    options.killGrace = m_killGrace;
    options.input = command.input;
    options.cancellation = cancellation;
    options.owner = owner;
    const double timeLimit = command.timeoutSeconds * m_timeLimitScale;
    if (log)
        log(echoLine(command));
    const QPointer<QObject> ownerAlive(owner);
    CommandResult result = co_await Adb::run(path, command.arguments, timeLimit, std::move(options));
    if (command.kind == AdbCommand::Kind::pairing)
        result.output = AdbText::withoutPairingPrompt(result.output);
    // An owner that went hears nothing more: the log's target may have gone with it.
    const bool ownerGone = owner && !ownerAlive;
    if (log && !ownerGone && !result.output.isEmpty())
        log(result.output);
    // adb's notices about its own server (restarted after another program killed it) stay in
    // the transcript but are no part of the screen's answer. A failed command keeps them:
    // they are then the reason.
    if (result.succeeded())
        result.output = AdbText::withoutServerNotices(result.output).trimmed();
    co_return result;
}
