#include "run/stepverdicts.h"

#include "adb/servernotices.h"
#include "base/messages.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <QStringList>

namespace StepVerdicts {

namespace {

const QLatin1String adbPrefixes[] = {QLatin1String("error: "), QLatin1String("adb: "), QLatin1String("adb.exe: ")};

QString firstLine(const QString &output)
{
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    return {};
}

// The first line that is about the screen: adb keeps its server notices in a failed answer,
// where they come first. Only notices: then the first of them.
QString answerLine(const QString &output)
{
    const QString line = firstLine(AdbText::withoutServerNotices(output));
    return line.isEmpty() ? firstLine(output) : line;
}

bool hasAdbPrefix(const QString &line)
{
    for (const QLatin1String prefix : adbPrefixes) {
        if (line.startsWith(prefix))
            return true;
    }
    return false;
}

// "adb: error: closed" happens too: every prefix goes.
QString withoutAdbPrefix(QString line)
{
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const QLatin1String prefix : adbPrefixes) {
            if (line.startsWith(prefix)) {
                line = line.mid(prefix.size());
                stripped = true;
            }
        }
    }
    return line;
}

bool isAdbError(const QString &output)
{
    return output.startsWith(QLatin1String("error:"));
}

// The texts of adb's transport.cpp (acquire_one_transport), adb_client.cpp and adb_io.cpp,
// current and older, without their prefix.
bool isTransportText(const QString &text)
{
    static const QLatin1String whole[] = {
        QLatin1String("device offline"),
        QLatin1String("device not found"), // adb before 2015, without the serial
        QLatin1String("no devices/emulators found"),
        QLatin1String("no devices found"),
        QLatin1String("no emulators found"),
        QLatin1String("device still connecting"),
        QLatin1String("device still authorizing"),
        QLatin1String("closed"), // the connection to the screen closed under the command
    };
    static const QLatin1String beginnings[] = {
        QLatin1String("protocol fault"),
        QLatin1String("cannot connect to daemon"),
        QLatin1String("failed to check server version"),
        QLatin1String("failed to get feature set"),
        QLatin1String("no device with transport id"),
        QLatin1String("more than one device"),
        QLatin1String("insufficient permissions for device"),
        QLatin1String("connect error for write"),
    };
    for (const QLatin1String candidate : whole) {
        if (text == candidate)
            return true;
    }
    for (const QLatin1String candidate : beginnings) {
        if (text.startsWith(candidate))
            return true;
    }
    return text.startsWith(QLatin1String("device '")) && text.endsWith(QLatin1String("' not found"));
}

bool isUnauthorized(const QString &line)
{
    // "device unauthorized." and its longer forms: only the operator can fix that. `adb shell`
    // says "adb:" (or "adb.exe:") before it since 2020, older adb and the queries "error:".
    return withoutAdbPrefix(line).startsWith(QLatin1String("device unauthorized"));
}

Verdict screenStopped(const QString &why) { return Verdict::failure(Reason::screenStopped, Messages::screenStoppedAnswering(why)); }

// What an answer without a line is called: Android always says something, so silence with
// status 0 is the screen gone; a status says more.
QString silence(const CommandResult &result)
{
    return result.exitCode == 0 ? QCoreApplication::translate("StepVerdicts", "no answer")
                                : QCoreApplication::translate("StepVerdicts", "exit status %1").arg(result.exitCode);
}

// Written into history files: a name once given never changes meaning.

} // namespace

std::optional<QString> transportError(const QString &output)
{
    for (const QString &raw : output.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (hasAdbPrefix(line) && isTransportText(withoutAdbPrefix(line)))
            return line;
    }
    return std::nullopt;
}

