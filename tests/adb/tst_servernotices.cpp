#include "adb/adbcommands.h"
#include "adb/adbrunner.h"
#include "adb/cleanoutput.h"
#include "adb/listingparsers.h"
#include "adb/servernotices.h"
#include "run/ownerchecks.h"
#include "run/stepverdicts.h"

#include <QTest>

#include <functional>

namespace {

// What adb prints on stderr when another program had killed its server; merged with the
// answer because the runner reads both streams as one.
const QString daemonStarted = QStringLiteral(
    "* daemon not running; starting now at tcp:5037\n"
    "* daemon started successfully\n");
const QString versionReplaced = QStringLiteral(
    "adb server version (40) doesn't match this client (41); killing...\n"
    "* daemon started successfully\n");
const QString olderWording = QStringLiteral(
    "* daemon not running. starting it now at tcp:5037 *\n"
    "* daemon started successfully *\n");

// The answer as the channel hands it on: cleaned like every run's output.
QString cleaned(const QString &raw) { return Adb::cleanOutput(raw.toUtf8()); }

CommandResult answered(int status, const QString &output) { return CommandResult::exited(status, output); }

QString verdictText(const Verdict &verdict)
{
    return QStringLiteral("%1|%2").arg(stepStateName(verdict.state), verdict.message);
}

QString ownersText(const OwnerState &owners)
{
    return QStringLiteral("%1|%2").arg(owners.alreadyOwner).arg(owners.otherOwners.join(u','));
}

// Every reader of an adb answer, as a text that shows all it concluded.
using Reader = std::function<QString(int status, const QString &output)>;

const QMap<QString, Reader> &readers()
{
    static const QMap<QString, Reader> all = {
        {QStringLiteral("getprop"),
         [](int status, const QString &output) {
             return output + QLatin1Char('|') + [&] { const auto failed = StepVerdicts::failedRead(answered(status, output)); return failed ? failed->message : QString(); }();
         }},
        {QStringLiteral("dpm list-owners"),
         [](int, const QString &output) {
             return QStringLiteral("%1|").arg(OwnerChecks::listOwnersUnsupported(output))
                    + ownersText(OwnerChecks::fromListOwners(output, AdbCommands::packageName));
         }},
        {QStringLiteral("dumpsys device_policy"),
         [](int, const QString &output) {
             return ownersText(OwnerChecks::fromDevicePolicyDump(output, AdbCommands::packageName));
         }},
        {QStringLiteral("dumpsys account"),
         [](int, const QString &output) { return QString::number(OwnerChecks::countAccounts(output)); }},
        {QStringLiteral("pm list users"),
         [](int, const QString &output) { return QString::number(OwnerChecks::countUsers(output)); }},
        {QStringLiteral("install"),
         [](int status, const QString &output) { return verdictText(StepVerdicts::installing(answered(status, output))); }},
        {QStringLiteral("set-device-owner"),
         [](int status, const QString &output) { return verdictText(StepVerdicts::makingOwner(answered(status, output))); }},
        {QStringLiteral("settings put"),
         [](int status, const QString &output) {
             return QString::number(!StepVerdicts::settingWritten(answered(status, output)).failed());
         }},
        {QStringLiteral("monkey"),
         [](int status, const QString &output) { return verdictText(StepVerdicts::starting(answered(status, output))); }},
        {QStringLiteral("devices -l"),
         [](int, const QString &output) {
             QStringList devices;
             for (const ConnectedDevice &device : ConnectedDevice::parse(output))
                 devices << device.serial + QLatin1Char('/') + device.model.value_or(QStringLiteral("-"));
             return devices.join(u',');
         }},
        {QStringLiteral("mdns services"),
         [](int, const QString &output) {
             QStringList services;
             for (const MdnsService &service : MdnsService::parse(output))
                 services << QStringLiteral("%1 %2 %3:%4").arg(service.instance).arg(int(service.kind)).arg(service.host).arg(service.port);
             return services.join(u',');
         }},
    };
    return all;
}

} // namespace

