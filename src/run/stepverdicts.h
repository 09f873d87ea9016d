#pragma once

#include "adb/commandresult.h"
#include "base/reason.h"
#include "run/verdict.h"

#include <QString>

#include <optional>

// What each step makes of adb's answer: pure functions of the command's result, so the
// run reads like the step list and every rule is tested on real outputs.
namespace StepVerdicts {

// adb's own line saying it could not reach the screen or its server: "device offline",
// "device 'X' not found", "no devices/emulators found", "closed", "protocol fault ...",
// "cannot connect to daemon" and their kin, after "error:", "adb:" or "adb.exe:". Android's
// own output never carries those prefixes in lower case, so its text is never taken for one.
std::optional<QString> transportError(const QString &output);

// The screen or adb's server out of reach, whatever the command: a time-out, a launch
// failure, a transport error, or an unauthorized screen (cancelled when the run was).
// Nothing when adb reached the screen and the screen answered, well or not.
std::optional<Verdict> unreachable(const CommandResult &result);

// A read of the screen (getprop, dpm, dumpsys, pm) that did not answer: a non-zero status, a
// time-out, a launch failure or adb's own "error: ..." line. Nothing when the read answered.
std::optional<Verdict> failedRead(const CommandResult &result);

// A read Android always answers (getprop ro.product.model, dpm list-owners, dumpsys,
// pm list users, settings get): as failedRead, and an empty answer is the screen gone too.
std::optional<Verdict> failedAnswer(const CommandResult &result);

// `adb pair`: old adb without pair, a time-out, or a code the screen refused. adb before
// late 2023 exits 0 on a wrong code, so only the text tells success.
// `listening` is what a look at the pairing address found, where the text alone cannot tell a
// wrong code from a dialog that has gone (adb 34 and later say "protocol fault" for both).
Verdict pairing(const CommandResult &result, const QString &address, std::optional<bool> listening = std::nullopt);
// A failed pairing whose text fits a wrong code and an address where nothing listens alike.
bool pairingNeedsALook(const CommandResult &result);

// `adb connect` exits 0 whatever happened; "connected to" (also "already connected to") decides.
Verdict connecting(const CommandResult &result, const QString &address);

Verdict installing(const CommandResult &result);
// The code in Android's "Failure [CODE]" or "Failure [CODE: detail]" line of an install
// ("INSTALL_PARSE_FAILED_NO_CERTIFICATES"); nothing when no line has that shape.
std::optional<QString> installFailureCode(const QString &output);

Verdict makingOwner(const CommandResult &result);

// `dpm remove-active-admin` refused the way it does on a screen where Tessary is no active
// admin: Android removes only admins of test builds, and says so with a SecurityException
// ("Attempt to remove non-test admin ..."), also when there is no admin to remove.
bool adminRemovalRefusedAsExpected(const CommandResult &result);

// One of the Play Protect `settings put` writes. Silence is no proof that it took: the read
// back decides.
Verdict settingWritten(const CommandResult &result);

// `settings get global KEY` after writing `written` to it.
Verdict settingReadBack(const CommandResult &result, const QString &written);

// Connecting could not find the screen's connect port.
Verdict noConnectPort();

// `monkey` starting the app: a failure only warns, the screen is set up all the same.
Verdict starting(const CommandResult &result);

} // namespace StepVerdicts
