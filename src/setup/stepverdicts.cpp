#include "setup/stepverdicts.h"

#include "setup/messages.h"

namespace StepVerdicts {

namespace {

QString firstLine(const QString &output)
{
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    return {};
}

QString withoutAdbPrefix(const QString &line)
{
    for (const QLatin1String prefix : {QLatin1String("error: "), QLatin1String("adb: "), QLatin1String("adb.exe: ")}) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return line;
}

bool isAdbError(const QString &output)
{
    return output.startsWith(QLatin1String("error:"));
}

} // namespace

std::optional<Verdict> failedRead(const CommandResult &result)
{
    if (result.succeeded() && !isAdbError(result.output))
        return std::nullopt;
    if (result.ending == CommandResult::Ending::cancelled || result.ending == CommandResult::Ending::cut)
        return Verdict::failure(Reason::cancelled, Messages::cancelled);
    // Whatever the screen printed before it went silent is no reason: the time-out is.
    if (result.ending == CommandResult::Ending::timedOut) {
        return Verdict::failure(Reason::screenStopped, Messages::screenStoppedAnswering(
            QCoreApplication::translate("StepVerdicts", "timed out after %1 s").arg(qint64(result.timeLimitSeconds))));
    }
    const QString line = firstLine(result.output);
    // "device unauthorized." and its longer forms: only the operator can fix that. `adb shell`
    // says "adb:" (or "adb.exe:") before it since 2020, older adb and the queries "error:".
    if (withoutAdbPrefix(line).startsWith(QLatin1String("device unauthorized")))
        return Verdict::failure(Reason::unauthorized, Messages::screenUnauthorized);
    return Verdict::failure(Reason::screenStopped,
                            Messages::screenStoppedAnswering(
                                line.isEmpty() ? QCoreApplication::translate("StepVerdicts", "exit status %1").arg(result.exitCode) : line));
}

Verdict pairing(const CommandResult &result)
{
    // An adb older than platform-tools 30 has no pair: the code is not at fault.
    if (result.output.contains(QLatin1String("unknown command")))
        return Verdict::failure(Reason::oldAdb, Messages::oldAdb());
    if (result.ending == CommandResult::Ending::timedOut)
        return Verdict::failure(Reason::pairingUnanswered, Messages::pairingUnanswered);
    if (result.succeeded() && result.output.contains(QLatin1String("Successfully paired"), Qt::CaseInsensitive))
        return Verdict::done();
    return Verdict::failure(Reason::wrongCode, Messages::pairingFailed);
}

Verdict connecting(const CommandResult &result, const QString &address)
{
    if (result.output.contains(QLatin1String("connected to")) && !result.output.contains(QLatin1String("failed to")))
        return Verdict::done();
    return Verdict::failure(Reason::connectFailed, Messages::connectFailed(address));
}

Verdict installing(const CommandResult &result)
{
    if (result.output.contains(QLatin1String("INSTALL_FAILED_VERSION_DOWNGRADE")))
        return Verdict::warning(Reason::downgradeKept, Messages::downgradeKept);
    if (result.output.contains(QLatin1String("INSTALL_FAILED_UPDATE_INCOMPATIBLE")))
        return Verdict::failure(Reason::differentKey, Messages::differentKey);
    // "Success" is adb's last line; a non-zero status with it would be a contradiction we do not trust.
    if (result.succeeded() && result.output.contains(QLatin1String("Success")))
        return Verdict::done();
    return Verdict::failure(Reason::installFailed, Messages::installFailed);
}

Verdict makingOwner(const CommandResult &result)
{
    if (result.succeeded() && result.output.contains(QLatin1String("Success"), Qt::CaseInsensitive))
        return Verdict::done();
    if (result.output.contains(QLatin1String("already provisioned")) || result.output.contains(QLatin1String("accounts")))
        return Verdict::failure(Reason::alreadySetUp, Messages::alreadySetUp);
    return Verdict::failure(Reason::androidRefused, Messages::androidRefused);
}

bool settingWritten(const CommandResult &result)
{
    // `settings put` prints nothing on success; a refused write names the Java exception.
    return result.succeeded() && !isAdbError(result.output) && !result.output.contains(QLatin1String("Exception"));
}

Verdict noConnectPort() { return Verdict::failure(Reason::noConnectPort, Messages::noConnectPort); }

Verdict starting(const CommandResult &result)
{
    // monkey reports a missing launcher activity as "No activities found to run, monkey aborted."
    if (result.succeeded() && !isAdbError(result.output) && !result.output.contains(QLatin1String("monkey aborted")))
        return Verdict::done();
    return Verdict::warning(Reason::startFailed, Messages::startFailed);
}

} // namespace StepVerdicts
