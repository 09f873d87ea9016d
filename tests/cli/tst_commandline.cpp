#include "base/messages.h"
#include "history/history.h"
#include "run/apkchecks.h"
#include "run/steps.h"
#include "server/signerpins.h"
#include "settings/preferences.h"
#include "setup/setupmodel.h"

#include "support/apksignertool.h"
#include "support/fakeadb.h"
#include "support/httpstub.h"
#include "support/testapks.h"
#include "support/testenvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <unistd.h>
#endif
#if defined(Q_OS_LINUX)
#include <sched.h>
#include <sys/mount.h>
#endif

// The headless front end through the built executable, against the fake adb and a
// loopback Halvex stand-in served from this process.
class TestCommandLine : public QObject
{
    Q_OBJECT

    struct Outcome
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    QString m_apk;

    // Runs the binary while this process's event loop keeps serving HTTP.
    // `inChild` runs in the child between fork and exec.
    static Outcome run(const QStringList &arguments, const std::function<void(QProcess &)> &whileRunning = {},
                       const std::function<void()> &inChild = {}, const QProcessEnvironment &environment = {})
    {
        QProcess process;
        if (inChild)
            process.setChildProcessModifier(inChild);
        if (!environment.isEmpty())
            process.setProcessEnvironment(environment);
        process.start(qEnvironmentVariable("TESSARY_SETUP_BIN"), arguments);
        if (!process.waitForStarted(10000))
            return {};
        if (whileRunning)
            whileRunning(process);
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (process.state() != QProcess::NotRunning)
            loop.exec();
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    static QJsonObject json(const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

    static QJsonArray history()
    {
        const Outcome outcome = run({QStringLiteral("history"), QStringLiteral("--json")});
        return QJsonDocument::fromJson(outcome.out.toUtf8()).array();
    }

    static QStringList stepStates(const QJsonObject &report)
    {
        QStringList states;
        for (const QJsonValue &step : report.value(QStringLiteral("steps")).toArray())
            states << step.toObject().value(QStringLiteral("state")).toString();
        return states;
    }

    // A USB screen, the screen at 192.168.1.50 waiting to pair, and one with only Wireless debugging on.
    static QJsonArray threeScreens()
    {
        QJsonArray rules;
        rules << FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")},
                               FakeScreen::mdnsHeader + FakeScreen::instance + QStringLiteral("-QXjCrW\t_adb-tls-pairing._tcp\t")
                                   + FakeScreen::pairAddress + QStringLiteral("\nadb-OTHER-aaaaaa\t_adb-tls-connect._tcp\t192.168.1.60:40001\n"),
                               {{QStringLiteral("if"), QJsonObject{{QStringLiteral("paired"), false}}}});
        rules << FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")},
                               FakeScreen::devicesHeader
                                   + QStringLiteral("0123456789ABCDEF       device usb:1-1 product:oriole model:Pixel_6 device:oriole transport_id:1\n"),
                               {{QStringLiteral("if"), QJsonObject{{QStringLiteral("connected"), false}}}});
        for (const QJsonValue &rule : FakeScreen::defaultRules())
            rules << rule;
        return rules;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::isolate();
        QVERIFY(QFile::exists(qEnvironmentVariable("TESSARY_SETUP_BIN")));
        m_apk = TestEnvironment::freshFolder(QStringLiteral("apk")) + QStringLiteral("/Kiosk.apk");
        QVERIFY(TestApks::write(m_apk));
    }

    void listsScreens()
    {
        FakeAdb fake;
        fake.install();
        fake.load(threeScreens(), FakeScreen::initialState());

        const Outcome text = run({QStringLiteral("list")});
        QCOMPARE(text.exitCode, 0);
        const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        // Sorted by label: bare hosts before model names.
        QVERIFY(lines[1].startsWith(FakeScreen::host));
        QVERIFY(lines[1].contains(QLatin1String("Waiting to pair: enter the 6-digit code")));
        QVERIFY(lines[2].contains(QLatin1String("Wireless debugging on")) && lines[2].contains(QLatin1String("192.168.1.60:40001")));
        QVERIFY(lines[3].startsWith(QLatin1String("0123456789ABCDEF")));
        QVERIFY(lines[3].contains(QLatin1String("Pixel 6 (USB)")) && lines[3].contains(QLatin1String("Connected by USB")));

        const Outcome listing = run({QStringLiteral("list"), QStringLiteral("--json")});
        QCOMPARE(listing.exitCode, 0);
        const QJsonArray screens = QJsonDocument::fromJson(listing.out.toUtf8()).array();
        QCOMPARE(screens.size(), 3);
        const QJsonObject waiting = screens[0].toObject();
        QCOMPARE(waiting, (QJsonObject{{QStringLiteral("id"), FakeScreen::host},
                                       {QStringLiteral("label"), FakeScreen::host},
                                       {QStringLiteral("status"), QStringLiteral("Waiting to pair: enter the 6-digit code")},
                                       {QStringLiteral("pairingAddress"), FakeScreen::pairAddress},
                                       {QStringLiteral("connectAddress"), QJsonValue::Null},
                                       {QStringLiteral("adbSerial"), QJsonValue::Null},
                                       {QStringLiteral("isUSB"), false}}));
        QCOMPARE(screens[2].toObject().value(QStringLiteral("isUSB")), QJsonValue(true));
        QCOMPARE(fake.calls().first(), QStringList{QStringLiteral("start-server")});
    }

