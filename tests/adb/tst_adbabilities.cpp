#include "adb/adbabilities.h"
#include "adb/adbcommands.h"
#include "adb/adbrunner.h"

#include "support/testenvironment.h"

#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>

namespace {

const QString debianVersion29 = QStringLiteral(
    "Android Debug Bridge version 1.0.41\nVersion 29.0.6-debian\n"
    "Installed as /usr/lib/android-sdk/platform-tools/adb");
const QString debianVersion34 = QStringLiteral(
    "Android Debug Bridge version 1.0.41\nVersion 34.0.5-debian\n"
    "Installed as /usr/lib/android-sdk/platform-tools/adb\nRunning on Linux 6.1.0-28-amd64 (x86_64)");
const QString daemonStart = QStringLiteral(
    "* daemon not running; starting now at tcp:5037\n* daemon started successfully");

QString platformTools(const char *version)
{
    return QStringLiteral("Android Debug Bridge version 1.0.41\nVersion %1\n"
                          "Installed as /opt/android-sdk/platform-tools/adb")
        .arg(QLatin1String(version));
}

} // namespace

// The answers of each kind of adb, as the runner hands them over (stdout and stderr merged,
// trimmed), and one run of the machine's own newer Debian adb when it has one.
class TestAdbAbilities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::isolate(); }

    void fromAnswers_data()
    {
        QTest::addColumn<QString>("versionOutput");
        QTest::addColumn<QString>("mdnsCheckOutput");
        QTest::addColumn<QString>("version"); // empty: none read
        QTest::addColumn<bool>("canPair");
        QTest::addColumn<bool>("canDiscover");

        QTest::newRow("Debian 12's adb 29: no pair, no mdns")
            << debianVersion29 << QStringLiteral("adb: unknown command mdns") << QStringLiteral("29.0.6")
            << false << false;
        // Built without mDNS: `mdns check` answers with an empty line.
        QTest::newRow("Debian's adb 34: pairs, finds nothing itself")
            << debianVersion34 << QString() << QStringLiteral("34.0.5") << true << false;
        QTest::newRow("Debian's adb 34 starting its server")
            << debianVersion34 << daemonStart << QStringLiteral("34.0.5") << true << false;
        QTest::newRow("platform-tools, Openscreen")
            << platformTools("35.0.2-12147458")
            << QStringLiteral("mdns daemon version [Openscreen discovery 0.0.0]") << QStringLiteral("35.0.2")
            << true << true;
        QTest::newRow("platform-tools, Openscreen, server started first")
            << platformTools("35.0.2-12147458")
            << daemonStart + QStringLiteral("\nmdns daemon version [Openscreen discovery 0.0.0]")
            << QStringLiteral("35.0.2") << true << true;
        QTest::newRow("platform-tools 37, libadbmdns")
            << platformTools("37.0.0-14910828") << QStringLiteral("mdns daemon version [adb discovery 0.0.0]")
            << QStringLiteral("37.0.0") << true << true;
        QTest::newRow("platform-tools, Bonjour with a daemon")
            << platformTools("31.0.3-7562133") << QStringLiteral("mdns daemon version [17010002]")
            << QStringLiteral("31.0.3") << true << true;
        QTest::newRow("platform-tools, Bonjour without a daemon")
            << platformTools("33.0.3-8952118") << QStringLiteral("ERROR: mdns daemon unavailable")
            << QStringLiteral("33.0.3") << true << false;
        QTest::newRow("platform-tools, ADB_MDNS=0")
            << platformTools("35.0.2-12147458") << QStringLiteral("ERROR: mdns discovery disabled")
            << QStringLiteral("35.0.2") << true << false;
        QTest::newRow("distribution build without mdns")
            << platformTools("31.0.3p1-android-tools")
            << QStringLiteral("error: unknown host service 'mdns:check'") << QStringLiteral("31.0.3")
            << true << false;
        QTest::newRow("platform-tools 30: Wi-Fi pairing not yet usable")
            << platformTools("30.0.5-6877874") << QStringLiteral("ERROR: mdns daemon unavailable")
            << QStringLiteral("30.0.5") << false << false;
        QTest::newRow("platform-tools 28, protocol 40")
            << QStringLiteral("Android Debug Bridge version 1.0.40\nVersion 28.0.0-4797878\nInstalled as /x/adb")
            << QStringLiteral("adb: usage: unknown command mdns") << QStringLiteral("28.0.0") << false << false;
        QTest::newRow("Windows line ends")
            << QString(debianVersion34).replace(QLatin1Char('\n'), QLatin1String("\r\n"))
            << QStringLiteral("mdns daemon version [Openscreen discovery 0.0.0]\r\n") << QStringLiteral("34.0.5")
            << true << true;

        // No platform-tools version to read.
        QTest::newRow("no Version line, protocol older than pairing")
            << QStringLiteral("Android Debug Bridge version 1.0.39\nRevision 3db08f2c6889-android")
            << QStringLiteral("adb: unknown command mdns") << QString() << false << false;
        QTest::newRow("placeholder version: a pairing attempt decides")
            << QStringLiteral("Android Debug Bridge version 1.0.41\nVersion y.y.y-x.x.x\nInstalled as adb driver")
            << QString() << QString() << true << false;
        QTest::newRow("no answer at all: a pairing attempt decides")
            << QString() << QString() << QString() << true << false;
        QTest::newRow("not adb's text")
            << QStringLiteral("Could not start adb: No such file or directory")
            << QStringLiteral("Could not start adb: No such file or directory") << QString() << true << false;
        QTest::newRow("mdns words inside a line are no answer")
            << debianVersion34 << QStringLiteral("adb: error: no mdns daemon version known") << QStringLiteral("34.0.5")
            << true << false;
    }
    void fromAnswers()
    {
        QFETCH(QString, versionOutput);
        QFETCH(QString, mdnsCheckOutput);
        QFETCH(QString, version);
        QFETCH(bool, canPair);
        QFETCH(bool, canDiscover);
        const AdbAbilities abilities = AdbAbilities::fromAnswers(versionOutput, mdnsCheckOutput);
        QCOMPARE(abilities.version ? abilities.version->toString() : QString(), version);
        QCOMPARE(abilities.canPair, canPair);
        QCOMPARE(abilities.canDiscover, canDiscover);
    }

    // The newer adb that Debian installs (bookworm-backports, Debian 13), when this machine
    // has it: its real answers must read as "pairs, does not discover". It gets a server port
    // of its own and a temporary HOME, and its server is stopped afterwards.
    void debiansNewerAdbAnswers()
    {
        const std::optional<QString> adb = Adb::locate(
            {QStringLiteral("/usr/lib/android-sdk/platform-tools/adb"), QStringLiteral("/usr/bin/adb")});
        if (!adb)
            QSKIP("no Debian adb installed");
        const CommandResult version = QCoro::waitFor(Adb::run(*adb, AdbCommands::version().arguments, 10));
        QVERIFY(version.succeeded());
        const AdbAbilities fromVersion = AdbAbilities::fromAnswers(version.output, {});
        if (!fromVersion.version || fromVersion.version->majorVersion() < AdbAbilities::firstPairingMajor)
            QSKIP(qPrintable(QStringLiteral("Debian's adb here cannot pair: ") + version.output));
        if (!version.output.contains(QLatin1String("-debian\n")))
            QSKIP(qPrintable(QStringLiteral("not Debian's build: ") + version.output));

        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QByteArray port = QByteArray::number(probe.serverPort());
        probe.close();
        qputenv("ANDROID_ADB_SERVER_PORT", port);
        const auto stopServer = qScopeGuard([&] {
            QCoro::waitFor(Adb::run(*adb, {QStringLiteral("kill-server")}, 10));
            qunsetenv("ANDROID_ADB_SERVER_PORT");
        });

        const AdbCommand check = AdbCommands::mdnsCheck();
        const CommandResult mdns = QCoro::waitFor(Adb::run(*adb, check.arguments, check.timeoutSeconds));
        // Status 0 shows the server did answer: the empty text is its answer, not a failure.
        QVERIFY(mdns.succeeded());
        QVERIFY2(mdns.output.contains(QLatin1String("tcp:") + QLatin1String(port)) || mdns.output.isEmpty(),
                 qPrintable(mdns.output));
        const AdbAbilities abilities = AdbAbilities::fromAnswers(version.output, mdns.output);
        QVERIFY(abilities.canPair);
        QVERIFY2(!abilities.canDiscover, qPrintable(mdns.output));
    }
};

QTEST_GUILESS_MAIN(TestAdbAbilities)
#include "tst_adbabilities.moc"