std::optional<Verdict> unreachable(const CommandResult &result)
{
    switch (result.ending) {
    case CommandResult::Ending::cancelled:
    case CommandResult::Ending::cut:
        return Verdict::failure(Reason::cancelled, Messages::cancelled);
    case CommandResult::Ending::timedOut:
        // Whatever the screen printed before it went silent is no reason: the time-out is.
        return screenStopped(
            QCoreApplication::translate("StepVerdicts", "timed out after %1 s").arg(qint64(result.timeLimitSeconds)));
    case CommandResult::Ending::couldNotStart:
        return screenStopped(firstLine(result.shownOutput()));
    case CommandResult::Ending::finished:
        break;
    }
    const QString line = answerLine(result.output);
    if ((!result.succeeded() || hasAdbPrefix(line)) && isUnauthorized(line))
        return Verdict::failure(Reason::unauthorized, Messages::screenUnauthorized);
    if (const std::optional<QString> line = transportError(result.output))
        return screenStopped(*line);
    return std::nullopt;
}

std::optional<Verdict> failedRead(const CommandResult &result)
{
    if (std::optional<Verdict> lost = unreachable(result))
        return lost;
    if (result.succeeded() && !isAdbError(result.output))
        return std::nullopt;
    const QString line = answerLine(result.output);
    return screenStopped(line.isEmpty() ? silence(result) : line);
}

std::optional<Verdict> failedAnswer(const CommandResult &result)
{
    if (std::optional<Verdict> failed = failedRead(result))
        return failed;
    if (answerLine(result.output).isEmpty())
        return screenStopped(silence(result));
    return std::nullopt;
}

bool pairingNeedsALook(const CommandResult &result)
{
    return !result.succeeded() && result.output.contains(QLatin1String("protocol fault"));
}

Verdict pairing(const CommandResult &result, const QString &address, std::optional<bool> listening)
{
    // An adb older than platform-tools 30 has no pair: the code is not at fault.
    if (result.output.contains(QLatin1String("unknown command")))
        return Verdict::failure(Reason::oldAdb, Messages::oldAdb());
    if (result.ending == CommandResult::Ending::timedOut)
        return Verdict::failure(Reason::pairingUnanswered, Messages::pairingUnanswered);
    if (result.succeeded() && result.output.contains(QLatin1String("Successfully paired"), Qt::CaseInsensitive))
        return Verdict::done();
    // A lost server says nothing about the code.
    const std::optional<QString> lost = transportError(result.output);
    if (lost && !withoutAdbPrefix(*lost).startsWith(QLatin1String("protocol fault")))
        return screenStopped(*lost);
    // The pairing client could not even connect: adb before late 2023 says so in words.
    for (const QLatin1String unreachable : {QLatin1String("Unable to start pairing client"),
                                            QLatin1String("Connection refused"), QLatin1String("failed to connect"),
                                            QLatin1String("No route to host"), QLatin1String("unreachable")}) {
        if (result.output.contains(unreachable))
            return Verdict::failure(Reason::nothingAnswered, Messages::nothingAnsweredAt(address));
    }
    // Since late 2023 adb reports every failed pairing as a protocol fault, a wrong code and
    // an address where nothing listens alike: a look at the address tells them apart.
    if (pairingNeedsALook(result) && listening == false)
        return Verdict::failure(Reason::nothingAnswered, Messages::nothingAnsweredAt(address));
    return Verdict::failure(Reason::wrongCode, Messages::pairingFailed);
}

Verdict connecting(const CommandResult &result, const QString &address)
{
    if (result.output.contains(QLatin1String("connected to")) && !result.output.contains(QLatin1String("failed to")))
        return Verdict::done();
    // adb's own failures say nothing about the address: its server went away.
    if (const std::optional<QString> lost = transportError(result.output))
        return screenStopped(*lost);
    return Verdict::failure(Reason::connectFailed, Messages::connectFailed(address));
}

