#include "setup/messages.h"
#include "setup/stepverdicts.h"

#include <QTest>

Q_DECLARE_METATYPE(CommandResult)

// Each step's reading of adb's answer, on outputs copied from real adb and Android: the
// status and the text together decide, and every failure names what the operator can do.
class TestStepVerdicts : public QObject
{
    Q_OBJECT

    // What Adb::run hands back for each way a command can end.
    static CommandResult answered(int status, const QString &output) { return CommandResult::exited(status, output); }
    static CommandResult timedOut(const QString &outputSoFar, int seconds)
    {
        return {CommandResult::Ending::timedOut, -1,
                outputSoFar + QStringLiteral("\n(timed out after %1 s)").arg(seconds), double(seconds)};
    }
    static CommandResult notStarted(const QString &why) { return CommandResult::notStarted(why); }

    static void addVerdictColumns()
    {
        QTest::addColumn<CommandResult>("result");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
    }
    static void addRow(const char *name, const CommandResult &result, StepState state, const QString &message = {})
    {
        QTest::newRow(name) << result << stepStateName(state) << message;
    }
    static void compareVerdict(const StepVerdicts::Verdict &verdict)
    {
        QFETCH(QString, state);
        QFETCH(QString, message);
        QCOMPARE(stepStateName(verdict.state), state);
        QCOMPARE(verdict.message, message);
        QCOMPARE(verdict.failed(), state == stepStateName(StepState::failed));
    }
    static CommandResult fetched()
    {
        QFETCH(CommandResult, result);
        return result;
    }

private Q_SLOTS:
    void failedRead_data()
    {
        QTest::addColumn<CommandResult>("result");
        QTest::addColumn<QString>("problem"); // empty: the read answered

        const QString unauthorizedTail = QStringLiteral(
            "This adb server's $ADB_VENDOR_KEYS is not set\nTry 'adb kill-server' if that seems wrong.\n"
            "Otherwise check for a confirmation dialog on your device.");
        const auto row = [](const char *name, const CommandResult &result, const QString &problem) {
            QTest::newRow(name) << result << problem;
        };

        row("answer", answered(0, QStringLiteral("Panel A10")), {});
        row("empty answer", answered(0, {}), {});
        row("owner listing", answered(0, QStringLiteral("1 owner:\nUser  0: admin=com.tessary.app/.AdminReceiver,DeviceOwner")),
            {});
        // Android 7-11 dpm prints its usage and exits 0: the caller reads the text, not us.
        row("usage with status 0", answered(0, QStringLiteral("usage: dpm [subcommand] [options]\n\nError: unknown command 'list-owners'")),
            {});
        row("shell command missing", answered(127, QStringLiteral("/system/bin/sh: pm: inaccessible or not found")),
            Messages::screenStoppedAnswering(QStringLiteral("/system/bin/sh: pm: inaccessible or not found")));
        row("non-zero without text", answered(255, {}), Messages::screenStoppedAnswering(QStringLiteral("exit status 255")));
        row("java exception", answered(255, QStringLiteral("Exception occurred while executing 'list-owners':\n"
                                                           "java.lang.SecurityException: Permission denial")),
            Messages::screenStoppedAnswering(QStringLiteral("Exception occurred while executing 'list-owners':")));
        row("launch failure", notStarted(QStringLiteral("Could not start adb: execve: Permission denied")),
            Messages::screenStoppedAnswering(QStringLiteral("Could not start adb: execve: Permission denied")));
        row("time-out without output", timedOut({}, 30), Messages::screenStoppedAnswering(QStringLiteral("timed out after 30 s")));
        // What the screen printed before it went silent is no reason: the time-out is.
        row("time-out after some output", timedOut(QStringLiteral("Current Device Policy Manager state:\n  Device Owner:"), 30),
            Messages::screenStoppedAnswering(QStringLiteral("timed out after 30 s")));
        row("time-out with output cut", timedOut(QStringLiteral("Users:\n[output cut: 12 more bytes]"), 10),
            Messages::screenStoppedAnswering(QStringLiteral("timed out after 10 s")));
        row("device offline (adb 29)", answered(1, QStringLiteral("error: device offline")),
            Messages::screenStoppedAnswering(QStringLiteral("error: device offline")));
        row("device offline (adb 30+)", answered(1, QStringLiteral("adb: device offline")),
            Messages::screenStoppedAnswering(QStringLiteral("adb: device offline")));
        row("device gone", answered(1, QStringLiteral("adb: device 'R58M40ABCDE' not found")),
            Messages::screenStoppedAnswering(QStringLiteral("adb: device 'R58M40ABCDE' not found")));
        row("no devices", answered(1, QStringLiteral("error: no devices/emulators found")),
            Messages::screenStoppedAnswering(QStringLiteral("error: no devices/emulators found")));
        // adb's own error with status 0 still means the screen did not answer.
        row("adb error with status 0", answered(0, QStringLiteral("error: closed")),
            Messages::screenStoppedAnswering(QStringLiteral("error: closed")));
        // The unauthorized error is one string over four lines; `adb shell` prefixes it
        // "adb:" since 2020, the query commands and adb 29 "error:".
        row("unauthorized (adb 29)", answered(1, QStringLiteral("error: device unauthorized.\n") + unauthorizedTail),
            Messages::screenUnauthorized());
        row("unauthorized (adb 30+ shell)", answered(1, QStringLiteral("adb: device unauthorized.\n") + unauthorizedTail),
            Messages::screenUnauthorized());
        row("unauthorized (Windows)", answered(1, QStringLiteral("adb.exe: device unauthorized.\n") + unauthorizedTail),
            Messages::screenUnauthorized());
        row("still authorizing", answered(1, QStringLiteral("adb: device still authorizing")),
            Messages::screenStoppedAnswering(QStringLiteral("adb: device still authorizing")));
    }
    void failedRead()
    {
        QFETCH(CommandResult, result);
        QFETCH(QString, problem);
        const std::optional<StepVerdicts::Verdict> failed = StepVerdicts::failedRead(result);
        QCOMPARE(failed ? failed->message : QString(), problem);
        QCOMPARE(failed.has_value(), !problem.isEmpty());
    }