class TestServerNotices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Real answers with adb's server notices in front: the cleaned text is the answer again,
    // so every reader concludes what it concludes without them.
    void readersSeeOnlyTheAnswer_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");

        struct Answer
        {
            const char *name;
            const char *reader;
            int status;
            QString text;
        };
        const QList<Answer> answers = {
            {"model", "getprop", 0, QStringLiteral("Panel A10\n")},
            {"release", "getprop", 0, QStringLiteral("14\n")},
            {"serial number", "getprop", 0, QStringLiteral("R58M123ABCD\n")},
            {"owners: Tessary", "dpm list-owners", 0,
             QStringLiteral("1 owner:\nUser  0: admin=com.tessary.app/.AdminReceiver,DeviceOwner,Affiliated\n")},
            {"owners: another", "dpm list-owners", 0,
             QStringLiteral("1 owner:\nUser  0: admin=com.vendor.mdm/.AdminReceiver,DeviceOwner,Affiliated\n")},
            {"owners: none", "dpm list-owners", 0, QStringLiteral("no owners\n")},
            {"owners: Android 11 usage", "dpm list-owners", 0,
             QStringLiteral("usage: dpm [subcommand] [options]\n"
                            "usage: dpm set-device-owner [ --user <USER_ID> | current *EXPERIMENTAL* ] [ --name <NAME> ] <COMPONENT>\n"
                            "\n\nError: unknown command 'list-owners'\n")},
            {"policy dump: owned", "dumpsys device_policy", 0,
             QStringLiteral("Current Device Policy Manager state:\n"
                            "  Device Owner: \n"
                            "    admin=ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver}\n"
                            "    name=\n    package=com.tessary.app\n    User ID: 0\n\n"
                            "  Enabled Device Admins (User 0, provisioningState: 3):\n"
                            "    com.tessary.app/.AdminReceiver:\n")},
            {"policy dump: no owner", "dumpsys device_policy", 0,
             QStringLiteral("Current Device Policy Manager state:\n\n"
                            "  Enabled Device Admins (User 0, provisioningState: 0):\n")},
            {"one account", "dumpsys account", 0,
             QStringLiteral("User UserInfo{0:Owner:c13}:\n  Accounts: 1\n"
                            "    Account {name=kiosk.ops@example.com, type=com.google}\n\n  Active Sessions: 0\n")},
            {"no account", "dumpsys account", 0,
             QStringLiteral("User UserInfo{0:Owner:c13}:\n  Accounts: 0\n\n  Active Sessions: 0\n")},
            {"one user", "pm list users", 0, QStringLiteral("Users:\n\tUserInfo{0:Owner:c13} running\n")},
            {"work profile and Secure Folder", "pm list users", 0,
             QStringLiteral("Users:\n\tUserInfo{0:Owner:4c13} running\n\tUserInfo{12:Work profile:1030} running\n"
                            "\tUserInfo{150:Secure Folder:10061030} running\n")},
            {"installed", "install", 0, QStringLiteral("Performing Streamed Install\nSuccess\n")},
            {"install: downgrade", "install", 1,
             QStringLiteral("Performing Streamed Install\nadb: failed to install app.apk: "
                            "Failure [INSTALL_FAILED_VERSION_DOWNGRADE]\n\n")},
            {"install: other key", "install", 1,
             QStringLiteral("Performing Streamed Install\nadb: failed to install app.apk: Failure "
                            "[INSTALL_FAILED_UPDATE_INCOMPATIBLE: Existing package com.tessary.app signatures do not "
                            "match newer version; ignoring!]\n\n")},
            {"owner set", "set-device-owner", 0,
             QStringLiteral("Success: Device owner set to package com.tessary.app/.AdminReceiver\n"
                            "Active admin set to component com.tessary.app/.AdminReceiver\n")},
            {"owner refused: accounts", "set-device-owner", 255,
             QStringLiteral("\nException occurred while executing 'set-device-owner':\n"
                            "java.lang.IllegalStateException: Not allowed to set the device owner because there are "
                            "already some accounts on the device.\n")},
            {"setting written", "settings put", 0, QString()},
            {"setting refused", "settings put", 255, QStringLiteral("Bad arguments\n")},
            {"app started", "monkey", 0,
             QStringLiteral("  bash arg: -p\n  bash arg: com.tessary.app\nEvents injected: 1\n"
                            "## Network stats: elapsed time=35ms (0ms mobile, 0ms wifi, 35ms not connected)\n")},
            {"no launcher activity", "monkey", 252, QStringLiteral("** No activities found to run, monkey aborted.\n")},
            {"devices", "devices -l", 0,
             QStringLiteral("List of devices attached\n"
                            "0123456789ABCDEF       device usb:1-1 product:oriole model:Pixel_6 device:oriole transport_id:1\n"
                            "192.168.1.42:5555      device product:a52qnsxx model:SM_A525F device:a52q transport_id:3\n"
                            "R58M40ABCDE            unauthorized usb:1-4 transport_id:5\n\n")},
            {"mdns services", "mdns services", 0,
             QStringLiteral("List of discovered mdns services\n"
                            "adb-14141FDF600081-QXjCrW\t_adb-tls-pairing._tcp\t192.168.86.38:33861\n"
                            "adb-14141FDF600081-TnSdi9\t_adb-tls-connect._tcp\t192.168.86.38:33015\n\n")},
        };
        const QList<std::pair<const char *, QString>> notices = {
            {"daemon started", daemonStarted}, {"other version replaced", versionReplaced}, {"older wording", olderWording}};
        for (const Answer &answer : answers) {
            for (const auto &[noticeName, notice] : notices)
                QTest::addRow("%s, %s", answer.name, noticeName)
                    << QString::fromLatin1(answer.reader) << answer.status << notice + answer.text;
        }
        // The two streams merge in any order: the notices can also land inside or after the answer.
        QTest::newRow("devices, notices after the header")
            << QStringLiteral("devices -l") << 0
            << QStringLiteral("List of devices attached\n") + daemonStarted
                   + QStringLiteral("0123456789ABCDEF       device usb:1-1 product:oriole model:Pixel_6 transport_id:1\n\n");
        QTest::newRow("install, notices after the banner")
            << QStringLiteral("install") << 0 << QStringLiteral("Performing Streamed Install\n") + daemonStarted + QStringLiteral("Success\n");
        QTest::newRow("model, Windows line ends")
            << QStringLiteral("getprop") << 0
            << QStringLiteral("* daemon not running; starting now at tcp:5037\r\n* daemon started successfully\r\nPanel A10\r\n");
    }
    void readersSeeOnlyTheAnswer()
    {
        QFETCH(QString, reader);
        QFETCH(int, status);
        QFETCH(QString, answer);
        QStringList withoutNotices;
        for (const QString &line : answer.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String("* ")) && !line.startsWith(QLatin1String("adb server version")))
                withoutNotices << line;
        }
        const QString expected = cleaned(withoutNotices.join(QLatin1Char('\n')));
        const QString result = AdbText::withoutServerNotices(cleaned(answer));
        QCOMPARE(result.trimmed(), expected);
        const Reader &read = readers()[reader];
        QCOMPARE(read(status, result), read(status, expected));
    }

    // Each notice adb prints about its server, alone before a screen's answer.
    void noticesGo_data()
    {
        QTest::addColumn<QString>("notice");
        const QStringList notices = {
            QStringLiteral("* daemon not running; starting now at tcp:5037"),
            QStringLiteral("* daemon not running; starting now at tcp:localhost:5038"),
            QStringLiteral("* daemon started successfully"),
            QStringLiteral("* daemon still not running"),
            QStringLiteral("* failed to start daemon"),
            QStringLiteral("* cannot start server on remote host"),
            QStringLiteral("adb server version (40) doesn't match this client (41); killing..."),
            QStringLiteral("adb server version (41) doesn't match this client (39); killing..."),
            QStringLiteral("ADB server didn't ACK"),
            QStringLiteral("Full server startup log: /tmp/adb.1000.log"),
            QStringLiteral("Server had pid: 12345"),
            QStringLiteral("could not read ok from ADB Server, errno = 4"),
            QStringLiteral("cannot connect to daemon at tcp:5037: Connection refused"),
            QStringLiteral("error: cannot connect to daemon at tcp:5037: Connection refused"),
            QStringLiteral("error: cannot connect to daemon"),
            QStringLiteral("adb: failed to check server version: cannot connect to daemon"),
            // Before 2017 and from older copies of adb bundled with other tools.
            QStringLiteral("* daemon not running. starting it now on port 5037 *"),
            QStringLiteral("* daemon not running. starting it now at tcp:5037 *"),
            QStringLiteral("* daemon started successfully *"),
            QStringLiteral("* failed to start daemon *"),
            QStringLiteral("adb server is out of date.  killing..."),
            QStringLiteral("cannot bind 'tcp:5037': Address already in use"),
        };
        for (const QString &notice : notices)
            QTest::newRow(qPrintable(notice)) << notice;
    }
    void noticesGo()
    {
        QFETCH(QString, notice);
        QCOMPARE(AdbText::withoutServerNotices(notice + QStringLiteral("\nPanel A10")), QStringLiteral("Panel A10"));
        QCOMPARE(AdbText::withoutServerNotices(QStringLiteral("Panel A10\n") + notice), QStringLiteral("Panel A10"));
        QCOMPARE(AdbText::withoutServerNotices(notice), QString());
    }

    // A server that would not start: adb copies the server's log between its own lines.
    void failedStartWithTheServerLog()
    {
        const QString output = QStringLiteral(
            "* daemon not running; starting now at tcp:5037\n"
            "ADB server didn't ACK\n"
            "Full server startup log: /tmp/adb.1000.log\n"
            "Server had pid: 12345\n"
            "--- adb starting (pid 12345) ---\n"
            "adb I 12-17 11:00:00 12345 12345 main.cpp:63] Android Debug Bridge version 1.0.41\n"
            "adb F 12-17 11:00:00 12345 12345 main.cpp:164] could not install *smartsocket* listener: Address already in use\n"
            "* failed to start daemon\n"
            "adb: failed to check server version: cannot connect to daemon");
        QCOMPARE(AdbText::withoutServerNotices(output), QString());
    }

    // A screen's own lines that only resemble adb's notices stay, as does everything around a notice.
    void screenLinesStay_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("words inside a line") << QStringLiteral("Kiosk * daemon started successfully");
        QTest::newRow("words after a line") << QStringLiteral("* daemon started successfully, said the kiosk");
        QTest::newRow("indented") << QStringLiteral("  * daemon started successfully");
        QTest::newRow("without the star") << QStringLiteral("daemon not running; starting now at tcp:5037");
        QTest::newRow("other connection") << QStringLiteral("cannot connect to daemon process of the kiosk");
        QTest::newRow("pid not a number") << QStringLiteral("Server had pid: unknown");
        QTest::newRow("log header without adb's closing line")
            << QStringLiteral("--- adb starting (pid 1) ---\nPanel A10\n* daemon started successfully!");
        QTest::newRow("empty lines and tabs")
            << QStringLiteral("Users:\n\tUserInfo{0:Owner:c13} running\n\n  Accounts: 0\n");
        QTest::newRow("carriage returns of a pty") << QStringLiteral("Panel A10\r\r\n14\r\n");
    }
    void screenLinesStay()
    {
        QFETCH(QString, output);
        QCOMPARE(AdbText::withoutServerNotices(output), output);
    }
};

QTEST_GUILESS_MAIN(TestServerNotices)
#include "tst_servernotices.moc"
