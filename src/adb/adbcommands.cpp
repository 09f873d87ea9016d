#include "adb/adbcommands.h"

namespace AdbCommands {

namespace {
AdbCommand shell(const QString &serial, const QStringList &command, double timeoutSeconds)
{
    return {QStringList{QStringLiteral("-s"), serial, QStringLiteral("shell")} + command, timeoutSeconds, {},
            AdbCommand::Kind::read, false};
}

AdbCommand change(AdbCommand command)
{
    command.kind = AdbCommand::Kind::change;
    return command;
}
} // namespace

AdbCommand version() { return {{QStringLiteral("version")}, 10, {}, AdbCommand::Kind::listing, false}; }

AdbCommand mdnsCheck() { return {{QStringLiteral("mdns"), QStringLiteral("check")}, 20, {}, AdbCommand::Kind::listing, false}; }

AdbCommand startServer() { return {{QStringLiteral("start-server")}, 20, {}, AdbCommand::Kind::listing, false}; }

AdbCommand mdnsServices()
{
    return {{QStringLiteral("mdns"), QStringLiteral("services")}, 10, {}, AdbCommand::Kind::listing, false};
}

AdbCommand devices() { return {{QStringLiteral("devices"), QStringLiteral("-l")}, 10, {}, AdbCommand::Kind::listing, false}; }

AdbCommand trackDevices() { return {{QStringLiteral("track-devices")}, 0, {}, AdbCommand::Kind::listing, false}; }

AdbCommand pair(const QString &address, const QString &code)
{
    // Not an argument: any local user could read it from the process list. Without one,
    // adb prints "Enter pairing code: " and reads a line from stdin (every adb that pairs).
    return {{QStringLiteral("pair"), address}, 30, code.toUtf8() + '\n', AdbCommand::Kind::pairing, true};
}

AdbCommand connect(const QString &address)
{
    return {{QStringLiteral("connect"), address}, 20, {}, AdbCommand::Kind::connecting, false};
}

AdbCommand waitForDevice(const QString &serial)
{
    // wait-for-device has no limit of its own and waits for ever on an unauthorized device.
    return {{QStringLiteral("-s"), serial, QStringLiteral("wait-for-device")}, 20, {}, AdbCommand::Kind::connecting, false};
}

AdbCommand getProperty(const QString &serial, const QString &property)
{
    return shell(serial, {QStringLiteral("getprop"), property}, 15);
}

AdbCommand listOwners(const QString &serial)
{
    return shell(serial, {QStringLiteral("dpm"), QStringLiteral("list-owners")}, 15);
}

AdbCommand dumpDevicePolicy(const QString &serial)
{
    return shell(serial, {QStringLiteral("dumpsys"), QStringLiteral("device_policy")}, 15);
}

AdbCommand listAccounts(const QString &serial)
{
    return shell(serial, {QStringLiteral("dumpsys"), QStringLiteral("account")}, 15);
}

AdbCommand listUsers(const QString &serial)
{
    return shell(serial, {QStringLiteral("pm"), QStringLiteral("list"), QStringLiteral("users")}, 15);
}

AdbCommand install(const QString &serial, const QString &apkPath, bool testOnly)
{
    // -r replaces an installed copy, -g grants every requested permission up front; -t lets
    // a test-only build in, which Android refuses without it (INSTALL_FAILED_TEST_ONLY).
    QStringList arguments{QStringLiteral("-s"), serial, QStringLiteral("install"), QStringLiteral("-r"), QStringLiteral("-g")};
    if (testOnly)
        arguments << QStringLiteral("-t");
    arguments << apkPath;
    return {arguments, 300, {}, AdbCommand::Kind::change, false};
}

AdbCommand removeActiveAdmin(const QString &serial)
{
    return change(shell(serial, {QStringLiteral("dpm"), QStringLiteral("remove-active-admin"), adminComponent}, 15));
}

AdbCommand setDeviceOwner(const QString &serial)
{
    return change(shell(serial, {QStringLiteral("dpm"), QStringLiteral("set-device-owner"), adminComponent}, 30));
}

AdbCommand putGlobalSetting(const QString &serial, const QString &key, const QString &value)
{
    return change(shell(serial,
                        {QStringLiteral("settings"), QStringLiteral("put"), QStringLiteral("global"), key, value},
                        15));
}

AdbCommand getGlobalSetting(const QString &serial, const QString &key)
{
    return shell(serial, {QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("global"), key}, 15);
}

QString shellQuoted(const QString &text)
{
    // Inside single quotes sh takes every character as it is, except the closing quote:
    // each ' ends the quoted part, adds an escaped quote and opens the next part.
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

AdbCommand postIdentifyNotification(const QString &serial, const QString &label)
{
    // The shell's own notification channel; "identify" is its tag, so a second Identify
    // replaces the first rather than piling up.
    return shell(serial,
                 {QStringLiteral("cmd"), QStringLiteral("notification"), QStringLiteral("post"), QStringLiteral("-S"),
                  QStringLiteral("bigtext"), QStringLiteral("-t"), shellQuoted(QStringLiteral("Tessary Setup")),
                  QStringLiteral("identify"), shellQuoted(label)},
                 15);
}

AdbCommand wakeUp(const QString &serial)
{
    // KEYCODE_WAKEUP (API 20+) only wakes: unlike POWER it never puts a lit screen to sleep.
    return shell(serial, {QStringLiteral("input"), QStringLiteral("keyevent"), QStringLiteral("KEYCODE_WAKEUP")}, 15);
}

AdbCommand startApp(const QString &serial)
{
    return change(shell(serial,
                        {QStringLiteral("monkey"), QStringLiteral("-p"), packageName, QStringLiteral("-c"),
                         launcherCategory, QStringLiteral("1")},
                        20));
}

} // namespace AdbCommands
