#include "setup/messages.h"

#include "setup/osrelease.h"

namespace Messages {

namespace {
QString thisComputer()
{
#if defined(Q_OS_MACOS)
    return QStringLiteral("this Mac");
#else
    return QStringLiteral("this computer");
#endif
}
} // namespace

QString oldAdb(const OsRelease &system)
{
    QString text = QStringLiteral("This adb can't find or pair screens over Wi-Fi. Install Android "
                                  "platform-tools 31 or newer and point ANDROID_HOME at it.");
    const std::optional<int> debian = system.debianRelease();
    if (debian == 12) {
        text += QStringLiteral(" Or install Debian's newer adb, which can pair: add bookworm-backports "
                               "to the apt sources, then sudo apt install -t bookworm-backports adb");
    } else if (debian && *debian > 12) {
        text += QStringLiteral(" Or install Debian's newer adb, which can pair: sudo apt install adb");
    }
    return text;
}

const QString &oldAdb()
{
    static const QString text = oldAdb(OsRelease::thisSystem());
    return text;
}

QString screenStoppedAnswering(const QString &adbFirstLine)
{
    return QStringLiteral("The screen stopped answering (") + adbFirstLine
           + QStringLiteral("). Check its cable or network, then click Set up to run it again.");
}

QString nothingAnsweredAt(const QString &address)
{
    return QStringLiteral("Nothing answered at %1. The pairing dialog may have closed or its address changed: open "
                          "Pair device with pairing code on the screen again and use the new address.")
        .arg(address);
}

QString connectFailed(const QString &address)
{
    return QStringLiteral("Couldn't connect to ") + address
           + QStringLiteral(". Make sure Wireless debugging is still on. If ") + thisComputer()
           + QStringLiteral(" hasn't paired with this screen before, tap \"Pair device with pairing "
                            "code\" on the screen, then click Set up again.");
}

QString accountsPresent(int count)
{
    return QString::number(count)
           + QStringLiteral(" account(s) are signed in on this screen. Android only allows a device "
                            "owner when no accounts exist. Remove them in Settings \u2192 Accounts (or "
                            "factory reset and skip sign-in), then try again.");
}

QString localApkMissing(const QString &path)
{
    return QStringLiteral("The APK file %1 can't be read any more. Choose it again, then click Set up.").arg(path);
}

QString notAnAdb(const QString &path)
{
    return path + QStringLiteral(" is not an executable file. Choose the adb program inside Android "
                                 "platform-tools (platform-tools/adb).");
}

QString historyUnreadable(const QString &path, const QString &reason)
{
    return QStringLiteral("Couldn't read ") + path + QStringLiteral(": ") + reason;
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
