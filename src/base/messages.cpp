#include "base/messages.h"

#include "base/osrelease.h"

namespace Messages {

namespace {
QString tr(const char *text, const char *disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("Messages", text, disambiguation, n);
}

QString thisComputer()
{
#if defined(Q_OS_MACOS)
    return tr("this Mac");
#else
    return tr("this computer");
#endif
}
} // namespace

QString oldAdb(const OsRelease &system)
{
    QString text = tr("This adb can't find or pair screens over Wi-Fi. Install Android "
                      "platform-tools 31 or newer and point ANDROID_HOME at it.");
    const std::optional<int> debian = system.debianRelease();
    if (debian == 12) {
        text += tr(" Or install Debian's newer adb, which can pair: add bookworm-backports "
                   "to the apt sources, then sudo apt install -t bookworm-backports adb");
    } else if (debian && *debian > 12) {
        text += tr(" Or install Debian's newer adb, which can pair: sudo apt install adb");
    }
    return text;
}

QString oldAdb()
{
    return oldAdb(OsRelease::thisSystem());
}

QString screenStoppedAnswering(const QString &adbFirstLine)
{
    return tr("The screen stopped answering (%1). Check its cable or network, then click Set up to run it again.")
        .arg(adbFirstLine);
}

QString nothingAnsweredAt(const QString &address)
{
    return tr("Nothing answered at %1. The pairing dialog may have closed or its address changed: open Pair device "
              "with pairing code on the screen again and use the new address.")
        .arg(address);
}

QString connectFailed(const QString &address)
{
    return tr("Couldn't connect to %1. Make sure Wireless debugging is still on. If %2 hasn't paired with "
              "this screen before, tap \"Pair device with pairing code\" on the screen, then click Set up again.")
        .arg(address, thisComputer());
}

QString accountsPresent(int count, const QStringList &accounts)
{
    // Two English texts so that English reads right without a translation; a translation
    // gives each of them every plural form its language has.
    QString text = count == 1 ? tr("%n account is signed in on this screen. Android only allows a device "
                                   "owner when no accounts exist. Remove them in Settings → Accounts (or "
                                   "factory reset and skip sign-in), then try again.", nullptr, count)
                              : tr("%n accounts are signed in on this screen. Android only allows a device "
                                   "owner when no accounts exist. Remove them in Settings → Accounts (or "
                                   "factory reset and skip sign-in), then try again.", nullptr, count);
    if (accounts.isEmpty())
        return text;
    // A few are enough to find them on the screen; the result stays a short paragraph.
    constexpr qsizetype named = 3;
    const QString names = accounts.mid(0, named).join(QStringLiteral(", "));
    const int more = int(accounts.size() - named);
    if (more <= 0)
        return text + tr(" Signed in: %1.").arg(names);
    return text + tr(" Signed in: %1 and %n more.", nullptr, more).arg(names);
}

QString installFailedWith(const QString &failureCode)
{
    return tr("Install failed (%1). See the log for details.").arg(failureCode);
}

QString noServerSet()
{
    return tr("No Halvex server set: enter its address in Preferences");
}

QString downloadFailed(const QString &server, const QString &reason)
{
    if (server.isEmpty())
        return tr("Couldn't download the published app: %1").arg(reason);
    return tr("Couldn't download the published app from %1: %2").arg(server, reason);
}

QString notAWebAddress(const QString &address)
{
    return tr("The server's version answer names the app at %1, which is not an http or https address. Only "
              "those are downloaded.").arg(address);
}

QString redirectedOutsideTheWeb(const QString &address)
{
    return tr("The Halvex server redirected to %1, which is not an http or https address. Only those are "
              "followed.").arg(address);
}

QString unencryptedRedirect(const QString &address)
{
    return tr("The Halvex server redirected to the unencrypted address %1. From an https server only https "
              "addresses are followed.").arg(address);
}

QString unverifiedVersion(const QString &detail)
{
    return tr("%1; the server published no SHA-256 to check the download against").arg(detail);
}

QString notAnApk(const QString &reason)
{
    return tr("%1. It is not an APK, or it is damaged.").arg(reason);
}

QString signatureInvalid(const QString &problem)
{
    return tr("The app's signature doesn't verify: %1").arg(problem);
}

QString otherApp(const QString &packageName)
{
    return tr("This file is another app: %1. Only Tessary (com.tessary.app) is made device owner.").arg(packageName);
}

QString noOwnerReceiver(const QString &component)
{
    return tr("This build of Tessary can't become device owner: it has no device-admin receiver %1.").arg(component);
}

QString needsNewerAndroid(const QString &needed, const QString &screen)
{
    return tr("This build of Tessary needs Android %1 or newer; this screen runs Android %2.").arg(needed, screen);
}

QString signerChanged(const QString &newSigner, const QString &trustedSigner)
{
    return tr("The published app is signed by a different key than the builds set up before (new %1, trusted %2). "
              "If your organization changed its signing key, accept the new key in Preferences or with "
              "--accept-signer, then run again.")
        .arg(newSigner, trustedSigner);
}

QString apkDetail(const QString &version, const QString &signer)
{
    return tr("Version %1, signer %2").arg(shownVersion(version), signer);
}

QString testBuild(const QString &detail, bool debuggable, bool testOnly)
{
    if (debuggable && testOnly)
        return tr("%1; a debuggable test-only build, not one for kiosks").arg(detail);
    if (testOnly)
        return tr("%1; a test-only build, not one for kiosks").arg(detail);
    return tr("%1; a debuggable build, not one for kiosks").arg(detail);
}

QString missingProvisioningActivities(const QStringList &actions)
{
    return tr("Android 12 and newer refuse it by QR code: it has no activity for %1.")
        .arg(actions.join(QStringLiteral(", ")));
}

QString noHomeFolder()
{
    return tr("HOME is not set and this account has no home folder, so there is nowhere to keep the history and "
              "the downloaded app. Set HOME to your home folder, then start Tessary Setup again.");
}

QString localApkMissing(const QString &path)
{
    return tr("The APK file %1 can't be read any more. Choose it again, then click Set up.").arg(path);
}

QString notAnAdb(const QString &path)
{
    return tr("%1 is not an executable file. Choose the adb program inside Android "
              "platform-tools (platform-tools/adb).").arg(path);
}

QString historyUnreadable(const QString &path, const QString &reason)
{
    return tr("Couldn't read %1: %2").arg(path, reason);
}

QString shownVersion(const QString &version)
{
    constexpr qsizetype shown = 40;
    if (version.size() <= shown)
        return version;
    // Never half a character beyond the BMP.
    const qsizetype cut = version.at(shown - 1).isHighSurrogate() ? shown - 1 : shown;
    return version.left(cut) + QChar(0x2026);
}

} // namespace Messages
