#pragma once

#include "adb/adbcommand.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Every command line this tool gives adb, in one place, with its time limit. The rest of
// the code asks for a command by purpose. Decisions are taken from fixed fragments of
// the output text, never from exit statuses: adb connect, old adb pair and Android 7-11
// dpm all exit 0 on failure.
namespace AdbCommands {

inline const QString packageName = QStringLiteral("com.tessary.app");
inline const QString adminComponent = QStringLiteral("com.tessary.app/.AdminReceiver");
inline const QString launcherCategory = QStringLiteral("android.intent.category.LAUNCHER");

// What the adb can do (AdbAbilities::fromAnswers reads both answers).
AdbCommand version();
// Starts the server when none is running, as every server command does.
AdbCommand mdnsCheck();

// Discovery (run without logging).
AdbCommand startServer();
AdbCommand mdnsServices();
AdbCommand devices();
// Kept open: the server writes its device list again at each change. No time limit: it runs
// until discovery stops it.
AdbCommand trackDevices();

// Pairing and connecting.
AdbCommand pair(const QString &address, const QString &code);
AdbCommand connect(const QString &address);
AdbCommand waitForDevice(const QString &serial);
AdbCommand getProperty(const QString &serial, const QString &property);

// Device checks and enrollment.
AdbCommand listOwners(const QString &serial);
AdbCommand dumpDevicePolicy(const QString &serial);
AdbCommand listAccounts(const QString &serial);
AdbCommand listUsers(const QString &serial);
// `testOnly`: the APK says android:testOnly, which adb installs only when told so.
AdbCommand install(const QString &serial, const QString &apkPath, bool testOnly = false);
AdbCommand removeActiveAdmin(const QString &serial);
AdbCommand setDeviceOwner(const QString &serial);
AdbCommand putGlobalSetting(const QString &serial, const QString &key, const QString &value);
// Prints the value, or "null" for a key never written.
AdbCommand getGlobalSetting(const QString &serial, const QString &key);
AdbCommand startApp(const QString &serial);

// Identify: the screen shows itself and keeps its state. A notification titled
// "Tessary Setup" with `label`, where the shell may post one (Android 10+) ...
AdbCommand postIdentifyNotification(const QString &serial, const QString &label);
// ... else the screen is woken.
AdbCommand wakeUp(const QString &serial);

// `text` as one word for the screen's shell. adb joins the arguments after "shell" with
// spaces into one command line, which the screen's sh splits again: a label with spaces,
// quotes or "$(...)" must reach the command as it is, and run nothing.
QString shellQuoted(const QString &text);

} // namespace AdbCommands