    // The warning goes to stderr; the listing itself still works for USB screens.
    void listingWithAnAdbThatCannotDoWifi_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("checkOut");
        QTest::addColumn<QString>("mdnsErr");
        QTest::addColumn<QString>("warning");
        QTest::newRow("adb 29") << QStringLiteral("Android Debug Bridge version 1.0.39\nVersion 29.0.6-debian\n")
                                << QString() << QStringLiteral("adb: unknown command mdns\n") << Messages::oldAdb();
        QTest::newRow("adb 34 without Avahi") << QStringLiteral("Android Debug Bridge version 1.0.41\nVersion 34.0.5-debian\n")
                                              << QStringLiteral("\n") << QString() << Messages::noAvahi();
    }
    void listingWithAnAdbThatCannotDoWifi()
    {
        QFETCH(QString, version);
        QFETCH(QString, checkOut);
        QFETCH(QString, mdnsErr);
        QFETCH(QString, warning);
        FakeAdb fake;
        fake.install();
        fake.setRules({FakeAdb::rule({QStringLiteral("start-server")}, {}),
                       FakeAdb::rule({QStringLiteral("version")}, version),
                       FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("check")}, checkOut,
                                     {{QStringLiteral("err"), mdnsErr}, {QStringLiteral("rc"), mdnsErr.isEmpty() ? 0 : 1}}),
                       FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")},
                                     mdnsErr.isEmpty() ? FakeScreen::mdnsHeader : QString(),
                                     {{QStringLiteral("err"), mdnsErr}, {QStringLiteral("rc"), mdnsErr.isEmpty() ? 0 : 1}}),
                       FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")}, FakeScreen::devicesHeader)});
        const Outcome outcome = run({QStringLiteral("list")});
        QCOMPARE(outcome.exitCode, 0);
        QCOMPARE(outcome.err.trimmed(), warning);
        QCOMPARE(outcome.out.trimmed(), QStringLiteral("No screens found yet."));
    }

    void withoutAdb()
    {
        qputenv("ANDROID_HOME", TestEnvironment::freshFolder(QStringLiteral("no-sdk")).toLocal8Bit());
        for (const QStringList &arguments :
             {QStringList{QStringLiteral("list")}, QStringList{QStringLiteral("setup"), QStringLiteral("x")},
              QStringList{QStringLiteral("setup"), QStringLiteral("--connect-address"), QStringLiteral("10.0.0.2:5555")},
              QStringList{QStringLiteral("setup"), QStringLiteral("--all")}, QStringList{QStringLiteral("pair-qr")}}) {
            const Outcome outcome = run(arguments);
            QCOMPARE(outcome.exitCode, 1);
            QCOMPARE(outcome.err.trimmed(), QStringLiteral("adb not found"));
        }
    }

    // adb's own failure to list is a failure, in its own words, not an empty list.
    void listingThatAdbCannotMake()
    {
        FakeAdb fake;
        fake.install();
        fake.setRules({FakeAdb::rule({QStringLiteral("start-server")}, {}),
                       FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")}, FakeScreen::mdnsHeader),
                       FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")}, {},
                                     {{QStringLiteral("err"), QStringLiteral("adb: failed to check server version: cannot connect to daemon\n")},
                                      {QStringLiteral("rc"), 1}})});
        for (const QStringList &arguments : {QStringList{QStringLiteral("list")},
                                             QStringList{QStringLiteral("list"), QStringLiteral("--json")},
                                             QStringList{QStringLiteral("setup"), QStringLiteral("--all")}}) {
            const Outcome outcome = run(arguments);
            QCOMPARE(outcome.exitCode, 1);
            QVERIFY2(outcome.err.contains(QLatin1String("adb: failed to check server version: cannot connect to daemon")),
                     qPrintable(outcome.err));
            QVERIFY(outcome.out.isEmpty());
        }
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fragment");
        const QString connect = QStringLiteral("--connect-address");
        const QString setup = QStringLiteral("setup");
        QTest::newRow("option before the command") << QStringList{QStringLiteral("--bogus")} << QStringLiteral("bogus");
        QTest::newRow("known option before the command") << QStringList{QStringLiteral("--json"), QStringLiteral("list")}
                                                         << QStringLiteral("after the command");
        QTest::newRow("code without a digit") << QStringList{setup, QStringLiteral("--pair-address"), FakeScreen::pairAddress,
                                                             QStringLiteral("--code"), QStringLiteral("abcdef")}
                                              << QStringLiteral("6 digits");
        QTest::newRow("address without a port") << QStringList{setup, connect, QStringLiteral("hello")} << QStringLiteral("port");
        QTest::newRow("negative port") << QStringList{setup, connect, QStringLiteral("10.0.0.2:-7")} << QStringLiteral("1 to 65535");
        QTest::newRow("port too high") << QStringList{setup, connect, QStringLiteral("10.0.0.2:70000")} << QStringLiteral("1 to 65535");
        QTest::newRow("space in host") << QStringList{setup, connect, QStringLiteral("10.0 .0.2:5555")} << QStringLiteral("spaces");
        QTest::newRow("server not http") << QStringList{setup, connect, QStringLiteral("10.0.0.2:5555"), QStringLiteral("--server"),
                                                        QStringLiteral("file:///etc")}
                                         << QStringLiteral("--server");
        QTest::newRow("server without host") << QStringList{setup, connect, QStringLiteral("10.0.0.2:5555"), QStringLiteral("--server"),
                                                            QStringLiteral("https://")}
                                             << QStringLiteral("--server");
        QTest::newRow("APK is a folder") << QStringList{setup, connect, QStringLiteral("10.0.0.2:5555"), QStringLiteral("--apk"),
                                                        QDir::tempPath()}
                                         << QStringLiteral("not a readable file");
        QTest::newRow("timeout zero") << QStringList{QStringLiteral("pair-qr"), QStringLiteral("--timeout"), QStringLiteral("0")}
                                      << QStringLiteral("1 to 86400");
        QTest::newRow("timeout too long") << QStringList{QStringLiteral("pair-qr"), QStringLiteral("--timeout"), QStringLiteral("86401")}
                                          << QStringLiteral("1 to 86400");
        QTest::newRow("timeout that would wrap") << QStringList{QStringLiteral("pair-qr"), QStringLiteral("--timeout"),
                                                                QStringLiteral("4294967297")}
                                                 << QStringLiteral("1 to 86400");
        QTest::newRow("no jobs") << QStringList{setup, QStringLiteral("--all"), QStringLiteral("--jobs"), QStringLiteral("0")}
                                 << QStringLiteral("--jobs");
        QTest::newRow("screen named twice") << QStringList{setup, QStringLiteral("0123456789ABCDEF"), QStringLiteral("0123456789ABCDEF")}
                                            << QStringLiteral("named twice");
        QTest::newRow("one --code for several screens")
            << QStringList{setup, FakeScreen::host, QStringLiteral("0123456789ABCDEF"), QStringLiteral("--code"), FakeScreen::code}
            << QStringLiteral("SCREEN-ID=CODE");
        QTest::newRow("short code after =") << QStringList{setup, FakeScreen::host + QStringLiteral("=12345")} << QStringLiteral("6 digits");
        QTest::newRow("--all and ids") << QStringList{setup, QStringLiteral("--all"), QStringLiteral("0123456789ABCDEF")}
                                       << QStringLiteral("--all");
        QTest::newRow("history in two formats") << QStringList{QStringLiteral("history"), QStringLiteral("--json"), QStringLiteral("--csv")}
                                                << QStringLiteral("not both");
        QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")} << QStringLiteral("unknown command");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("list"), QStringLiteral("--bogus")} << QStringLiteral("bogus");
        QTest::newRow("option of another command") << QStringList{QStringLiteral("list"), QStringLiteral("--code"), QStringLiteral("1")}
                                                   << QStringLiteral("list does not take --code");
        QTest::newRow("waiting screen without a code") << QStringList{QStringLiteral("setup"), FakeScreen::host}
                                                       << QStringLiteral("6-digit code");
        QTest::newRow("five digits") << QStringList{QStringLiteral("setup"), FakeScreen::host, QStringLiteral("--code"), QStringLiteral("12345")}
                                     << QStringLiteral("6 digits");
        QTest::newRow("unknown screen") << QStringList{QStringLiteral("setup"), QStringLiteral("10.9.9.9")} << QStringLiteral("unknown screen");
        // Every named screen is checked before any run starts.
        QTest::newRow("unknown screen after a good one")
            << QStringList{QStringLiteral("setup"), QStringLiteral("0123456789ABCDEF"), QStringLiteral("10.9.9.9")}
            << QStringLiteral("unknown screen");
        QTest::newRow("second screen waiting without a code")
            << QStringList{QStringLiteral("setup"), QStringLiteral("0123456789ABCDEF"), FakeScreen::host}
            << QStringLiteral("waiting to pair");
        QTest::newRow("neither screen nor address") << QStringList{QStringLiteral("setup")} << QStringLiteral("--pair-address");
        QTest::newRow("screen and address") << QStringList{QStringLiteral("setup"), FakeScreen::host, QStringLiteral("--connect-address"), QStringLiteral("1.2.3.4:5")}
                                            << QStringLiteral("--pair-address");
        QTest::newRow("missing APK file") << QStringList{QStringLiteral("setup"), QStringLiteral("--connect-address"), QStringLiteral("1.2.3.4:5"),
                                                         QStringLiteral("--apk"), QStringLiteral("/nonexistent.apk")}
                                          << QStringLiteral("no such APK file");
        QTest::newRow("screen id taken for options")
            << QStringList{setup, QStringLiteral("-R58M40ABCDE"), QStringLiteral("--apk"), m_apk}
            << QStringLiteral("Screen ids that begin with '-' go after '--': tessary-setup setup -- ID");
        QTest::newRow("pair-qr with a screen") << QStringList{QStringLiteral("pair-qr"), QStringLiteral("x")} << QStringLiteral("no SCREEN-ID");
        QTest::newRow("bad timeout") << QStringList{QStringLiteral("pair-qr"), QStringLiteral("--timeout"), QStringLiteral("soon")}
                                     << QStringLiteral("--timeout");
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fragment);
        FakeAdb fake;
        fake.install();
        fake.load(threeScreens(), FakeScreen::initialState());
        const Outcome outcome = run(arguments);
        QCOMPARE(outcome.exitCode, 2);
        QCOMPARE(outcome.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(outcome.err.contains(fragment), qPrintable(outcome.err));
        // A refused command line never starts a run: at most the screens were listed to check the ids.
        QVERIFY2(fake.runCalls().isEmpty(), qPrintable(fake.runCalls().value(0).join(u' ')));
    }

    // --server takes an http or https base address, checked by the rule the window's field uses:
    // a query or a fragment would swallow the endpoint's path. The usage error quotes the
    // address without its password.
    void serverAddressRefused_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<QString>("problem");
        const QString query = QStringLiteral("can't contain a query");
        const QString fragment = QStringLiteral("can't contain a fragment");
        QTest::newRow("query") << QStringLiteral("https://halvex.example.com/?tenant=7")
                               << QStringLiteral("https://halvex.example.com/?tenant=7") << query;
        QTest::newRow("empty query") << QStringLiteral("https://halvex.example.com/halvex?")
                                     << QStringLiteral("https://halvex.example.com/halvex?") << query;
        QTest::newRow("fragment") << QStringLiteral("https://halvex.example.com/#/admin")
                                  << QStringLiteral("https://halvex.example.com/#/admin") << fragment;
        QTest::newRow("query after a password") << QStringLiteral("http://operator:S3cretPw@halvex.example.com/?x=1")
                                                << QStringLiteral("http://operator:***@halvex.example.com/?x=1") << query;
        QTest::newRow("fragment after a password") << QStringLiteral(" https://operator:S3cretPw@10.0.0.9:8443/halvex#top ")
                                                   << QStringLiteral("https://operator:***@10.0.0.9:8443/halvex#top") << fragment;
        QTest::newRow("not http, with a password") << QStringLiteral("ftp://operator:S3cretPw@halvex.example.com")
                                                   << QStringLiteral("ftp://operator:***@halvex.example.com")
                                                   << QStringLiteral("begins with https:// or http://");
        QTest::newRow("space, with a password") << QStringLiteral("http://operator:S3cretPw@halvex example.com")
                                                << QStringLiteral("http://operator:***@halvex example.com")
                                                << QStringLiteral("such as a space");
        QTest::newRow("password holding a slash") << QStringLiteral("http://operator:S3cret/Pw@halvex.example.com?x")
                                                  << QStringLiteral("http://operator:***@halvex.example.com?x")
                                                  << QStringLiteral("such as a space");
        QTest::newRow("no host, with a password") << QStringLiteral("https://operator:S3cretPw@")
                                                  << QStringLiteral("https://operator:***@") << QStringLiteral("host name");
    }
    void serverAddressRefused()
    {
        QFETCH(QString, server);
        QFETCH(QString, quoted);
        QFETCH(QString, problem);
        FakeAdb fake;
        fake.install();
        fake.load(threeScreens(), FakeScreen::initialState());
        const Outcome outcome = run({QStringLiteral("setup"), QStringLiteral("--connect-address"), QStringLiteral("10.0.0.2:5555"),
                                     QStringLiteral("--server"), server});
        QCOMPARE(outcome.exitCode, 2);
        QCOMPARE(outcome.err.count(QLatin1Char('\n')), 1);
        QVERIFY2(outcome.err.startsWith(QStringLiteral("tessary-setup: --server ") + quoted + QStringLiteral(": ")), qPrintable(outcome.err));
        QVERIFY2(outcome.err.contains(problem), qPrintable(outcome.err));
        QVERIFY2(!outcome.err.contains(QStringLiteral("S3cret")), qPrintable(outcome.err));
        QVERIFY2(fake.calls().isEmpty(), qPrintable(fake.calls().value(0).join(u' ')));
    }

    // HOME unset or empty: the files go under the account's home from the password database,
    // not under "/" ("/.local/share/TessarySetup"); an account without one gets a refusal that
    // names HOME before anything runs. The child sees a password file of the test's making, in a
    // mount namespace of its own (root only).
    void homeFromThePasswordDatabase_data()
    {
        QTest::addColumn<bool>("homeSet"); // HOME set, to an empty value
        QTest::addColumn<bool>("accountHasHome");
        QTest::newRow("HOME unset") << false << true;
        QTest::newRow("HOME empty") << true << true;
        QTest::newRow("HOME unset, account without a home") << false << false;
        QTest::newRow("HOME empty, account without a home") << true << false;
    }
    void homeFromThePasswordDatabase()
    {
#if defined(Q_OS_LINUX)
        QFETCH(bool, homeSet);
        QFETCH(bool, accountHasHome);
        if (::getuid() != 0)
            QSKIP("needs root for a mount namespace with its own password file");
        const QString home = TestEnvironment::freshFolder(QStringLiteral("account-home"));
        const QByteArray passwd = (TestEnvironment::freshFolder(QStringLiteral("etc")) + QStringLiteral("/passwd")).toLocal8Bit();
        {
            QFile file(QString::fromLocal8Bit(passwd));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("root:x:0:0:root:" + (accountHasHome ? home.toLocal8Bit() : QByteArray()) + ":/bin/sh\n");
        }
        FakeAdb fake;
        fake.install();
        fake.load(FakeScreen::defaultRules(), FakeScreen::initialState());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        environment.remove(QStringLiteral("HOME"));
        if (homeSet)
            environment.insert(QStringLiteral("HOME"), QString());
        // Between fork and exec: system calls only.
        const auto ownPasswordFile = [passwd] {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount(passwd.constData(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0)
                ::_exit(77);
        };

        const Outcome outcome = run({QStringLiteral("setup"), QStringLiteral("--connect-address"), FakeScreen::connectAddress,
                                     QStringLiteral("--apk"), m_apk, QStringLiteral("--json")},
                                    {}, ownPasswordFile, environment);
        if (outcome.exitCode == 77)
            QSKIP("no mount namespace here");
        const QString history = home + QStringLiteral("/.local/share/TessarySetup/history.jsonl");
        if (accountHasHome) {
            // The screen was never paired, so the run fails at connecting; it is recorded all the same.
            QVERIFY2(json(outcome.out).contains(QStringLiteral("success")), qPrintable(outcome.err + outcome.out));
            QFile written(history);
            QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(history));
            QCOMPARE(written.readAll().count('\n'), 1);
        } else {
            QCOMPARE(outcome.exitCode, 1);
            QCOMPARE(outcome.err, QStringLiteral("tessary-setup: ") + Messages::noHomeFolder() + QLatin1Char('\n'));
            QCOMPARE(outcome.out, QString());
            QVERIFY2(fake.calls().isEmpty(), qPrintable(fake.calls().value(0).join(u' ')));
        }
        QVERIFY(!QFileInfo::exists(QStringLiteral("/.local/share/TessarySetup")));
#else
        QSKIP("the password database is a POSIX matter");
#endif
    }

    void helpAndVersion()
    {
        const Outcome help = run({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains(QLatin1String("pair-qr")));
        const Outcome version = run({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.out.contains(QStringLiteral(TESSARY_VERSION)));
    }

    void setsUpAListedScreenWithThePublishedBuild()
    {
        FakeAdb fake;
        fake.install();
        fake.load(threeScreens(), FakeScreen::initialState());
        HttpStub halvex;
        const QByteArray apk = TestApks::apk();
        halvex.setJson(QStringLiteral("/api/app/version?platform=android"),
                       QJsonDocument(QJsonObject{{QStringLiteral("versionName"), QStringLiteral("2.3.1")},
                                                 {QStringLiteral("url"), QStringLiteral("/files/tessary.apk")},
                                                 {QStringLiteral("sha256"), QString::fromLatin1(QCryptographicHash::hash(apk, QCryptographicHash::Sha256).toHex())}})
                           .toJson());
        halvex.setResponse(QStringLiteral("/files/tessary.apk"), {200, apk, -1, {}, -1});
        const QString server = halvex.baseUrl().toString();

        const Outcome outcome = run({QStringLiteral("setup"), FakeScreen::host, QStringLiteral("--code"), QStringLiteral("123-456"),
                                     QStringLiteral("--server"), server, QStringLiteral("--json")});
        QCOMPARE(outcome.exitCode, 0);
        const QJsonObject report = json(outcome.out);
        QCOMPARE(report.value(QStringLiteral("success")), QJsonValue(true));
        QCOMPARE(report.value(QStringLiteral("outcome")).toString(), QStringLiteral("succeeded"));
        QCOMPARE(report.value(QStringLiteral("reason")).toString(), QStringLiteral("none"));
        QCOMPARE(report.value(QStringLiteral("message")).toString(), Messages::success());
        QCOMPARE(report.value(QStringLiteral("screen")).toString(), QStringLiteral("Panel A10 \u2022 Android 14"));
        QCOMPARE(stepStates(report), QStringList(9, QStringLiteral("done")));
        QCOMPARE(report.value(QStringLiteral("steps")).toArray()[3].toObject().value(QStringLiteral("detail")).toString(),
                 Messages::apkDetail(QStringLiteral("2.3.1 (231)"),
                                     ApkChecks::shortFingerprint(TestApks::Key::named(QStringLiteral("tessary")).sha256())));
        const QString log = report.value(QStringLiteral("log")).toString();
        QVERIFY(log.startsWith(QStringLiteral("$ adb pair ") + FakeScreen::pairAddress + QStringLiteral(" ******\n")));
        QVERIFY(log.contains(QStringLiteral("GET ") + server + QStringLiteral("/api/app/version?platform=android\n")));
        QCOMPARE(fake.inputsTo({QStringLiteral("pair"), FakeScreen::pairAddress}), QStringList{FakeScreen::code + QLatin1Char('\n')});
        QCOMPARE(halvex.requests(), (QStringList{QStringLiteral("/api/app/version?platform=android"), QStringLiteral("/files/tessary.apk")}));
        // --server is for this run only.
        QVERIFY(!QSettings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup")).contains(Preferences::serverURLKey));
        // The command line keeps no list current: nothing is listed after the run.
        QVERIFY2(fake.calls().last().contains(QStringLiteral("monkey")), qPrintable(fake.calls().last().join(u' ')));
    }

    // inspect names what apksigner names (package, version, signer digest) for APKs signed by
    // it and by the tests' own signer, says whether each can become device owner, and exits 0
    // for usable, 1 for not usable or not an APK, 2 for usage.
    void inspect_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("qr");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("tests' own v2 signer") << "tessary.apk" << "com.tessary.app" << "yes" << 0;
        QTest::newRow("apksigner v1 only") << "v1.apk" << "com.tessary.app" << "yes" << 0;
        QTest::newRow("apksigner v2 and v3") << "v2v3.apk" << "com.tessary.app" << "yes" << 0;
        QTest::newRow("apksigner, rotated key") << "rotated.apk" << "com.tessary.app" << "yes" << 0;
        QTest::newRow("no provisioning activities") << "noactivities.apk" << "com.tessary.app" << "android7to11" << 0;
        QTest::newRow("another app") << "other.apk" << "com.example.foo" << "no" << 1;
        QTest::newRow("not an APK") << "broken.apk" << "" << "" << 1;
    }
    void inspect()
    {
        QFETCH(QString, file);
        QFETCH(QString, package);
        QFETCH(QString, qr);
        QFETCH(int, exitCode);
        const QString folder = TestEnvironment::freshFolder(QStringLiteral("inspect"));
        ApksignerTool tool(folder);
        const QString path = tool.path(file);
        const bool byApksigner = file == QLatin1String("v1.apk") || file == QLatin1String("v2v3.apk") || file == QLatin1String("rotated.apk");
        TestApks::Build build;
        if (file == QLatin1String("noactivities.apk"))
            build.provisioningActivities = false;
        if (file == QLatin1String("other.apk"))
            build.packageName = QStringLiteral("com.example.foo");
        QString expectedSigner = TestApks::Key::named(build.key).sha256();
        if (file == QLatin1String("broken.apk")) {
            QVERIFY(TestApks::writeBytes(path, TestApks::apk().left(300)));
        } else if (byApksigner) {
            if (!tool.available())
                QSKIP(ApksignerTool::skipReason);
            QVERIFY(tool.makeRsaKey(QStringLiteral("old"), QStringLiteral("/CN=Tessary Release/O=Example, Inc.")));
            QVERIFY(tool.makeEcKey(QStringLiteral("new"), QStringLiteral("/CN=Tessary Rotated")));
            build.sign = false;
            build.targetSdk = 29; // apksigner accepts a v1 signature alone up to here
            QVERIFY(TestApks::write(tool.path(QStringLiteral("unsigned.apk")), build));
            QStringList options{QStringLiteral("--min-sdk-version"), QStringLiteral("24")};
            if (file == QLatin1String("v1.apk"))
                options = {QStringLiteral("--min-sdk-version"), QStringLiteral("14"), QStringLiteral("--v2-signing-enabled"),
                           QStringLiteral("false"), QStringLiteral("--v3-signing-enabled"), QStringLiteral("false")};
            if (file == QLatin1String("v2v3.apk"))
                options += {QStringLiteral("--v1-signing-enabled"), QStringLiteral("false")};
            if (file == QLatin1String("rotated.apk"))
                QVERIFY(tool.signRotated(tool.path(QStringLiteral("unsigned.apk")), path, QStringLiteral("old"), QStringLiteral("new"), options));
            else
                QVERIFY(tool.sign(tool.path(QStringLiteral("unsigned.apk")), path, QStringLiteral("old"), options));
            const ApksignerTool::Verdict verdict = tool.verify(path);
            QVERIFY2(verdict.verifies, qPrintable(verdict.output));
            expectedSigner = verdict.sha256;
        } else {
            QVERIFY(TestApks::write(path, build));
        }

        const Outcome report = run({QStringLiteral("inspect"), path, QStringLiteral("--json")});
        QCOMPARE(report.exitCode, exitCode);
        const QJsonObject inspected = json(report.out);
        if (package.isEmpty()) {
            QCOMPARE(inspected.value(QStringLiteral("readable")), QJsonValue(false));
            QVERIFY2(report.err.startsWith(QStringLiteral("Couldn't read the APK broken.apk: ")), qPrintable(report.err));
            return;
        }
        QCOMPARE(inspected.value(QStringLiteral("package")).toString(), package);
        QCOMPARE(inspected.value(QStringLiteral("versionCode")).toInt(), 231);
        QCOMPARE(inspected.value(QStringLiteral("versionName")).toString(), QStringLiteral("2.3.1"));
        QCOMPARE(inspected.value(QStringLiteral("currentSigner")).toString(), expectedSigner);
        QCOMPARE(inspected.value(QStringLiteral("verified")), QJsonValue(true));
        QCOMPARE(inspected.value(QStringLiteral("usable")), QJsonValue(exitCode == 0));
        const QJsonObject owner = inspected.value(QStringLiteral("deviceOwner")).toObject();
        QCOMPARE(owner.value(QStringLiteral("qr")).toString(), qr);
        if (exitCode != 0)
            QCOMPARE(owner.value(QStringLiteral("adbProblem")).toString(), Messages::otherApp(package));
        if (file == QLatin1String("rotated.apk"))
            QCOMPARE(inspected.value(QStringLiteral("signers")).toArray().last().toObject().value(QStringLiteral("lineage")).toArray().size(), 2);

        // The text names the same, the digest whole.
        const Outcome text = run({QStringLiteral("inspect"), path});
        QCOMPARE(text.exitCode, exitCode);
        QVERIFY2(text.out.contains(QRegularExpression(QStringLiteral("^Package: +") + QRegularExpression::escape(package) + QLatin1Char('$'),
                                                      QRegularExpression::MultilineOption)),
                 qPrintable(text.out));
        QVERIFY2(text.out.contains(ApkSigner::fingerprint(expectedSigner)), qPrintable(text.out));
    }

    void inspectUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no file") << QStringList{QStringLiteral("inspect")};
        QTest::newRow("two files") << QStringList{QStringLiteral("inspect"), QStringLiteral("a.apk"), QStringLiteral("b.apk")};
        QTest::newRow("missing file") << QStringList{QStringLiteral("inspect"), QStringLiteral("/nonexistent/x.apk")};
        QTest::newRow("a folder") << QStringList{QStringLiteral("inspect"), QDir::tempPath()};
        QTest::newRow("an option of setup") << QStringList{QStringLiteral("inspect"), QStringLiteral("x.apk"), QStringLiteral("--csv")};
    }
    void inspectUsage()
    {
        QFETCH(QStringList, arguments);
        const Outcome outcome = run(arguments);
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY(outcome.out.isEmpty());
        QVERIFY(outcome.err.startsWith(QStringLiteral("tessary-setup: ")));
    }

    // A published build signed by another key than the one trusted for its server fails with
    // the key to accept on stderr; --accept-signer with that digest trusts it and the run goes
    // through. A digest that is not whole changes nothing.
    void acceptSigner()
    {
        FakeAdb fake;
        fake.install();
        fake.load(threeScreens(), FakeScreen::initialState());
        HttpStub halvex;
        TestApks::Build other;
        other.key = QStringLiteral("other");
        const QByteArray apk = TestApks::apk(other);
        halvex.setJson(QStringLiteral("/api/app/version?platform=android"),
                       QJsonDocument(QJsonObject{{QStringLiteral("versionName"), QStringLiteral("2.3.1")},
                                                 {QStringLiteral("url"), QStringLiteral("/files/tessary.apk")}})
                           .toJson());
        halvex.setResponse(QStringLiteral("/files/tessary.apk"), {200, apk, -1, {}, -1});
        const QString server = halvex.baseUrl().toString();
        const QString trusted = TestApks::Key::named(QStringLiteral("tessary")).sha256();
        const QString newKey = TestApks::Key::named(QStringLiteral("other")).sha256();
        SignerPins pins;
        pins.accept(server, trusted);
        const auto forget = qScopeGuard([&pins, &server] { pins.forget(server); });
        const QStringList setup{QStringLiteral("setup"), QStringLiteral("0123456789ABCDEF"), QStringLiteral("--server"), server};

        const Outcome refused = run(setup);
        QCOMPARE(refused.exitCode, 1);
        const auto [shownNew, shownTrusted] = ApkChecks::distinctFingerprints(newKey, trusted);
        QVERIFY2(refused.out.contains(Messages::signerChanged(shownNew, shownTrusted)), qPrintable(refused.out));
        QVERIFY2(refused.err.contains(QStringLiteral("--accept-signer ") + newKey), qPrintable(refused.err));
        QVERIFY(!fake.called({QStringLiteral("-s"), QStringLiteral("0123456789ABCDEF"), QStringLiteral("install")}));

        const Outcome shortened = run(setup + QStringList{QStringLiteral("--accept-signer"), ApkChecks::shortFingerprint(newKey)});
        QCOMPARE(shortened.exitCode, 2);
        QCOMPARE(pins.find(server)->sha256, trusted);

        const Outcome accepted = run(setup + QStringList{QStringLiteral("--accept-signer"), ApkSigner::fingerprint(newKey)});
        QVERIFY2(accepted.exitCode == 0, qPrintable(accepted.err + accepted.out));
        QVERIFY2(accepted.err.contains(ApkSigner::fingerprint(newKey)), qPrintable(accepted.err));
        QCOMPARE(pins.find(server)->sha256, newKey);
        QCOMPARE(pins.find(server)->origin, SignerPin::Origin::accepted);
    }

    // A Halvex server that does not answer fails the whole command before any screen is paired
    // or read, and says which server.
    void serverDownTouchesNoScreen()
    {
        FakeAdb fake;
        fake.install();
        fake.load(threeScreens(), FakeScreen::initialState());
        QString server;
        QString serverName;
        {
            HttpStub halvex;
            server = halvex.baseUrl().toString();
            serverName = halvex.baseUrl().authority();
        } // its port now refuses

        const Outcome outcome = run({QStringLiteral("setup"), QStringLiteral("0123456789ABCDEF"),
                                     FakeScreen::host + QStringLiteral("=123456"), QStringLiteral("--server"), server});
        QCOMPARE(outcome.exitCode, 1);
        const QString message =
            QStringLiteral("Couldn't download the published app from %1: Connection refused").arg(serverName);
        QCOMPARE(outcome.out.count(message), 4); // each screen's step and result
        QVERIFY2(outcome.out.contains(QStringLiteral("failed  Get the Tessary app: ") + message), qPrintable(outcome.out));
        QVERIFY(!outcome.out.contains(QLatin1String("Pair with the screen")));
        QVERIFY2(fake.runCalls().isEmpty(), qPrintable(fake.runCalls().value(0).join(u' ')));
    }

    // The window's stored choices are the window's: no command line changes them, whether it
    // lists, is refused or runs with its own APK and server.
    void leavesStoredChoicesAlone()
    {
        FakeAdb fake;
        fake.install();
        fake.load(threeScreens(), FakeScreen::initialState());
        const QString chosen = TestEnvironment::freshFolder(QStringLiteral("chosen")) + QStringLiteral("/Chosen.apk");
        QFile chosenFile(chosen);
        QVERIFY(chosenFile.open(QIODevice::WriteOnly));
        chosenFile.write("PK chosen");
        chosenFile.close();
        {
            SetupModel window(nullptr, TestEnvironment::adbCandidates());
            QVERIFY(window.chooseLocalApk(chosen));
            window.setServerURL(QStringLiteral("https://halvex.lobby.example"));
            window.setMaxParallelRuns(2);
        }
        QSettings settings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup"));
        settings.sync();
        QStringList keys = settings.allKeys();
        keys.sort();
        QMap<QString, QVariant> stored;
        for (const QString &key : std::as_const(keys))
            stored.insert(key, settings.value(key));
        QCOMPARE(stored.value(Preferences::apkSourceKey).toString(), ApkSources::text(ApkSource::localFile));

        QCOMPARE(run({QStringLiteral("list")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("setup"), QStringLiteral("nosuch"), QStringLiteral("--apk"), m_apk}).exitCode, 2);
        QCOMPARE(run({QStringLiteral("setup"), QStringLiteral("0123456789ABCDEF"), QStringLiteral("--apk"), m_apk,
                      QStringLiteral("--server"), QStringLiteral("http://127.0.0.1:9"), QStringLiteral("--jobs"),
                      QStringLiteral("3")})
                     .exitCode,
                 0);

        settings.sync();
        QStringList after = settings.allKeys();
        after.sort();
        QCOMPARE(after, keys);
        for (const QString &key : std::as_const(keys))
            QCOMPARE(settings.value(key), stored.value(key));
        const Preferences read = Preferences::load(Preferences::Mode::readOnly);
        QCOMPARE(read.localApkPath(), std::optional(chosen));
        QCOMPARE(read.apkSource(), ApkSource::localFile);
        for (const QString &key : std::as_const(keys))
            settings.remove(key);
    }

    void textReportOfAFailedRun()
    {
        FakeAdb fake;
        fake.install();
        QJsonArray rules{FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("dpm"),
                                        QStringLiteral("list-owners")},
                                       FakeScreen::otherOwnerListing)};
        for (const QJsonValue &rule : threeScreens())
            rules << rule;
        fake.load(rules, FakeScreen::initialState());
        const Outcome outcome = run({QStringLiteral("setup"), QStringLiteral("0123456789ABCDEF"), QStringLiteral("--apk"), m_apk});
        QCOMPARE(outcome.exitCode, 1);
        const QString message = QStringLiteral(
            "Another app is already device owner on this screen (often the screen maker's management app). "
            "Remove it or factory reset the screen first.");
        QVERIFY2(outcome.out.contains(QStringLiteral("failed  Check the screen: ") + message), qPrintable(outcome.out));
        QVERIFY(outcome.out.trimmed().endsWith(message));
        QVERIFY(!outcome.out.contains(QLatin1String("Install Tessary")));
        QVERIFY(!fake.called({QStringLiteral("-s"), QStringLiteral("0123456789ABCDEF"), QStringLiteral("install")}));
    }

    // The system's language picks the texts an operator reads; what scripts read stays English.
    void speaksTheSystemLanguage_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << QByteArray("de_DE.UTF-8") << QStringLiteral("de");
        QTest::newRow("French") << QByteArray("fr_FR.UTF-8") << QStringLiteral("fr");
        QTest::newRow("Swiss French") << QByteArray("fr_CH") << QStringLiteral("fr");
        QTest::newRow("C") << QByteArray("C") << QString();
        QTest::newRow("Spanish, not translated") << QByteArray("es_ES.UTF-8") << QString();
    }

    void speaksTheSystemLanguage()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, language);
        const char *const variables[] = {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"};
        QHash<QByteArray, std::optional<QByteArray>> saved;
        for (const char *name : variables)
            saved.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        const auto restore = qScopeGuard([&] {
            for (const char *name : variables) {
                if (saved.value(name))
                    qputenv(name, *saved.value(name));
                else
                    qunsetenv(name);
            }
        });
        for (const char *name : variables)
            qunsetenv(name);
        qputenv("LANG", locale);

        // The texts as the translation built into the program gives them.
        const QString englishStatus = QStringLiteral("Waiting to pair: enter the 6-digit code");
        const QString englishMessage = Messages::anotherOwner();
        QTranslator translator;
        if (!language.isEmpty()) {
            QVERIFY(translator.load(QStringLiteral(":/i18n/tessary_%1.qm").arg(language)));
            QCoreApplication::installTranslator(&translator);
        }
        const QString status = QCoreApplication::translate("ScreenStatus", "Waiting to pair: enter the 6-digit code");
        const QString message = Messages::anotherOwner();
        const QString checkTitle = Steps::titles().at(2);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(message != englishMessage, !language.isEmpty());

        FakeAdb fake;
        fake.install();
        QJsonArray rules{FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("dpm"),
                                        QStringLiteral("list-owners")},
                                       FakeScreen::otherOwnerListing)};
        for (const QJsonValue &rule : threeScreens())
            rules << rule;
        fake.load(rules, FakeScreen::initialState());

        const Outcome listing = run({QStringLiteral("list")});
        QCOMPARE(listing.exitCode, 0);
        QVERIFY2(listing.out.split(QLatin1Char('\n')).value(1).contains(status), qPrintable(listing.out));
        const Outcome listingJson = run({QStringLiteral("list"), QStringLiteral("--json")});
        QCOMPARE(QJsonDocument::fromJson(listingJson.out.toUtf8()).array().first().toObject().value(QStringLiteral("status")),
                 QJsonValue(englishStatus));

        const Outcome text = run({QStringLiteral("setup"), QStringLiteral("0123456789ABCDEF"), QStringLiteral("--apk"), m_apk});
        QCOMPARE(text.exitCode, 1);
        QVERIFY2(text.out.contains(checkTitle + QStringLiteral(": ") + message), qPrintable(text.out));
        QVERIFY2(text.out.trimmed().endsWith(message), qPrintable(text.out));
        if (language.isEmpty())
            QVERIFY2(text.out.contains(QStringLiteral("failed  Check the screen: ") + englishMessage), qPrintable(text.out));

        const Outcome report = run({QStringLiteral("setup"), QStringLiteral("0123456789ABCDEF"), QStringLiteral("--apk"), m_apk,
                                    QStringLiteral("--json")});
        QCOMPARE(report.exitCode, 1);
        const QJsonObject reported = json(report.out);
        QCOMPARE(reported.value(QStringLiteral("message")).toString(), message);
        QCOMPARE(stepStates(reported).at(2), QStringLiteral("failed"));
    }

    void setsUpByTypedAddresses()
    {
        FakeAdb fake;
        fake.install();
        fake.load(FakeScreen::defaultRules(), FakeScreen::initialState());
        const Outcome outcome = run({QStringLiteral("setup"), QStringLiteral("--pair-address"), QStringLiteral(" ") + FakeScreen::pairAddress,
                                     QStringLiteral("--code"), QStringLiteral("12 34 56"), QStringLiteral("--connect-address"),
                                     FakeScreen::connectAddress, QStringLiteral("--apk"), m_apk, QStringLiteral("--json")});
        QCOMPARE(outcome.exitCode, 0);
        const QJsonObject report = json(outcome.out);
        QCOMPARE(report.value(QStringLiteral("success")), QJsonValue(true));
        QCOMPARE(report.value(QStringLiteral("steps")).toArray()[3].toObject().value(QStringLiteral("detail")).toString(),
                 Messages::apkDetail(QStringLiteral("2.3.1 (231)"),
                                     ApkChecks::shortFingerprint(TestApks::Key::named(QStringLiteral("tessary")).sha256())));
        QVERIFY(fake.called({QStringLiteral("connect"), FakeScreen::connectAddress}));
    }

    void pairsByQrCode()
    {
        FakeAdb fake;
        fake.install();
        // Until the code is scanned, the network shows nothing; afterwards the screen advertises
        // the payload's service and accepts only its password.
        const QString qrHost = QStringLiteral("192.168.1.77");
        fake.load({FakeAdb::rule({QStringLiteral("start-server")}, {}),
                   FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")},
                                 FakeScreen::mdnsHeader + QStringLiteral("adb-Q-connect\t_adb-tls-connect._tcp\t") + qrHost + QStringLiteral(":41999\n"),
                                 {{QStringLiteral("if"), QJsonObject{{QStringLiteral("paired"), true}}}}),
                   FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")},
                                 FakeScreen::mdnsHeader + QStringLiteral("{service}\t_adb-tls-pairing._tcp\t") + qrHost + QStringLiteral(":37999\n"),
                                 {{QStringLiteral("if"), QJsonObject{{QStringLiteral("scanned"), true}}}}),
                   FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")},
                                 FakeScreen::mdnsHeader + FakeScreen::instance + QStringLiteral("\t_adb-tls-pairing._tcp\t10.1.1.1:1\n"))},
                  QJsonObject{{QStringLiteral("paired"), false}, {QStringLiteral("connected"), false}, {QStringLiteral("owner"), false}});

        QString password;
        const Outcome outcome = run({QStringLiteral("pair-qr"), QStringLiteral("--apk"), m_apk}, [&](QProcess &process) {
            QString shown;
            QRegularExpressionMatch match;
            const QRegularExpression payload(QStringLiteral("^WIFI:T:ADB;S:(tessary-[A-Za-z0-9]{10});P:([A-Za-z0-9]{12});;$"),
                                             QRegularExpression::MultilineOption);
            while (!(match = payload.match(shown)).hasMatch() && process.waitForReadyRead(10000))
                shown += QString::fromUtf8(process.readAllStandardOutput());
            QVERIFY2(match.hasMatch(), qPrintable(shown));
            QVERIFY(shown.contains(QChar(0x2584)) || shown.contains(QChar(0x2580)));
            password = match.captured(2);
            // The scan-dependent listings stay ahead of the defaults.
            QJsonArray rules;
            rules << FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")},
                                   FakeScreen::mdnsHeader + QStringLiteral("adb-Q-connect\t_adb-tls-connect._tcp\t") + qrHost + QStringLiteral(":41999\n"),
                                   {{QStringLiteral("if"), QJsonObject{{QStringLiteral("paired"), true}}}})
                  << FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")},
                                   FakeScreen::mdnsHeader + QStringLiteral("{service}\t_adb-tls-pairing._tcp\t") + qrHost + QStringLiteral(":37999\n"),
                                   {{QStringLiteral("if"), QJsonObject{{QStringLiteral("scanned"), true}}}})
                  << FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")}, FakeScreen::mdnsHeader)
                  << FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")}, FakeScreen::devicesHeader,
                                   {{QStringLiteral("if"), QJsonObject{{QStringLiteral("connected"), false}}}})
                  << FakeAdb::rule({QStringLiteral("pair"), qrHost + QStringLiteral(":37999")},
                                   QStringLiteral("Successfully paired to ") + qrHost + QStringLiteral(":37999 [guid=adb-Q]\n"),
                                   {{QStringLiteral("stdin"), password + QLatin1Char('\n')},
                                    {QStringLiteral("set"), QJsonObject{{QStringLiteral("paired"), true}, {QStringLiteral("scanned"), false}}}})
                  << FakeAdb::rule({QStringLiteral("connect"), qrHost + QStringLiteral(":41999")},
                                   QStringLiteral("connected to ") + qrHost + QStringLiteral(":41999\n"));
            for (const QJsonValue &rule : FakeScreen::defaultRules())
                rules << rule;
            fake.setRules(rules);
            // The screen scans the code.
            fake.setState(QStringLiteral("service"), match.captured(1));
            fake.setState(QStringLiteral("scanned"), true);
        });
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.out + outcome.err));
        QVERIFY2(outcome.out.trimmed().endsWith(Messages::success()), qPrintable(outcome.out + outcome.err));
        QCOMPARE(fake.inputsTo({QStringLiteral("pair"), qrHost + QStringLiteral(":37999")}), QStringList{password + QLatin1Char('\n')});
        QVERIFY(fake.called({QStringLiteral("connect"), qrHost + QStringLiteral(":41999")}));
    }

    // Two USB screens in one call: one report each, in the order named; history records both.
    void setsUpSeveralScreens()
    {
        FakeAdb fake;
        fake.install();
        QJsonArray rules{FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")},
                                       FakeScreen::devicesHeader
                                           + QStringLiteral("0123456789ABCDEF       device usb:1-1 product:oriole model:Pixel_6 "
                                                            "transport_id:1\nR58M40ABCDE            device usb:1-2 "
                                                            "product:a10 model:Panel_A10 transport_id:2\n"))};
        for (const QJsonValue &rule : FakeScreen::defaultRules())
            rules << rule;
        fake.load(rules, FakeScreen::initialState());
        const QStringList screens{QStringLiteral("R58M40ABCDE"), QStringLiteral("0123456789ABCDEF")};

        const Outcome outcome = run(QStringList{QStringLiteral("setup")} + screens
                                    + QStringList{QStringLiteral("--apk"), m_apk, QStringLiteral("--json"), QStringLiteral("--jobs"),
                                                  QStringLiteral("2")});
        QCOMPARE(outcome.exitCode, 0);
        const QJsonArray reports = QJsonDocument::fromJson(outcome.out.toUtf8()).array();
        QCOMPARE(reports.size(), 2);
        for (const QJsonValue &report : reports)
            QCOMPARE(report.toObject().value(QStringLiteral("success")), QJsonValue(true));
        QVERIFY(reports[0].toObject().value(QStringLiteral("log")).toString().contains(QLatin1String("-s R58M40ABCDE install")));
        QVERIFY(reports[1].toObject().value(QStringLiteral("log")).toString().contains(QLatin1String("-s 0123456789ABCDEF install")));

        const Outcome history = run({QStringLiteral("history"), QStringLiteral("--json")});
        QCOMPARE(history.exitCode, 0);
        const QJsonArray entries = QJsonDocument::fromJson(history.out.toUtf8()).array();
        QVERIFY(entries.size() >= 2);
        QStringList serials;
        for (qsizetype i = entries.size() - 2; i < entries.size(); ++i) {
            const QJsonObject object = entries[i].toObject();
            serials << object.value(QStringLiteral("adbSerial")).toString();
            QCOMPARE(object.value(QStringLiteral("serialNumber")).toString(), FakeScreen::serialNumber);
            QCOMPARE(object.value(QStringLiteral("apkSource")).toString(), QStringLiteral("local"));
            // A local file's version is its own versionName.
            QCOMPARE(object.value(QStringLiteral("apkVersion")), QJsonValue(QStringLiteral("2.3.1")));
            QCOMPARE(object.value(QStringLiteral("apkSigner")).toString(), TestApks::Key::named(QStringLiteral("tessary")).sha256());
            QCOMPARE(object.value(QStringLiteral("apkSha256")).toString(),
                     QString::fromLatin1(QCryptographicHash::hash(TestApks::apk(), QCryptographicHash::Sha256).toHex()));
            QCOMPARE(object.value(QStringLiteral("success")), QJsonValue(true));
        }
        serials.sort();
        QCOMPARE(serials, (QStringList{QStringLiteral("0123456789ABCDEF"), QStringLiteral("R58M40ABCDE")}));

        const Outcome csv = run({QStringLiteral("history"), QStringLiteral("--csv")});
        QCOMPARE(csv.exitCode, 0);
        QVERIFY(csv.out.startsWith(History::csvColumns.join(QLatin1Char(',')) + QStringLiteral("\r\n")));
        // A successful run with a local APK: nothing verified against a published digest, no
        // reason; the APK's own package, version code, signer and verdict.
        const QString lastRow = csv.out.trimmed().section(QStringLiteral("\r\n"), -1);
        QVERIFY2(lastRow.contains(QStringLiteral(",,succeeded,none,"))
                     && lastRow.endsWith(QStringLiteral(",com.tessary.app,231,")
                                         + TestApks::Key::named(QStringLiteral("tessary")).sha256() + QStringLiteral(",true,run")),
                 qPrintable(csv.out));

        // Text output names each screen once several run; one failure makes the exit status 1.
        QJsonArray failing{FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("0123456789ABCDEF"), QStringLiteral("shell"),
                                          QStringLiteral("dpm"), QStringLiteral("list-owners")},
                                         FakeScreen::otherOwnerListing)};
        for (const QJsonValue &rule : rules)
            failing << rule;
        fake.load(failing, FakeScreen::initialState());
        const Outcome mixed = run({QStringLiteral("setup"), QStringLiteral("--all"), QStringLiteral("--apk"), m_apk});
        QCOMPARE(mixed.exitCode, 1);
        QVERIFY2(mixed.out.contains(QStringLiteral("[Pixel 6 (USB)] failed  Check the screen: ")), qPrintable(mixed.out));
        QVERIFY2(mixed.out.contains(QStringLiteral("[Panel A10 (USB)] ") + Messages::success()), qPrintable(mixed.out));
    }

    // Text from a screen never reaches the terminal raw: a model name cannot forge lines or clear the screen.
    void screenTextIsEscaped()
    {
        FakeAdb fake;
        fake.install();
        QJsonArray rules{FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("getprop"),
                                        QStringLiteral("ro.product.model")},
                                       QStringLiteral("Evil\ndone    Forged step\x1b[2J"))};
        for (const QJsonValue &rule : threeScreens())
            rules << rule;
        fake.load(rules, FakeScreen::initialState());
        const Outcome text = run({QStringLiteral("setup"), QStringLiteral("0123456789ABCDEF"), QStringLiteral("--apk"), m_apk});
        QCOMPARE(text.exitCode, 0);
        QVERIFY2(!text.out.contains(QChar(0x1b)), qPrintable(text.out));
        QVERIFY2(text.out.contains(QStringLiteral("Evil\\ndone    Forged step\\x1b[2J")), qPrintable(text.out));
        QVERIFY(!text.out.contains(QStringLiteral("\ndone    Forged step")));
        // JSON keeps the text exact.
        const Outcome json = run({QStringLiteral("setup"), QStringLiteral("0123456789ABCDEF"), QStringLiteral("--apk"), m_apk,
                                  QStringLiteral("--json")});
        QCOMPARE(this->json(json.out).value(QStringLiteral("screen")).toString(),
                 QStringLiteral("Evil\ndone    Forged step\x1b[2J \u2022 Android 14"));
    }