    void pairing_data()
    {
        addVerdictColumns();
        addRow("paired", answered(0, QStringLiteral("Successfully paired to 192.168.1.130:37099 [guid=adb-235XY0000ABC-AbCdEf]")),
               StepState::done);
        addRow("paired by instance name",
               answered(0, QStringLiteral("Successfully paired to adb-235XY0000ABC-AbCdEf [guid=adb-235XY0000ABC-AbCdEf]")),
               StepState::done);
        // adb up to 34 reports every failure on stdout with status 0.
        addRow("wrong code, old adb", answered(0, QStringLiteral("Failed: Wrong password or connection was dropped.")),
               StepState::failed, Messages::pairingFailed());
        addRow("unreachable, old adb", answered(0, QStringLiteral("Failed: Unable to start pairing client.")), StepState::failed,
               Messages::pairingFailed());
        // Since late 2023 every failure is this one line: note the "Success" at its end.
        addRow("wrong code, new adb",
               answered(1, QStringLiteral("error: protocol fault (couldn't read status message): Success")),
               StepState::failed, Messages::pairingFailed());
        addRow("wrong code, new adb on macOS",
               answered(1, QStringLiteral("error: protocol fault (couldn't read status message): Undefined error: 0")),
               StepState::failed, Messages::pairingFailed());
        addRow("no port", answered(0, QStringLiteral("Invalid port while parsing address [192.168.1.130]")), StepState::failed,
               Messages::pairingFailed());
        addRow("no code", answered(1, QStringLiteral("adb: No pairing code provided")), StepState::failed,
               Messages::pairingFailed());
        addRow("unknown command (adb 29)", answered(1, QStringLiteral("adb: unknown command pair")), StepState::failed,
               Messages::oldAdb());
        addRow("time-out", timedOut({}, 30), StepState::failed, Messages::pairingUnanswered());
        addRow("time-out after the prompt", timedOut(QStringLiteral("Enter pairing code:"), 30), StepState::failed,
               Messages::pairingUnanswered());
    }
    void pairing() { compareVerdict(StepVerdicts::pairing(fetched())); }

