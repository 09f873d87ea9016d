#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

struct OsRelease;

// The texts an operator reads at the end of a run or under a step. The workflow and its
// tests both include them, so a reworded message cannot leave a test asserting the old one.
namespace Messages {

// A fixed text, translated into the operator's language each time it is read: it becomes a
// QString wherever one is expected, and success() reads the same as success.
class Text
{
public:
    explicit constexpr Text(const char *english)
        : m_english(english)
    {
    }
    operator QString() const { return QCoreApplication::translate("Messages", m_english); }
    QString operator()() const { return *this; }
    // The text as written in the source, whatever the language.
    constexpr const char *english() const { return m_english; }

private:
    const char *m_english;
};

inline constexpr Text success{QT_TRANSLATE_NOOP("Messages",
    "Done. Tessary is installed, locked in as device owner, and will update silently from "
    "Halvex. Pair it in Halvex with the code it shows.")};
inline constexpr Text noAvahi{QT_TRANSLATE_NOOP("Messages",
    "This adb can pair but can't find screens on the network, and the Avahi service isn't running. "
    "Start it (sudo systemctl enable --now avahi-daemon), or enter the screen's addresses with Enter "
    "IP address manually.")};
inline constexpr Text pairingFailed{QT_TRANSLATE_NOOP("Messages",
    "Pairing failed. Check the 6-digit code and that the pairing dialog is still open on the screen.")};
inline constexpr Text noConnectPort{QT_TRANSLATE_NOOP("Messages",
    "Couldn't find the screen's Wireless debugging port. Enter the IP address & port shown under "
    "Wireless debugging.")};
inline constexpr Text anotherOwner{QT_TRANSLATE_NOOP("Messages",
    "Another app is already device owner on this screen (often the screen maker's management app). "
    "Remove it or factory reset the screen first.")};
inline constexpr Text extraUsers{QT_TRANSLATE_NOOP("Messages",
    "This screen has more than one user or profile (for example a work profile or Secure Folder). "
    "Android only allows a device owner when there is a single user. Remove the others in Settings "
    "\u2192 System \u2192 Multiple users (or factory reset), then try again.")};
inline constexpr Text downgradeKept{QT_TRANSLATE_NOOP("Messages", "A newer Tessary is already installed; keeping it.")};
inline constexpr Text differentKey{QT_TRANSLATE_NOOP("Messages",
    "The Tessary already on the screen was signed with a different key. Uninstall it on the screen, "
    "then try again.")};
inline constexpr Text installFailed{QT_TRANSLATE_NOOP("Messages", "Install failed. See the log for details.")};
inline constexpr Text storageFull{QT_TRANSLATE_NOOP("Messages",
    "Install failed: the screen's storage is full. Free some space on the screen (uninstall apps it doesn't need "
    "or delete files), then try again.")};
inline constexpr Text alreadySetUp{QT_TRANSLATE_NOOP("Messages",
    "Android says the screen is already set up or has accounts. Factory reset it, skip every sign-in, "
    "and run this again.")};
inline constexpr Text androidRefused{QT_TRANSLATE_NOOP("Messages", "Android refused. See the log for the exact reason.")};
inline constexpr Text notOwnerAfterAll{QT_TRANSLATE_NOOP("Messages", "Tessary is not listed as device owner. See the log.")};
inline constexpr Text chooseApkFirst{QT_TRANSLATE_NOOP("Messages", "Choose an APK file first.")};
inline constexpr Text serverSilent{QT_TRANSLATE_NOOP("Messages", "The Halvex server stopped answering.")};
inline constexpr Text unencryptedDownload{
    QT_TRANSLATE_NOOP("Messages", "The server gave an unencrypted download address for the app.")};
inline constexpr Text damagedCompression{QT_TRANSLATE_NOOP("Messages", "The Halvex server sent a damaged compressed answer.")};
inline constexpr Text downloadCancelled{QT_TRANSLATE_NOOP("Messages", "Cancelled.")};
inline constexpr Text integrityCheckFailed{QT_TRANSLATE_NOOP("Messages", "Downloaded file failed its integrity check")};
inline constexpr Text pairingUnanswered{QT_TRANSLATE_NOOP("Messages",
    "The screen didn't answer the pairing request. Check that it is on the same network as this "
    "computer and that its pairing dialog is still open, then try again.")};
inline constexpr Text screenUnauthorized{QT_TRANSLATE_NOOP("Messages",
    "Allow USB debugging on the screen (tap Allow in the dialog it shows), then click Set up again.")};
inline constexpr Text playProtectFailed{QT_TRANSLATE_NOOP("Messages",
    "Couldn't turn off the Play Protect prompt. See the log for details.")};
inline constexpr Text startFailed{QT_TRANSLATE_NOOP("Messages", "Start it from the screen's app list.")};
inline constexpr Text cancelled{QT_TRANSLATE_NOOP("Messages",
    "Cancelled. The screen may be partly set up: click Set up to run it again.")};
inline constexpr Text adbNotFound{QT_TRANSLATE_NOOP("Messages", "adb not found")};

// For an adb that cannot pair: Android's platform-tools, and where `system` is Debian 12 or
// later, the command that installs Debian's newer adb.
QString oldAdb(const OsRelease &system);
// oldAdb(OsRelease::thisSystem()).
QString oldAdb();

// "The screen stopped answering (<adb's line, or "no answer">). ...": the screen or adb's
// server went away, whatever the step.
QString screenStoppedAnswering(const QString &adbFirstLine);
QString connectFailed(const QString &address);
// Nothing listens at the pairing address the operator typed or discovery found.
QString nothingAnsweredAt(const QString &address);
// The count's sentence, then " Signed in: <the first few accounts> [and N more]." when their
// names are known.
QString accountsPresent(int count, const QStringList &accounts = {});
// "Install failed (<Android's failure code>). See the log for details."
QString installFailedWith(const QString &failureCode);
QString localApkMissing(const QString &path);
// A published run while no Halvex server is set (the build's own address is a made-up one,
// which is never looked up).
QString noServerSet();
// "Couldn't download the published app from <server>: <reason>"; without "from" when the
// server's address named none.
QString downloadFailed(const QString &server, const QString &reason);
// The version answer named the app at an address that is not http or https (file:, ftp:, …).
QString notAWebAddress(const QString &address);
// A request of the download was redirected to an address that is not http or https.
QString redirectedOutsideTheWeb(const QString &address);
// An https server's request was redirected to an http address.
QString unencryptedRedirect(const QString &address);
// The step's detail ("Version 2.3.1 (231), signer 3F:A2:…:9C") for a published APK whose
// server gave no digest to check the download against.
QString unverifiedVersion(const QString &detail);

// The APK checks of "Get the Tessary app". Each sentence stands alone; the step adds
// nothingInstalled after it.
inline constexpr Text nothingInstalled{QT_TRANSLATE_NOOP("Messages", " Nothing was installed.")};
// `reason` is the reader's own sentence ("Couldn't read the APK x.apk: it is not a ZIP archive").
QString notAnApk(const QString &reason);
// `problem` is the reader's first problem ("The APK was changed after it was signed: …").
QString signatureInvalid(const QString &problem);
QString otherApp(const QString &packageName);
QString noOwnerReceiver(const QString &component);
// `needed` and `screen` are Android releases ("10", "9").
QString needsNewerAndroid(const QString &needed, const QString &screen);
// The published build's signer is not the one trusted for its server; both digests shortened.
QString signerChanged(const QString &newSigner, const QString &trustedSigner);
// "Version %1, signer %2".
QString apkDetail(const QString &version, const QString &signer);
// The detail of a build that is set up with a warning: debuggable, test-only or both.
QString testBuild(const QString &detail, bool debuggable, bool testOnly);
// Android 12 and newer refuse a QR enrollment of an app without these activities.
QString missingProvisioningActivities(const QStringList &actions);
// HOME is unset or empty and the account has no home folder either.
QString noHomeFolder();
// The operator chose a file for adb that cannot be run.
QString notAnAdb(const QString &path);
// "Couldn't read <path>: <the system's reason>"
QString historyUnreadable(const QString &path, const QString &reason);
// A version text as the operator reads it: a server's text of any length is cut to its first
// 40 characters and "…".
QString shownVersion(const QString &version);

} // namespace Messages