#if defined(Q_OS_UNIX)
    // A system bus that takes connections but never answers (a stuck dbus-daemon) costs the
    // listing a couple of seconds, and says so; a signal meanwhile ends it in order.
    void stuckSystemBus_data()
    {
        QTest::addColumn<bool>("interrupt");
        QTest::newRow("waits, then lists with adb alone") << false;
        QTest::newRow("SIGTERM while it waits") << true;
    }
    void stuckSystemBus()
    {
        QFETCH(bool, interrupt);
        FakeAdb fake;
        fake.install();
        fake.load(threeScreens(), FakeScreen::initialState());
        const QTemporaryDir dir;
        QLocalServer stuck;
        QVERIFY(stuck.listen(dir.filePath(QStringLiteral("system_bus_socket"))));
        const QByteArray before = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(stuck.fullServerName()));
        const auto restore = qScopeGuard([&] { qputenv("DBUS_SYSTEM_BUS_ADDRESS", before); });
        const Outcome outcome = run({QStringLiteral("list")}, [&](QProcess &process) {
            if (!interrupt)
                return;
            QTRY_VERIFY_WITH_TIMEOUT(stuck.hasPendingConnections() || fake.called({QStringLiteral("start-server")}), 30000);
            ::kill(pid_t(process.processId()), SIGTERM);
        });
        const QString printed = outcome.out + outcome.err;
        if (interrupt) {
            QVERIFY2(outcome.exitCode == 130, qPrintable(printed));
            QVERIFY2(outcome.err.contains(QLatin1String("interrupted")), qPrintable(printed));
            return;
        }
        QVERIFY2(outcome.exitCode == 0, qPrintable(printed));
        QVERIFY2(outcome.out.contains(QLatin1String("0123456789ABCDEF")), qPrintable(printed));
        QVERIFY2(outcome.err.contains(QLatin1String("did not answer")), qPrintable(printed));
    }

    // Ctrl-C, kill, a closed terminal or SSH session, Ctrl-\ or SIGUSR1 during an install cancels
    // the run, still reports and records it, exits 130 and leaves no adb behind.
    void interruptedDuringInstall_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGQUIT") << int(SIGQUIT);
        QTest::newRow("SIGUSR1") << int(SIGUSR1);
    }
    void interruptedDuringInstall()
    {
        QFETCH(int, signal);
        FakeAdb fake;
        fake.install();
        QJsonArray rules{FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("install"), QStringLiteral("**")},
                                       QStringLiteral("Performing Streamed Install\n"), {{QStringLiteral("hang"), true}})};
        for (const QJsonValue &rule : threeScreens())
            rules << rule;
        fake.load(rules, FakeScreen::initialState());
        const qsizetype recorded = history().size();
        const Outcome outcome = run({QStringLiteral("setup"), QStringLiteral("0123456789ABCDEF"), QStringLiteral("--apk"), m_apk,
                                     QStringLiteral("--json")},
                                    [&](QProcess &process) {
                                        QTRY_VERIFY_WITH_TIMEOUT(fake.called({QStringLiteral("-s"), QStringLiteral("0123456789ABCDEF"),
                                                                              QStringLiteral("install")}),
                                                                 30000);
                                        ::kill(pid_t(process.processId()), signal);
                                    });
        QCOMPARE(outcome.exitCode, 130);
        const QJsonObject report = json(outcome.out);
        QCOMPARE(report.value(QStringLiteral("success")), QJsonValue(false));
        QCOMPARE(report.value(QStringLiteral("outcome")).toString(), QStringLiteral("cancelled"));
        QCOMPARE(report.value(QStringLiteral("reason")).toString(), QStringLiteral("cancelled"));
        QCOMPARE(report.value(QStringLiteral("message")).toString(), Messages::cancelled());
        const QJsonArray steps = report.value(QStringLiteral("steps")).toArray();
        QCOMPARE(steps[4].toObject().value(QStringLiteral("state")).toString(), QStringLiteral("failed"));
        QCOMPARE(steps[4].toObject().value(QStringLiteral("detail")).toString(), QStringLiteral("Cancelled"));
        // The hanging fake adb was ended with the tool.
        QProcess pgrep;
        pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-f"), fake.androidHome()});
        QVERIFY(pgrep.waitForFinished(10000));
        QVERIFY2(pgrep.readAllStandardOutput().trimmed().isEmpty(), "an adb child outlived the tool");
        const QJsonArray entries = history();
        QCOMPARE(entries.size(), recorded + 1);
        QCOMPARE(entries.last().toObject().value(QStringLiteral("message")).toString(), Messages::cancelled());
    }

    // A reader that went away (`setup … | true`) or a closed standard output ends nothing: the
    // run goes on to its end and into the history, and the lost report makes the exit status 1.
    void reportThatCannotBeWritten_data()
    {
        QTest::addColumn<bool>("json");
        QTest::addColumn<int>("gone");
        QTest::addColumn<QString>("complaint");
        enum { readerOfStdout, closedStdout, readersOfBoth };
        const QString lost = QStringLiteral("Couldn't write the report: ");
        for (const bool json : {false, true}) {
            const char *format = json ? "JSON" : "text";
            QTest::addRow("%s, reader gone", format) << json << int(readerOfStdout) << lost + QStringLiteral("Broken pipe\n");
            QTest::addRow("%s, stdout closed", format) << json << int(closedStdout)
                                                      << lost + QStringLiteral("Bad file descriptor\n");
            QTest::addRow("%s, stderr's reader gone too", format) << json << int(readersOfBoth) << QString();
        }
    }
    void reportThatCannotBeWritten()
    {
        QFETCH(bool, json);
        QFETCH(int, gone);
        QFETCH(QString, complaint);
        FakeAdb fake;
        fake.install();
        fake.load(threeScreens(), FakeScreen::initialState());
        const qsizetype recorded = history().size();
        QStringList arguments{QStringLiteral("setup"), QStringLiteral("0123456789ABCDEF"), QStringLiteral("--apk"), m_apk};
        if (json)
            arguments << QStringLiteral("--json");
        const Outcome outcome = run(arguments, {}, [gone] {
            if (gone == 1) {
                ::close(STDOUT_FILENO);
                return;
            }
            // A pipe whose reading end is closed, as after `| true`.
            int ends[2];
            if (::pipe(ends) != 0)
                ::_exit(99);
            ::close(ends[0]);
            ::dup2(ends[1], STDOUT_FILENO);
            if (gone == 2)
                ::dup2(ends[1], STDERR_FILENO);
            ::close(ends[1]);
        });
        QCOMPARE(outcome.exitCode, 1);
        QCOMPARE(outcome.err, complaint);
        QVERIFY(fake.called({QStringLiteral("-s"), QStringLiteral("0123456789ABCDEF"), QStringLiteral("shell"), QStringLiteral("monkey")}));
        const QJsonArray entries = history();
        QCOMPARE(entries.size(), recorded + 1);
        QCOMPARE(entries.last().toObject().value(QStringLiteral("success")), QJsonValue(true));
    }