    void connecting_data()
    {
        addVerdictColumns();
        const QString address = QStringLiteral("192.168.1.42:5555");
        const QString failed = Messages::connectFailed(address);
        addRow("connected", answered(0, QStringLiteral("connected to 192.168.1.42:5555")), StepState::done);
        addRow("already connected", answered(0, QStringLiteral("already connected to 192.168.1.42:5555")), StepState::done);
        addRow("after the daemon started",
               answered(0, QStringLiteral("* daemon not running; starting now at tcp:5037\n* daemon started successfully\n"
                                          "connected to 192.168.1.42:5555")),
               StepState::done);
        // adb connect exits 0 whatever happened: only the text tells.
        addRow("no handshake", answered(0, QStringLiteral("failed to connect to 192.168.1.42:5555")), StepState::failed, failed);
        addRow("not authorized", answered(0, QStringLiteral("failed to authenticate to 192.168.1.42:5555")), StepState::failed,
               failed);
        addRow("refused", answered(0, QStringLiteral("failed to connect to '192.168.1.42:5555': Connection refused")),
               StepState::failed, failed);
        addRow("no route", answered(0, QStringLiteral("failed to connect to '192.168.1.42:5555': No route to host")),
               StepState::failed, failed);
        addRow("refused on Windows",
               answered(0, QStringLiteral("cannot connect to 192.168.1.42:5555: No connection could be made because the "
                                          "target machine actively refused it. (10061)")),
               StepState::failed, failed);
        addRow("usage", answered(1, QStringLiteral("adb: usage: adb connect HOST[:PORT]")), StepState::failed, failed);
        addRow("time-out", timedOut({}, 15), StepState::failed, failed);
        addRow("launch failure", notStarted(QStringLiteral("Could not start adb: execve: No such file")),
               StepState::failed, failed);
    }
    void connecting() { compareVerdict(StepVerdicts::connecting(fetched(), QStringLiteral("192.168.1.42:5555"))); }

    void installing_data()
    {
        addVerdictColumns();
        addRow("streamed", answered(0, QStringLiteral("Performing Streamed Install\nSuccess")), StepState::done);
        addRow("pushed (Android 6)",
               answered(0, QStringLiteral("Performing Push Install\nTessary-2.3.1.apk: 1 file pushed, 0 skipped. 4.8 MB/s "
                                          "(33011501 bytes in 6.544s)\n\tpkg: /data/local/tmp/Tessary-2.3.1.apk\nSuccess")),
               StepState::done);
        addRow("downgrade", answered(1, QStringLiteral("Performing Streamed Install\nadb: failed to install Tessary-2.3.1.apk: "
                                                       "Failure [INSTALL_FAILED_VERSION_DOWNGRADE: Downgrade detected: Update "
                                                       "version code 34 is older than current 35]")),
               StepState::warning, Messages::downgradeKept());
        addRow("downgrade, bare code", answered(1, QStringLiteral("adb: failed to install Tessary-2.3.1.apk: Failure "
                                                                  "[INSTALL_FAILED_VERSION_DOWNGRADE]")),
               StepState::warning, Messages::downgradeKept());
        addRow("other key", answered(1, QStringLiteral("adb: failed to install Tessary-2.3.1.apk: Failure "
                                                       "[INSTALL_FAILED_UPDATE_INCOMPATIBLE: Existing package com.tessary.app "
                                                       "signatures do not match newer version; ignoring!]")),
               StepState::failed, Messages::differentKey());
        addRow("other key, older wording",
               answered(1, QStringLiteral("adb: failed to install Tessary-2.3.1.apk: Failure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: "
                                          "Package com.tessary.app signatures do not match previously installed version; "
                                          "ignoring!]")),
               StepState::failed, Messages::differentKey());
        addRow("not an APK", answered(1, QStringLiteral("adb: failed to install Tessary-2.3.1.apk: Failure "
                                                        "[INSTALL_PARSE_FAILED_NOT_APK: Failed to parse "
                                                        "/data/app/vmdl1013252374.tmp/base.apk]")),
               StepState::failed, Messages::installFailed());
        // Before Android 7 the screen's pm status does not reach adb's: 0 on failure.
        addRow("failure with status 0 (Android 6)",
               answered(0, QStringLiteral("Performing Push Install\n\tpkg: /data/local/tmp/Tessary-2.3.1.apk\n"
                                          "Failure [INSTALL_FAILED_TEST_ONLY]")),
               StepState::failed, Messages::installFailed());
        addRow("file gone", answered(1, QStringLiteral("Performing Streamed Install\nadb: failed to stat Tessary-2.3.1.apk: No "
                                                       "such file or directory")),
               StepState::failed, Messages::installFailed());
        addRow("device offline", answered(1, QStringLiteral("adb: device offline")), StepState::failed, Messages::installFailed());
        addRow("success in other case", answered(0, QStringLiteral("Performing Streamed Install\nSUCCESS")), StepState::failed,
               Messages::installFailed());
        addRow("time-out after success", timedOut(QStringLiteral("Performing Streamed Install\nSuccess"), 600),
               StepState::failed, Messages::installFailed());
        addRow("time-out", timedOut(QStringLiteral("Performing Streamed Install"), 600), StepState::failed,
               Messages::installFailed());
    }
    void installing() { compareVerdict(StepVerdicts::installing(fetched())); }

