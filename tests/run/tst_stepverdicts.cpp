#include "base/messages.h"
#include "run/stepverdicts.h"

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
                outputSoFar + QStringLiteral("\n(timed out after %1 s)").arg(seconds), double(seconds), {}};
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
    static void compareVerdict(const Verdict &verdict)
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

    // adb's answers when it cannot reach the screen or its own server, each with the line
    // the operator is shown (texts of adb's transport.cpp and adb_client.cpp, old and new).
    struct TransportError
    {
        QString output;
        QString line;
    };
    static QList<TransportError> transportErrors()
    {
        QList<TransportError> errors;
        for (const char *line : {
                 "error: device offline",
                 "adb: device offline",
                 "adb.exe: device offline",
                 "error: device 'R58M40ABCDE' not found",
                 "adb: device 'R58M40ABCDE' not found",
                 "adb: device '192.168.1.50:41567' not found",
                 "error: device not found",
                 "error: no devices/emulators found",
                 "adb: no devices/emulators found",
                 "error: no devices found",
                 "error: no emulators found",
                 "error: device still connecting",
                 "adb: device still authorizing",
                 "error: closed",
                 "error: protocol fault (couldn't read status): Connection reset by peer",
                 "error: protocol fault (status 00 00 00 00?!)",
                 "error: cannot connect to daemon at tcp:5037: Connection refused",
                 "adb: failed to check server version: cannot connect to daemon",
                 "adb: error: failed to get feature set: no devices/emulators found",
                 "adb: error: failed to get feature set: device offline",
                 "error: no device with transport id '7'",
                 "error: more than one device/emulator",
                 "adb: connect error for write: closed",
             }) {
            errors << TransportError{QString::fromLatin1(line) + QLatin1Char('\n'), QString::fromLatin1(line)};
        }
        errors << TransportError{QStringLiteral("error: insufficient permissions for device: user in plugdev group; are "
                                                "your udev rules wrong?\nSee [http://developer.android.com/tools/"
                                                "device.html] for more information\n"),
                                 QStringLiteral("error: insufficient permissions for device: user in plugdev group; are "
                                                "your udev rules wrong?")};
        // A failed answer keeps adb's notices about its server: the screen's line comes after them.
        errors << TransportError{QStringLiteral("* daemon not running; starting now at tcp:5037\n* daemon started "
                                                "successfully\nadb: device 'R58M40ABCDE' not found\n"),
                                 QStringLiteral("adb: device 'R58M40ABCDE' not found")};
        errors << TransportError{QStringLiteral("* daemon not running; starting now at tcp:5037\nADB server didn't ACK\n"
                                                "Full server startup log: /tmp/adb.1000.log\nServer had pid: 4242\n"
                                                "--- adb starting (pid 4242) ---\n* failed to start daemon\n"
                                                "adb: failed to check server version: cannot connect to daemon\n"),
                                 QStringLiteral("adb: failed to check server version: cannot connect to daemon")};
        return errors;
    }
    // One row per transport error, with status 1 as adb exits, expecting `expected(line)`.
    template<typename Expected>
    static void addTransportRows(Expected expected, bool (*keep)(const QString &line) = nullptr)
    {
        for (const TransportError &error : transportErrors()) {
            if (!keep || keep(error.line))
                expected(QTest::addRow("transport: %s", qPrintable(error.output.simplified())), error);
        }
    }
    static CommandResult transportFailure(const TransportError &error) { return CommandResult::exited(1, error.output); }
    static QString stoppedAt(const TransportError &error) { return Messages::screenStoppedAnswering(error.line); }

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
        // Only adb's prefixed lines are its own: the screen may print these words.
        row("screen's own words", answered(0, QStringLiteral("closed\ndevice offline")), {});
        row("unauthorized after notices",
            answered(1, QStringLiteral("* daemon not running; starting now at tcp:5037\n* daemon started successfully\n"
                                       "adb: device unauthorized.\n") + unauthorizedTail),
            Messages::screenUnauthorized);
        addTransportRows([](QTestData &row, const TransportError &error) { row << transportFailure(error) << stoppedAt(error); });
    }
    void failedRead()
    {
        QFETCH(CommandResult, result);
        QFETCH(QString, problem);
        const std::optional<Verdict> failed = StepVerdicts::failedRead(result);
        QCOMPARE(failed ? failed->message : QString(), problem);
        QCOMPARE(failed.has_value(), !problem.isEmpty());
    }

    // Reads Android always answers: silence is a screen gone as well.
    void failedAnswer_data()
    {
        QTest::addColumn<CommandResult>("result");
        QTest::addColumn<QString>("problem"); // empty: the read answered
        QTest::newRow("answer") << answered(0, QStringLiteral("no owners")) << QString();
        QTest::newRow("null setting") << answered(0, QStringLiteral("null")) << QString();
        QTest::newRow("no answer") << answered(0, {}) << Messages::screenStoppedAnswering(QStringLiteral("no answer"));
        QTest::newRow("blank answer") << answered(0, QStringLiteral("\n \n"))
                                      << Messages::screenStoppedAnswering(QStringLiteral("no answer"));
        QTest::newRow("status without text") << answered(1, {})
                                             << Messages::screenStoppedAnswering(QStringLiteral("exit status 1"));
        QTest::newRow("time-out") << timedOut({}, 15) << Messages::screenStoppedAnswering(QStringLiteral("timed out after 15 s"));
        addTransportRows([](QTestData &row, const TransportError &error) { row << transportFailure(error) << stoppedAt(error); });
    }
    void failedAnswer()
    {
        QFETCH(CommandResult, result);
        QFETCH(QString, problem);
        const std::optional<Verdict> failed = StepVerdicts::failedAnswer(result);
        QCOMPARE(failed ? failed->message : QString(), problem);
        QCOMPARE(failed && failed->reason == Reason::screenStopped, !problem.isEmpty());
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
               Messages::nothingAnsweredAt(QStringLiteral("192.168.1.130:37099")));
        addRow("connection refused", answered(1, QStringLiteral("error: failed to connect to 192.168.1.130:37099: Connection refused")),
               StepState::failed, Messages::nothingAnsweredAt(QStringLiteral("192.168.1.130:37099")));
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
        // Every failed pairing is a protocol fault since late 2023 (rows above); a lost server is not the code's fault.
        addTransportRows(
            [](QTestData &row, const TransportError &error) {
                row << transportFailure(error) << stepStateName(StepState::failed) << stoppedAt(error);
            },
            [](const QString &line) { return !line.contains(QLatin1String("protocol fault")); });
    }
    // adb 34 and later give one line for a wrong code and for a pairing dialog that has gone: a
    // look at the address decides, and only a protocol fault needs one.
    void pairingAfterALook_data()
    {
        QTest::addColumn<CommandResult>("result");
        QTest::addColumn<bool>("needsALook");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<int>("reason");
        const CommandResult fault = answered(1, QStringLiteral("error: protocol fault (couldn't read status message): Success"));
        QTest::newRow("refused, something listens") << fault << true << true << int(Reason::wrongCode);
        QTest::newRow("refused, nothing listens") << fault << true << false << int(Reason::nothingAnswered);
        QTest::newRow("old adb's wrong code needs no look")
            << answered(0, QStringLiteral("Failed: Wrong password or connection was dropped.")) << false << false
            << int(Reason::wrongCode);
        QTest::newRow("paired") << answered(0, QStringLiteral("Successfully paired to 10.0.0.2:37001 [guid=adb-X]")) << false
                                << false << int(Reason::none);
    }
    void pairingAfterALook()
    {
        QFETCH(CommandResult, result);
        QFETCH(bool, needsALook);
        QFETCH(bool, listening);
        QFETCH(int, reason);
        QCOMPARE(StepVerdicts::pairingNeedsALook(result), needsALook);
        const Verdict verdict = StepVerdicts::pairing(result, QStringLiteral("10.0.0.2:37001"), listening);
        QCOMPARE(int(verdict.reason), reason);
        if (verdict.reason == Reason::nothingAnswered)
            QCOMPARE(verdict.message, Messages::nothingAnsweredAt(QStringLiteral("10.0.0.2:37001")));
    }

    void pairing() { compareVerdict(StepVerdicts::pairing(fetched(), QStringLiteral("192.168.1.130:37099"))); }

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
        addTransportRows([](QTestData &row, const TransportError &error) {
            row << transportFailure(error) << stepStateName(StepState::failed) << stoppedAt(error);
        });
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
               StepState::failed, Messages::installFailedWith(QStringLiteral("INSTALL_PARSE_FAILED_NOT_APK")));
        addRow("no certificates, bare code",
               answered(1, QStringLiteral("Performing Streamed Install\nadb: failed to install Tessary-2.3.1.apk: Failure "
                                          "[INSTALL_PARSE_FAILED_NO_CERTIFICATES]\n\n")),
               StepState::failed, QStringLiteral("Install failed (INSTALL_PARSE_FAILED_NO_CERTIFICATES). See the log for details."));
        // Before Android 7 the screen's pm status does not reach adb's: 0 on failure.
        addRow("failure with status 0 (Android 6)",
               answered(0, QStringLiteral("Performing Push Install\n\tpkg: /data/local/tmp/Tessary-2.3.1.apk\n"
                                          "Failure [INSTALL_FAILED_TEST_ONLY]")),
               StepState::failed, Messages::installFailedWith(QStringLiteral("INSTALL_FAILED_TEST_ONLY")));
        addRow("failure with a detail holding brackets",
               answered(1, QStringLiteral("adb: failed to install Tessary-2.3.1.apk: Failure [INSTALL_FAILED_TEST_ONLY: "
                                          "installPackageLI [flags 0x4]]\r\n")),
               StepState::failed, Messages::installFailedWith(QStringLiteral("INSTALL_FAILED_TEST_ONLY")));
        // Nothing that can be trusted as a code: the general message.
        for (const char *odd : {"Failure [INSTALL_FAILED_TEST_ONLY", "Failure [INSTALL_FAILED_TEST_ONLY: installPackageLI\n]",
                                "Failure []", "Failure [ INSTALL_FAILED_TEST_ONLY]", "Failure [install failed]",
                                "Failure [INSTALL FAILED]", "Failure (INSTALL_FAILED_TEST_ONLY)"}) {
            QTest::addRow("odd failure line: %s", qPrintable(QString::fromLatin1(odd).replace(u'\n', QStringLiteral("\\n"))))
                << answered(1, QStringLiteral("adb: failed to install Tessary-2.3.1.apk: ") + QLatin1String(odd))
                << stepStateName(StepState::failed) << Messages::installFailed();
        }
        addRow("code too long to be one",
               answered(1, QStringLiteral("Failure [INSTALL_FAILED_") + QString(100, QLatin1Char('X')) + QStringLiteral("]")),
               StepState::failed, Messages::installFailed());
        // A full screen, in each form Android and adb report it.
        addRow("storage full", answered(1, QStringLiteral("Performing Streamed Install\nadb: failed to install "
                                                          "Tessary-2.3.1.apk: Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE]\n\n")),
               StepState::failed, Messages::storageFull());
        addRow("storage full, with a detail",
               answered(1, QStringLiteral("adb: failed to install Tessary-2.3.1.apk: Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE: "
                                          "Failed to override installation location]")),
               StepState::failed, Messages::storageFull());
        addRow("storage full, status 0 (Android 6)",
               answered(0, QStringLiteral("Performing Push Install\nTessary-2.3.1.apk: 1 file pushed, 0 skipped. 4.8 MB/s "
                                          "(33011501 bytes in 6.544s)\n\tpkg: /data/local/tmp/Tessary-2.3.1.apk\n"
                                          "Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE]")),
               StepState::failed, Messages::storageFull());
        addRow("storage full, installer session refused",
               answered(1, QStringLiteral("Performing Streamed Install\nadb: failed to install Tessary-2.3.1.apk: \n"
                                          "Exception occurred while executing 'install':\nandroid.os.ParcelableException: "
                                          "java.io.IOException: Requested internal only, but not enough space\n"
                                          "\tat android.util.ExceptionUtils.wrap(ExceptionUtils.java:34)\n")),
               StepState::failed, Messages::storageFull());
        addRow("storage full, push",
               answered(1, QStringLiteral("Performing Push Install\nadb: error: failed to copy 'Tessary-2.3.1.apk' to "
                                          "'/data/local/tmp/Tessary-2.3.1.apk': remote No space left on device\n")),
               StepState::failed, Messages::storageFull());
        addRow("file gone", answered(1, QStringLiteral("Performing Streamed Install\nadb: failed to stat Tessary-2.3.1.apk: No "
                                                       "such file or directory")),
               StepState::failed, Messages::installFailed());
        addRow("device offline", answered(1, QStringLiteral("adb: device offline")), StepState::failed,
               Messages::screenStoppedAnswering(QStringLiteral("adb: device offline")));
        // adb 29 printed its banner before asking for the screen.
        addRow("device gone, adb 29",
               answered(1, QStringLiteral("Performing Push Install\nerror: device 'R58M40ABCDE' not found\n"
                                          "adb: need APK file on command line")),
               StepState::failed, Messages::screenStoppedAnswering(QStringLiteral("error: device 'R58M40ABCDE' not found")));
        addRow("unauthorized", answered(1, QStringLiteral("adb: device unauthorized.\nThis adb server's $ADB_VENDOR_KEYS is "
                                                          "not set\nTry 'adb kill-server' if that seems wrong.\nOtherwise "
                                                          "check for a confirmation dialog on your device.")),
               StepState::failed, Messages::screenUnauthorized());
        addTransportRows([](QTestData &row, const TransportError &error) {
            row << transportFailure(error) << stepStateName(StepState::failed) << stoppedAt(error);
        });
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
        addRow("time-out", timedOut({}, 60), StepState::failed,
               Messages::screenStoppedAnswering(QStringLiteral("timed out after 60 s")));
        // Android answers set-device-owner either way: silence is no refusal and no success.
        addRow("no answer", answered(0, {}), StepState::failed, Messages::screenStoppedAnswering(QStringLiteral("no answer")));
        addRow("status without text", answered(255, {}), StepState::failed,
               Messages::screenStoppedAnswering(QStringLiteral("exit status 255")));
        addRow("adb error with status 0", answered(0, QStringLiteral("error: closed")), StepState::failed,
               Messages::screenStoppedAnswering(QStringLiteral("error: closed")));
        addTransportRows([](QTestData &row, const TransportError &error) {
            row << transportFailure(error) << stepStateName(StepState::failed) << stoppedAt(error);
        });
    }
    void makingOwner() { compareVerdict(StepVerdicts::makingOwner(fetched())); }

    // Only the refusal every screen without a Tessary admin gives is called expected.
    void adminRemoval_data()
    {
        QTest::addColumn<CommandResult>("result");
        QTest::addColumn<bool>("expected");
        const QString refusal = QStringLiteral("java.lang.SecurityException: Attempt to remove non-test admin "
                                               "ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver} 0\n");
        QTest::newRow("refused, Android 12+")
            << answered(255, QStringLiteral("\nException occurred while executing 'remove-active-admin':\n") + refusal
                                 + QStringLiteral("\tat com.android.server.devicepolicy.DevicePolicyManagerService."
                                                  "forceRemoveActiveAdmin(DevicePolicyManagerService.java:4522)\n"))
            << true;
        QTest::newRow("refused, Android 7-11") << answered(1, refusal + QStringLiteral("\tat android.os.Parcel.readException"
                                                                                    "(Parcel.java:2013)\n"))
                                               << true;
        QTest::newRow("removed (a test build)")
            << answered(0, QStringLiteral("Success: Admin removed ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver}\n"))
            << false;
        QTest::newRow("not allowed to the shell")
            << answered(255, QStringLiteral("\nException occurred while executing 'remove-active-admin':\n"
                                            "java.lang.SecurityException: Caller must be shell or hold "
                                            "MANAGE_PROFILE_AND_DEVICE_OWNERS to call forceRemoveActiveAdmin\n"))
            << false;
        QTest::newRow("screen gone") << answered(1, QStringLiteral("adb: device offline\n")) << false;
        QTest::newRow("time-out after the refusal") << timedOut(refusal, 15) << false;
        QTest::newRow("no answer") << answered(0, {}) << false;
    }
    void adminRemoval()
    {
        QFETCH(CommandResult, result);
        QFETCH(bool, expected);
        QCOMPARE(StepVerdicts::adminRemovalRefusedAsExpected(result), expected);
    }

    void settingWritten_data()
    {
        addVerdictColumns();
        const QString refused = Messages::playProtectFailed;
        addRow("silent success", answered(0, {}), StepState::done);
        addRow("bad arguments", answered(255, QStringLiteral("Bad arguments")), StepState::failed, refused);
        addRow("invalid namespace", answered(255, QStringLiteral("Invalid namespace 'global'")), StepState::failed, refused);
        // Before Android 7 a refused write still exits 0: the exception tells.
        addRow("exception with status 0", answered(0, QStringLiteral("Exception occurred while executing 'put':\n"
                                                                     "java.lang.SecurityException: Permission denial: writing "
                                                                     "to settings requires:android.permission."
                                                                     "WRITE_SECURE_SETTINGS")),
               StepState::failed, refused);
        addRow("adb error with status 0", answered(0, QStringLiteral("error: closed")), StepState::failed,
               Messages::screenStoppedAnswering(QStringLiteral("error: closed")));
        addRow("time-out", timedOut({}, 15), StepState::failed,
               Messages::screenStoppedAnswering(QStringLiteral("timed out after 15 s")));
        addTransportRows([](QTestData &row, const TransportError &error) {
            row << transportFailure(error) << stepStateName(StepState::failed) << stoppedAt(error);
        });
    }
    void settingWritten() { compareVerdict(StepVerdicts::settingWritten(fetched())); }

    // `settings get global KEY` after the write: the value read decides.
    void settingReadBack_data()
    {
        addVerdictColumns();
        QTest::addColumn<QString>("written");
        const QString refused = Messages::playProtectFailed;
        QTest::newRow("took") << answered(0, QStringLiteral("0")) << stepStateName(StepState::done) << QString()
                              << QStringLiteral("0");
        QTest::newRow("took, negative") << answered(0, QStringLiteral("-1")) << stepStateName(StepState::done) << QString()
                                        << QStringLiteral("-1");
        QTest::newRow("never written") << answered(0, QStringLiteral("null")) << stepStateName(StepState::failed) << refused
                                       << QStringLiteral("0");
        QTest::newRow("kept its old value") << answered(0, QStringLiteral("1")) << stepStateName(StepState::failed) << refused
                                            << QStringLiteral("0");
        QTest::newRow("no answer") << answered(0, {}) << stepStateName(StepState::failed)
                                   << Messages::screenStoppedAnswering(QStringLiteral("no answer")) << QStringLiteral("0");
        QTest::newRow("read refused") << answered(255, QStringLiteral("Invalid namespace 'global'"))
                                      << stepStateName(StepState::failed)
                                      << Messages::screenStoppedAnswering(QStringLiteral("Invalid namespace 'global'"))
                                      << QStringLiteral("0");
        QTest::newRow("time-out") << timedOut({}, 15) << stepStateName(StepState::failed)
                                  << Messages::screenStoppedAnswering(QStringLiteral("timed out after 15 s")) << QStringLiteral("0");
        addTransportRows([](QTestData &row, const TransportError &error) {
            row << transportFailure(error) << stepStateName(StepState::failed) << stoppedAt(error) << QStringLiteral("0");
        });
    }
    void settingReadBack()
    {
        QFETCH(QString, written);
        compareVerdict(StepVerdicts::settingReadBack(fetched(), written));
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
        // Tessary is installed and verified by now: a screen gone before the app started is
        // still set up, so it only warns.
        addTransportRows([](QTestData &row, const TransportError &error) {
            row << transportFailure(error) << stepStateName(StepState::warning) << Messages::startFailed();
        });
    }
    void starting()
    {
        const Verdict verdict = StepVerdicts::starting(fetched());
        compareVerdict(verdict);
        if (QByteArray(QTest::currentDataTag()).startsWith("transport: "))
            QCOMPARE(verdict.reason, Reason::screenStopped);
    }
};

QTEST_GUILESS_MAIN(TestStepVerdicts)
#include "tst_stepverdicts.moc"
