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

std::optional<QString> failedRead(const CommandResult &result)
{
    if (result.status == 0 && !isAdbError(result.output))
        return std::nullopt;
    const QString line = firstLine(result.output);
    // "device unauthorized." and its longer forms: only the operator can fix that. `adb shell`
    // says "adb:" (or "adb.exe:") before it since 2020, older adb and the queries "error:".
    if (withoutAdbPrefix(line).startsWith(QLatin1String("device unauthorized")))
        return Messages::screenUnauthorized;
    if (result.status == CommandResult::timedOut) {
        // The runner's note ends the output; whatever the screen printed before is no reason.
        const QString note = result.output.section(QLatin1Char('\n'), -1).trimmed();
        if (note.startsWith(QLatin1String("(timed out")) && note.endsWith(QLatin1Char(')')))
            return Messages::screenStoppedAnswering(note.mid(1).chopped(1));
    }
    return Messages::screenStoppedAnswering(line.isEmpty() ? QStringLiteral("exit status %1").arg(result.status)
                                                           : line);
}

Verdict pairing(const CommandResult &result)
{
    // An adb older than platform-tools 30 has no pair: the code is not at fault.
    if (result.output.contains(QLatin1String("unknown command")))
        return Verdict::failure(Messages::oldAdb());
    if (result.status == CommandResult::timedOut)
        return Verdict::failure(Messages::pairingUnanswered);
    if (result.status == 0 && result.output.contains(QLatin1String("Successfully paired"), Qt::CaseInsensitive))
        return Verdict::done();
    return Verdict::failure(Messages::pairingFailed);
}

Verdict connecting(const CommandResult &result, const QString &address)
{
    if (result.output.contains(QLatin1String("connected to")) && !result.output.contains(QLatin1String("failed to")))
        return Verdict::done();
    return Verdict::failure(Messages::connectFailed(address));
}

Verdict installing(const CommandResult &result)
{
    if (result.output.contains(QLatin1String("INSTALL_FAILED_VERSION_DOWNGRADE")))
        return Verdict::warning(Messages::downgradeKept);
    if (result.output.contains(QLatin1String("INSTALL_FAILED_UPDATE_INCOMPATIBLE")))
        return Verdict::failure(Messages::differentKey);
    // "Success" is adb's last line; a non-zero status with it would be a contradiction we do not trust.
    if (result.status == 0 && result.output.contains(QLatin1String("Success")))
        return Verdict::done();
    return Verdict::failure(Messages::installFailed);
}

Verdict makingOwner(const CommandResult &result)
{
    if (result.status == 0 && result.output.contains(QLatin1String("Success"), Qt::CaseInsensitive))
        return Verdict::done();
    const bool setUpAlready = result.output.contains(QLatin1String("already provisioned"))
                              || result.output.contains(QLatin1String("accounts"));
    return Verdict::failure(setUpAlready ? Messages::alreadySetUp : Messages::androidRefused);
}

bool settingWritten(const CommandResult &result)
{
    // `settings put` prints nothing on success; a refused write names the Java exception.
    return result.status == 0 && !isAdbError(result.output) && !result.output.contains(QLatin1String("Exception"));
}

Verdict starting(const CommandResult &result)
{
    // monkey reports a missing launcher activity as "No activities found to run, monkey aborted."
    if (result.status == 0 && !isAdbError(result.output)
        && !result.output.contains(QLatin1String("monkey aborted")))
        return Verdict::done();
    return Verdict::warning(Messages::startFailed);
}

} // namespace StepVerdicts