    void makingOwner_data()
    {
        addVerdictColumns();
        const QString component = QStringLiteral("ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver}");
        const QString header = QStringLiteral("\nException occurred while executing 'set-device-owner':\n");
        addRow("Android 12+", answered(0, QStringLiteral("Success: Device owner set to package com.tessary.app/.AdminReceiver\n"
                                                         "Active admin set to component com.tessary.app/.AdminReceiver")),
               StepState::done);
        addRow("Android 11", answered(0, QStringLiteral("Success: Device owner set to package ") + component
                                             + QStringLiteral("\nActive admin set to component {com.tessary.app/"
                                                              "com.tessary.app.AdminReceiver}")),
               StepState::done);
        addRow("already an admin", answered(0, QStringLiteral("com.tessary.app/.AdminReceiver was already an admin for user 0. "
                                                              "No need to set it again.\nSuccess: Device owner set to package "
                                                              "com.tessary.app/.AdminReceiver")),
               StepState::done);
        addRow("accounts", answered(255, header + QStringLiteral("java.lang.IllegalStateException: Not allowed to set the device "
                                                                 "owner because there are already some accounts on the device.\n"
                                                                 "\tat com.android.server.devicepolicy.DevicePolicyManagerService."
                                                                 "enforceCanSetDeviceOwnerLocked(DevicePolicyManagerService.java:9021)")),
               StepState::failed, Messages::alreadySetUp());
        addRow("accounts, Android 7 wording", answered(1, QStringLiteral("java.lang.IllegalStateException: Not allowed to set the "
                                                                         "device owner because there are already some accounts "
                                                                         "on the device")),
               StepState::failed, Messages::alreadySetUp());
        addRow("already provisioned, Android 5",
               answered(1, QStringLiteral("java.lang.IllegalStateException: Trying to set device owner but device is already "
                                          "provisioned.")),
               StepState::failed, Messages::alreadySetUp());
        addRow("several users", answered(255, header + QStringLiteral("java.lang.IllegalStateException: Not allowed to set the "
                                                                      "device owner because there are already several users on "
                                                                      "the device.")),
               StepState::failed, Messages::androidRefused());
        // Android 12+ reports the real failure after a misleading "already an admin" line.
        addRow("receiver missing, Android 12+",
               answered(255, QStringLiteral("com.tessary.app/.AdminReceiver was already an admin for user 0. No need to set it "
                                            "again.\n")
                                 + header + QStringLiteral("java.lang.IllegalArgumentException: Not active admin: ") + component),
               StepState::failed, Messages::androidRefused());
        // Android 11 and older print the usage and the error with status 0.
        addRow("unknown admin, Android 11",
               answered(0, QStringLiteral("usage: dpm [subcommand] [options]\nusage: dpm set-device-owner [ --user <USER_ID> | "
                                          "current *EXPERIMENTAL* ] [ --name <NAME> ] <COMPONENT>\n\nError: Unknown admin: ")
                               + component),
               StepState::failed, Messages::androidRefused());
        addRow("missing permission (Xiaomi)",
               answered(255, header + QStringLiteral("java.lang.SecurityException: Neither user 2000 nor current process has "
                                                     "android.permission.MANAGE_DEVICE_ADMINS.")),
               StepState::failed, Messages::androidRefused());
        addRow("time-out", timedOut({}, 60), StepState::failed, Messages::androidRefused());
    }
    void makingOwner() { compareVerdict(StepVerdicts::makingOwner(fetched())); }

