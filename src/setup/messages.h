#pragma once

#include <QString>

struct OsRelease;

// The texts an operator reads at the end of a run or under a step. The workflow and its
// tests both include them, so a reworded message cannot leave a test asserting the old one.
namespace Messages {

inline const QString success = QStringLiteral(
    "Done. Tessary is installed, locked in as device owner, and will update silently from "
    "Halvex. Pair it in Halvex with the code it shows.");
inline const QString noAvahi = QStringLiteral(
    "This adb can pair but can't find screens on the network, and the Avahi service isn't running. "
    "Start it (sudo systemctl enable --now avahi-daemon), or enter the screen's addresses with Enter "
    "IP address manually.");
inline const QString pairingFailed = QStringLiteral(
    "Pairing failed. Check the 6-digit code and that the pairing dialog is still open on the screen.");
inline const QString noConnectPort = QStringLiteral(
    "Couldn't find the screen's Wireless debugging port. Enter the IP address & port shown under "
    "Wireless debugging.");
inline const QString anotherOwner = QStringLiteral(
    "Another app is already device owner on this screen (often the screen maker's management app). "
    "Remove it or factory reset the screen first.");
inline const QString extraUsers = QStringLiteral(
    "This screen has more than one user or profile (for example a work profile or Secure Folder). "
    "Android only allows a device owner when there is a single user. Remove the others in Settings "
    "\u2192 System \u2192 Multiple users (or factory reset), then try again.");
inline const QString downgradeKept = QStringLiteral("A newer Tessary is already installed; keeping it.");
inline const QString differentKey = QStringLiteral(
    "The Tessary already on the screen was signed with a different key. Uninstall it on the screen, "
    "then try again.");
inline const QString installFailed = QStringLiteral("Install failed. See the log for details.");
inline const QString alreadySetUp = QStringLiteral(
    "Android says the screen is already set up or has accounts. Factory reset it, skip every sign-in, "
    "and run this again.");
inline const QString androidRefused = QStringLiteral("Android refused. See the log for the exact reason.");
inline const QString notOwnerAfterAll = QStringLiteral("Tessary is not listed as device owner. See the log.");
inline const QString chooseApkFirst = QStringLiteral("Choose an APK file first.");
inline const QString downloadPrefix = QStringLiteral("Couldn't download the published app: ");
inline const QString serverSilent = QStringLiteral("The Halvex server stopped answering.");
inline const QString unencryptedDownload =
    QStringLiteral("The server gave an unencrypted download address for the app.");
inline const QString damagedCompression = QStringLiteral("The Halvex server sent a damaged compressed answer.");
inline const QString downloadCancelled = QStringLiteral("Cancelled.");
inline const QString integrityCheckFailed = QStringLiteral("Downloaded file failed its integrity check");
inline const QString pairingUnanswered = QStringLiteral(
    "The screen didn't answer the pairing request. Check that it is on the same network as this "
    "computer and that its pairing dialog is still open, then try again.");
inline const QString screenUnauthorized = QStringLiteral(
    "Allow USB debugging on the screen (tap Allow in the dialog it shows), then click Set up again.");
inline const QString playProtectFailed = QStringLiteral(
    "Couldn't turn off the Play Protect prompt. See the log for details.");
inline const QString startFailed = QStringLiteral("Start it from the screen's app list.");
inline const QString cancelled = QStringLiteral(
    "Cancelled. The screen may be partly set up: click Set up to run it again.");
inline const QString adbNotFound = QStringLiteral("adb not found");

// For an adb that cannot pair: Android's platform-tools, and where `system` is Debian 12 or
// later, the command that installs Debian's newer adb.
QString oldAdb(const OsRelease &system);
// oldAdb(OsRelease::thisSystem()).
const QString &oldAdb();

// "The screen stopped answering (<adb's line, or "no answer">). ...": the screen or adb's
// server went away, whatever the step.
QString screenStoppedAnswering(const QString &adbFirstLine);
QString connectFailed(const QString &address);
// Nothing listens at the pairing address the operator typed or discovery found.
QString nothingAnsweredAt(const QString &address);
QString accountsPresent(int count);
QString localApkMissing(const QString &path);
// The operator chose a file for adb that cannot be run.
QString notAnAdb(const QString &path);
// "Couldn't read <path>: <the system's reason>"
QString historyUnreadable(const QString &path, const QString &reason);
// A version text as the operator reads it: a server's text of any length is cut to its first
// 40 characters and "…".
QString shownVersion(const QString &version);

} // namespace Messages