Verdict installing(const CommandResult &result)
{
    // A large APK over a slow network may outlast the limit: that is a failed install, not
    // a screen known to be gone.
    if (result.ending != CommandResult::Ending::timedOut) {
        if (std::optional<Verdict> lost = unreachable(result))
            return *lost;
    }
    const QString &output = result.output;
    if (output.contains(QLatin1String("INSTALL_FAILED_VERSION_DOWNGRADE")))
        return Verdict::warning(Reason::downgradeKept, Messages::downgradeKept);
    if (output.contains(QLatin1String("INSTALL_FAILED_UPDATE_INCOMPATIBLE")))
        return Verdict::failure(Reason::differentKey, Messages::differentKey);
    // "Success" is adb's last line; a non-zero status with it would be a contradiction we do not trust.
    if (result.succeeded() && output.contains(QLatin1String("Success")))
        return Verdict::done();
    // A full screen shows as the code, as the installer's own exception ("Requested internal
    // only, but not enough space", Android 8 and later, before any code), or as the push of
    // an older adb meeting a full /data/local/tmp.
    if (output.contains(QLatin1String("INSTALL_FAILED_INSUFFICIENT_STORAGE"))
        || output.contains(QLatin1String("not enough space"))
        || output.contains(QLatin1String("No space left on device")))
        return Verdict::failure(Reason::storageFull, Messages::storageFull);
    if (const std::optional<QString> code = installFailureCode(output))
        return Verdict::failure(Reason::installFailed, Messages::installFailedWith(*code));
    return Verdict::failure(Reason::installFailed, Messages::installFailed);
}

std::optional<QString> installFailureCode(const QString &output)
{
    // Android's codes are capitals, digits and underscores; a line cut before its closing
    // bracket names nothing for sure.
    static const QRegularExpression failure(QStringLiteral("Failure \\[([A-Z][A-Z0-9_]{0,79})(?:\\]|:[^\\n]*\\])"));
    const QRegularExpressionMatch match = failure.match(output);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

Verdict makingOwner(const CommandResult &result)
{
    if (std::optional<Verdict> lost = unreachable(result))
        return *lost;
    if (result.succeeded() && result.output.contains(QLatin1String("Success"), Qt::CaseInsensitive))
        return Verdict::done();
    if (result.output.contains(QLatin1String("already provisioned")) || result.output.contains(QLatin1String("accounts")))
        return Verdict::failure(Reason::alreadySetUp, Messages::alreadySetUp);
    // Android answers set-device-owner with a line either way; silence is a screen gone.
    if (answerLine(result.output).isEmpty())
        return screenStopped(silence(result));
    return Verdict::failure(Reason::androidRefused, Messages::androidRefused);
}

bool adminRemovalRefusedAsExpected(const CommandResult &result)
{
    if (unreachable(result))
        return false;
    return result.finished()
           && result.output.contains(QLatin1String("java.lang.SecurityException: Attempt to remove non-test admin"));
}

Verdict settingWritten(const CommandResult &result)
{
    if (std::optional<Verdict> lost = unreachable(result))
        return *lost;
    // `settings put` prints nothing on success; a refused write names the Java exception.
    if (result.succeeded() && !isAdbError(result.output) && !result.output.contains(QLatin1String("Exception")))
        return Verdict::done();
    return Verdict::failure(Reason::playProtectFailed, Messages::playProtectFailed);
}

Verdict settingReadBack(const CommandResult &result, const QString &written)
{
    if (std::optional<Verdict> failed = failedAnswer(result))
        return *failed;
    // "null" when the key was never written.
    if (result.output.trimmed() == written)
        return Verdict::done();
    return Verdict::failure(Reason::playProtectFailed, Messages::playProtectFailed);
}

Verdict noConnectPort() { return Verdict::failure(Reason::noConnectPort, Messages::noConnectPort); }

Verdict starting(const CommandResult &result)
{
    // By now Tessary is installed and verified as device owner: a screen that went away
    // before the app started is still set up, and the transcript keeps adb's line.
    if (result.finished()) {
        const std::optional<Verdict> lost = unreachable(result);
        if (lost && (lost->reason == Reason::screenStopped || lost->reason == Reason::unauthorized))
            return Verdict::warning(lost->reason, Messages::startFailed);
    }
    // monkey reports a missing launcher activity as "No activities found to run, monkey aborted."
    if (result.succeeded() && !isAdbError(result.output) && !result.output.contains(QLatin1String("monkey aborted")))
        return Verdict::done();
    return Verdict::warning(Reason::startFailed, Messages::startFailed);
}

} // namespace StepVerdicts