    void settingWritten_data()
    {
        QTest::addColumn<CommandResult>("result");
        QTest::addColumn<bool>("written");
        const auto row = [](const char *name, const CommandResult &result, bool written) {
            QTest::newRow(name) << result << written;
        };
        row("silent success", answered(0, {}), true);
        row("bad arguments", answered(255, QStringLiteral("Bad arguments")), false);
        row("invalid namespace", answered(255, QStringLiteral("Invalid namespace 'global'")), false);
        // Before Android 7 a refused write still exits 0: the exception tells.
        row("exception with status 0", answered(0, QStringLiteral("Exception occurred while executing 'put':\n"
                                                                  "java.lang.SecurityException: Permission denial: writing to "
                                                                  "settings requires:android.permission.WRITE_SECURE_SETTINGS")),
            false);
        row("adb error with status 0", answered(0, QStringLiteral("error: closed")), false);
        row("device offline", answered(1, QStringLiteral("adb: device offline")), false);
        row("time-out", timedOut({}, 15), false);
    }
    void settingWritten()
    {
        QFETCH(bool, written);
        QCOMPARE(StepVerdicts::settingWritten(fetched()), written);
    }

    void starting_data()
    {
        addVerdictColumns();
        addRow("started", answered(0, QStringLiteral("  bash arg: -p\n  bash arg: com.tessary.app\n  bash arg: -c\n"
                                                     "  bash arg: android.intent.category.LAUNCHER\n  bash arg: 1\n"
                                                     "args: [-p, com.tessary.app, -c, android.intent.category.LAUNCHER, 1]\n"
                                                     "Events injected: 1\n## Network stats: elapsed time=35ms (0ms mobile, 0ms "
                                                     "wifi, 35ms not connected)")),
               StepState::done);
        addRow("started, older monkey",
               answered(0, QStringLiteral("Events injected: 1\n## Network stats: elapsed time=35ms (0ms mobile, 0ms wifi, 35ms "
                                          "not connected)")),
               StepState::done);
        addRow("no launcher activity", answered(252, QStringLiteral("** No activities found to run, monkey aborted.")),
               StepState::warning, Messages::startFailed());
        addRow("no launcher activity, status 0 (Android 6)",
               answered(0, QStringLiteral("// Warning: no activities found for category android.intent.category.LAUNCHER\n"
                                          "** No activities found to run, monkey aborted.")),
               StepState::warning, Messages::startFailed());
        addRow("no monkey", answered(127, QStringLiteral("/system/bin/sh: monkey: inaccessible or not found")),
               StepState::warning, Messages::startFailed());
        addRow("adb error with status 0", answered(0, QStringLiteral("error: closed")), StepState::warning, Messages::startFailed());
        addRow("time-out", timedOut({}, 30), StepState::warning, Messages::startFailed());
    }
    void starting() { compareVerdict(StepVerdicts::starting(fetched())); }
};

QTEST_GUILESS_MAIN(TestStepVerdicts)
#include "tst_stepverdicts.moc"
