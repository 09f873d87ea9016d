#pragma once

#include <QString>

#include <optional>

// Why something failed (or warned): a run, a step, a download. Front ends, the history and
// scripts decide on the reason, never on the message text, which is in the operator's language.
enum class Reason {
    none,
    wrongCode,        // the screen refused the pairing code
    nothingAnswered,  // nothing listens at the pairing address
    pairingUnanswered,
    oldAdb,           // this adb cannot pair
    noConnectPort,
    connectFailed,
    unauthorized,     // USB debugging not allowed on the screen yet
    screenStopped,    // a read failed, timed out or adb could not run
    anotherOwner,
    accountsPresent,
    extraUsers,
    downloadFailed,
    apkUnverified,    // installed all the same: the server published no digest for it
    noLocalApk,
    localApkMissing,
    installFailed,
    storageFull,      // the screen has no room for the APK
    differentKey,
    downgradeKept,
    alreadySetUp,
    androidRefused,
    notOwnerAfterAll,
    playProtectFailed,
    startFailed,
    // The APK read before anything is installed ("Get the Tessary app"):
    notAnApk,           // not an APK, or a damaged one
    signatureInvalid,   // its signature does not verify
    otherApp,           // another package than com.tessary.app
    noOwnerReceiver,    // no device-admin receiver for the component made device owner
    needsNewerAndroid,  // its minSdk is above the screen's SDK level
    signerChanged,      // a published build signed by another key than the one trusted for its server
    testBuild,          // set up all the same: a debuggable or test-only build
    notScanned,         // no screen scanned the pairing QR code in time
    cancelled,
};

namespace Reasons {

// The reason as a stable word for files and scripts ("wrongCode", "cancelled"; "none"): the
// enumerator's name, whatever its position or the language.
QString code(Reason reason);
// The reason a word of code() names; nothing for any other text.
std::optional<Reason> fromCode(const QString &code);

} // namespace Reasons
