#include "base/messages.h"
#include "base/osrelease.h"

#include <QTest>

#include <limits>

namespace {

const QString debian12 = QStringLiteral(
    "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
    "VERSION=\"12 (bookworm)\"\nVERSION_CODENAME=bookworm\nID=debian\nHOME_URL=\"https://www.debian.org/\"\n");
const QString debian13 = QStringLiteral(
    "PRETTY_NAME=\"Debian GNU/Linux 13 (trixie)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"13\"\n"
    "VERSION=\"13 (trixie)\"\nVERSION_CODENAME=trixie\nDEBIAN_VERSION_FULL=13.1\nID=debian\n");
// Testing and unstable carry no VERSION_ID.
const QString debianSid = QStringLiteral(
    "PRETTY_NAME=\"Debian GNU/Linux forky/sid\"\nNAME=\"Debian GNU/Linux\"\nVERSION_CODENAME=forky\nID=debian\n");
const QString debian11 = QStringLiteral(
    "PRETTY_NAME=\"Debian GNU/Linux 11 (bullseye)\"\nVERSION_ID=\"11\"\nVERSION_CODENAME=bullseye\nID=debian\n");
const QString ubuntu = QStringLiteral(
    "PRETTY_NAME=\"Ubuntu 24.04.1 LTS\"\nNAME=\"Ubuntu\"\nVERSION_ID=\"24.04\"\nVERSION_CODENAME=noble\n"
    "ID=ubuntu\nID_LIKE=debian\nUBUNTU_CODENAME=noble\n");

const QString platformToolsAdvice = QStringLiteral(
    "This adb can't find or pair screens over Wi-Fi. Install Android platform-tools 31 or newer and point "
    "ANDROID_HOME at it.");

} // namespace

// Which distribution this is, and the old-adb advice that follows from it.
class TestOsRelease : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("versionId");
        QTest::addColumn<QString>("codename");
        QTest::addColumn<int>("debianRelease"); // -1: not Debian

        QTest::newRow("Debian 12") << debian12 << QStringLiteral("debian") << QStringLiteral("12")
                                   << QStringLiteral("bookworm") << 12;
        QTest::newRow("Debian 13") << debian13 << QStringLiteral("debian") << QStringLiteral("13")
                                   << QStringLiteral("trixie") << 13;
        QTest::newRow("Debian unstable: newer than every release")
            << debianSid << QStringLiteral("debian") << QString() << QStringLiteral("forky")
            << std::numeric_limits<int>::max();
        QTest::newRow("Debian 12 named only by its codename")
            << QStringLiteral("ID=debian\nVERSION_CODENAME=bookworm\n") << QStringLiteral("debian") << QString()
            << QStringLiteral("bookworm") << 12;
        QTest::newRow("Ubuntu: not Debian, whatever ID_LIKE says")
            << ubuntu << QStringLiteral("ubuntu") << QStringLiteral("24.04") << QStringLiteral("noble") << -1;
        QTest::newRow("single quotes, spaces around, CRLF")
            << QStringLiteral("  ID='debian'\r\nVERSION_ID='12'  \r\n") << QStringLiteral("debian")
            << QStringLiteral("12") << QString() << 12;
        QTest::newRow("escapes inside double quotes")
            << QStringLiteral("ID=\"de\\\"bi\\\\an\\$\"\nVERSION_ID=\"1\\2\"") << QStringLiteral("de\"bi\\an$")
            << QStringLiteral("1\\2") << QString() << -1;
        QTest::newRow("comments, blank and broken lines skipped")
            << QStringLiteral("# ID=ubuntu\n\n=debian\nnonsense\nID=debian\nVERSION_ID=12.5\n")
            << QStringLiteral("debian") << QStringLiteral("12.5") << QString() << 12;
        QTest::newRow("a later line wins") << QStringLiteral("ID=ubuntu\nID=debian\nVERSION_ID=13")
                                           << QStringLiteral("debian") << QStringLiteral("13") << QString() << 13;
        QTest::newRow("unbalanced quote kept as it is")
            << QStringLiteral("ID=\"debian\nVERSION_ID=12") << QStringLiteral("\"debian") << QStringLiteral("12")
            << QString() << -1;
        QTest::newRow("empty file: plain Linux") << QString() << QStringLiteral("linux") << QString() << QString()
                                                 << -1;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, id);
        QFETCH(QString, versionId);
        QFETCH(QString, codename);
        QFETCH(int, debianRelease);
        const OsRelease release = OsRelease::parse(text);
        QCOMPARE(release.id, id);
        QCOMPARE(release.versionId, versionId);
        QCOMPARE(release.versionCodename, codename);
        QCOMPARE(release.debianRelease(), debianRelease < 0 ? std::nullopt : std::optional(debianRelease));
    }

    void oldAdbAdvice_data()
    {
        QTest::addColumn<QString>("osRelease");
        QTest::addColumn<QString>("addition"); // after the platform-tools advice
        QTest::newRow("Debian 12: bookworm-backports")
            << debian12
            << QStringLiteral(" Or install Debian's newer adb, which can pair: add bookworm-backports to the apt "
                              "sources, then sudo apt install -t bookworm-backports adb");
        QTest::newRow("Debian 13: the main archive")
            << debian13 << QStringLiteral(" Or install Debian's newer adb, which can pair: sudo apt install adb");
        QTest::newRow("Debian unstable: the main archive")
            << debianSid << QStringLiteral(" Or install Debian's newer adb, which can pair: sudo apt install adb");
        QTest::newRow("Debian 11: no Debian adb pairs") << debian11 << QString();
        QTest::newRow("Ubuntu") << ubuntu << QString();
        QTest::newRow("unknown system") << QString() << QString();
    }
    void oldAdbAdvice()
    {
        QFETCH(QString, osRelease);
        QFETCH(QString, addition);
        QCOMPARE(Messages::oldAdb(OsRelease::parse(osRelease)), platformToolsAdvice + addition);
    }

    void thisSystemsAdviceStartsWithPlatformTools()
    {
        QVERIFY(Messages::oldAdb().startsWith(platformToolsAdvice));
        QCOMPARE(Messages::oldAdb(), Messages::oldAdb(OsRelease::thisSystem()));
    }
};

QTEST_GUILESS_MAIN(TestOsRelease)
#include "tst_osrelease.moc"