#endif

    // A USB serial that begins with '-' is named after "--", where it is no option.
    void screenIdThatBeginsWithADash()
    {
        FakeAdb fake;
        fake.install();
        QJsonArray rules{FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")},
                                       FakeScreen::devicesHeader
                                           + QStringLiteral("-R58M40ABCDE           device usb:1-2 product:a10 model:Panel_A10 "
                                                            "transport_id:2\n"))};
        for (const QJsonValue &rule : FakeScreen::defaultRules())
            rules << rule;
        fake.load(rules, FakeScreen::initialState());
        const Outcome outcome = run({QStringLiteral("setup"), QStringLiteral("--apk"), m_apk, QStringLiteral("--json"),
                                     QStringLiteral("--"), QStringLiteral("-R58M40ABCDE")});
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.out + outcome.err));
        QCOMPARE(json(outcome.out).value(QStringLiteral("success")), QJsonValue(true));
        QVERIFY(fake.called({QStringLiteral("-s"), QStringLiteral("-R58M40ABCDE"), QStringLiteral("install")}));
    }

    void qrCodeNobodyScans()
    {
        FakeAdb fake;
        fake.install();
        fake.load(FakeScreen::defaultRules(), FakeScreen::initialState());
        const Outcome outcome = run({QStringLiteral("pair-qr"), QStringLiteral("--timeout"), QStringLiteral("1"), QStringLiteral("--json")});
        QCOMPARE(outcome.exitCode, 1);
        const QJsonObject report = json(outcome.out);
        QCOMPARE(report.value(QStringLiteral("success")), QJsonValue(false));
        QCOMPARE(report.value(QStringLiteral("outcome")).toString(), QStringLiteral("failed"));
        QCOMPARE(report.value(QStringLiteral("reason")).toString(), QStringLiteral("notScanned"));
        QVERIFY(report.value(QStringLiteral("message")).toString().startsWith(QLatin1String("No screen scanned the code")));
        // With --json the code goes to standard error, keeping standard output one document.
        QVERIFY(outcome.err.contains(QLatin1String("WIFI:T:ADB;S:tessary-")));
        QVERIFY(!fake.called({QStringLiteral("pair")}));
    }

    // A history that is there but cannot be read is not shown as an empty one, in any format.
    void unreadableHistory_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("table") << QStringList{QStringLiteral("history")};
        QTest::newRow("json") << QStringList{QStringLiteral("history"), QStringLiteral("--json")};
        QTest::newRow("csv") << QStringList{QStringLiteral("history"), QStringLiteral("--csv")};
    }
    void unreadableHistory()
    {
        QFETCH(QStringList, arguments);
        // A folder in the file's place; what earlier cases recorded waits aside meanwhile.
        const QString path = QFileInfo(SetupModel::historyFile()).absoluteFilePath();
        const QString aside = path + QStringLiteral(".aside");
        QVERIFY(!QFile::exists(aside));
        const bool hadHistory = QFile::exists(path);
        if (hadHistory)
            QVERIFY(QFile::rename(path, aside));
        QVERIFY(QDir().mkpath(path));
        const auto restore = qScopeGuard([&] {
            QDir().rmdir(path);
            if (hadHistory)
                QFile::rename(aside, path);
        });

        const Outcome outcome = run(arguments);
        QCOMPARE(outcome.exitCode, 1);
        QCOMPARE(outcome.err, QStringLiteral("Couldn't read %1: Is a directory\n").arg(path));
        QCOMPARE(outcome.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
