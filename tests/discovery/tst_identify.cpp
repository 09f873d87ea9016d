// Identify: the command lines, how the screen's answer is read, and the model's operation
// against a fake adb (where the transcript goes, what it refuses).

#include "adb/adbcommands.h"
#include "discovery/identify.h"
#include "setup/setupmodel.h"

#include "support/fakeadb.h"
#include "support/runprobe.h"
#include "support/testenvironment.h"

#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString serial = QStringLiteral("R58M123ABCD");
const Screen attached{serial, QStringLiteral("Panel A10 (USB)"), std::nullopt, std::nullopt, serial, true, serial, QStringLiteral("1-4")};

QStringList postCall(const QString &label)
{
    return AdbCommands::postIdentifyNotification(serial, label).arguments;
}

const QStringList wakeCall{QStringLiteral("-s"), serial, QStringLiteral("shell"), QStringLiteral("input"),
                           QStringLiteral("keyevent"), QStringLiteral("KEYCODE_WAKEUP")};

// What `cmd notification post` prints on Android 10 and later (NotificationShellCmd).
const QString postedAnswer = QStringLiteral(
    "posting:\n  Notification(channel=shellcmd shortcut=null contentView=null vibrate=null sound=null defaults=0x0 "
    "flags=0x0 color=0x00000000 category=null vis=PRIVATE)\n");

} // namespace

class TestIdentify : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::isolate(); }
    void init() { QSettings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup")).clear(); }

    // adb joins the words after "shell" with spaces and the screen's sh splits them again:
    // every label reaches `cmd` as one word, unchanged, and runs nothing. Checked with the
    // local sh, which quotes as Android's does.
    void labelReachesTheScreenAsOneWord_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("plain") << "Lobby";
        QTest::newRow("spaces and brackets") << "Panel A10 (USB)";
        QTest::newRow("single quotes") << "Bob's 'front' desk";
        QTest::newRow("double quotes and backslashes") << "say \"hi\" \\ there\\";
        QTest::newRow("command substitution") << "$(touch identify-ran) `touch identify-ran`";
        QTest::newRow("variables and globs") << "$HOME * ? [a] ~";
        QTest::newRow("separators") << "a; touch identify-ran && b | c > d";
        QTest::newRow("starts with a dash") << "-t evil";
        QTest::newRow("line break") << "first\nsecond";
        QTest::newRow("not ASCII") << "Écran d’accueil 大厅";
        QTest::newRow("empty") << "";
    }
    void labelReachesTheScreenAsOneWord()
    {
        QFETCH(QString, label);
        const QStringList arguments = postCall(label);
        QCOMPARE(arguments.mid(0, 3), (QStringList{QStringLiteral("-s"), serial, QStringLiteral("shell")}));
        // The remote command line as adb builds it, with `cmd` standing in for Android's.
        const QString remote = arguments.mid(3).join(QLatin1Char(' '));
        const QString folder = TestEnvironment::freshFolder(QStringLiteral("identify-sh"));
        QProcess sh;
        sh.setWorkingDirectory(folder);
        sh.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("cmd() { for word in \"$@\"; do printf '%s\\0' \"$word\"; done; }; ") + remote});
        QVERIFY(sh.waitForFinished(10000));
        QCOMPARE(sh.exitCode(), 0);
        QStringList words = QString::fromUtf8(sh.readAllStandardOutput()).split(QChar(0));
        QCOMPARE(words.takeLast(), QString());
        QCOMPARE(words, (QStringList{QStringLiteral("notification"), QStringLiteral("post"), QStringLiteral("-S"),
                                     QStringLiteral("bigtext"), QStringLiteral("-t"), QStringLiteral("Tessary Setup"),
                                     QStringLiteral("identify"), label}));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/identify-ran")));
    }

    // Only Android's "posting:" answer means a notification is up; Android's own errors exit
    // 0 too, and older screens answer in words of their own.
    void whetherItPosted_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("posted");
        QTest::newRow("Android 10+") << 0 << postedAnswer << true;
        QTest::newRow("Android 8-9: no post command") << 255 << "Unknown command: post" << false;
        QTest::newRow("Android 7: no shell command") << 0 << "No shell command implementation." << false;
        QTest::newRow("Android 6: no cmd") << 0 << "/system/bin/sh: cmd: not found" << false;
        QTest::newRow("no notification service") << 20 << "cmd: Can't find service: notification" << false;
        QTest::newRow("Android's own error") << 0
                                             << "Error occurred. Check logcat for details. Invalid notification (no valid small icon)"
                                             << false;
        QTest::newRow("device gone") << 1 << "adb: device 'R58M123ABCD' not found" << false;
        QTest::newRow("posting in a message") << 0 << "Error occurred. Check logcat for details. posting: failed" << false;
    }
    void whetherItPosted()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(bool, posted);
        QCOMPARE(Identify::posted(CommandResult::exited(exitCode, output)), posted);
        // A time-out that ends with the text in it is no answer either.
        if (posted)
            QVERIFY(!Identify::posted(CommandResult{CommandResult::Ending::timedOut, -1, output, 15, {}}));
    }

    // The screen shows a notification where it can, is woken where it cannot, and a screen
    // that does not answer is said so; all of it in the screen's transcript.
    void identifiesTheScreen_data()
    {
        QTest::addColumn<QJsonArray>("rules");
        QTest::addColumn<bool>("woken");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("answer");
        const auto post = [](const QString &out, int rc) {
            return FakeAdb::rule(postCall(attached.label), out, {{QStringLiteral("rc"), rc}});
        };
        const QJsonObject wake = FakeAdb::rule(wakeCall, {});
        QTest::newRow("Android 10+") << QJsonArray{post(postedAnswer, 0)} << false << int(Identify::Outcome::notified)
                                     << QString();
        QTest::newRow("Android 9") << QJsonArray{post(QStringLiteral("Unknown command: post\n"), 255), wake} << true
                                   << int(Identify::Outcome::woken) << QString();
        // adb answered, and its answer is what the operator reads, not "did not answer".
        QTest::newRow("no notification service")
            << QJsonArray{post(QStringLiteral("Can't find service: notification\n"), 20),
                          FakeAdb::rule(wakeCall, QStringLiteral("Error: no input device\n"), {{QStringLiteral("rc"), 1}})}
            << true << int(Identify::Outcome::noAnswer) << QStringLiteral("Can't find service: notification");
        const QJsonObject gone{{QStringLiteral("args"), QJsonArray{QStringLiteral("-s"), serial, QStringLiteral("**")}},
                               {QStringLiteral("err"), QStringLiteral("adb: device 'R58M123ABCD' not found\n")},
                               {QStringLiteral("rc"), 1}};
        QTest::newRow("gone") << QJsonArray{gone} << true << int(Identify::Outcome::noAnswer)
                              << QStringLiteral("adb: device 'R58M123ABCD' not found");
    }
    void identifiesTheScreen()
    {
        QFETCH(QJsonArray, rules);
        QFETCH(bool, woken);
        QFETCH(int, outcome);
        QFETCH(QString, answer);
        FakeAdb fake;
        fake.setRules(rules);
        fake.install();
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        QSignalSpy logged(model.identifier(), &ScreenIdentifier::screenLogChanged);

        QVERIFY(model.identifier()->identify(attached, attached.label));
        QVERIFY(model.identifier()->isIdentifying(serial));
        // Once at a time.
        QVERIFY(!model.identifier()->identify(attached, attached.label));
        QTRY_VERIFY(!model.identifier()->isIdentifying(serial));

        QList<QStringList> expected{postCall(attached.label)};
        if (woken)
            expected << wakeCall;
        QCOMPARE(fake.calls(), expected);
        const QString log = model.identifier()->screenLog(serial);
        QVERIFY2(log.startsWith(QStringLiteral("$ adb -s R58M123ABCD shell cmd notification post -S bigtext -t 'Tessary Setup' "
                                               "identify 'Panel A10 (USB)'\n")),
                 qPrintable(log));
        QCOMPARE(log.contains(QStringLiteral("$ adb -s R58M123ABCD shell input keyevent KEYCODE_WAKEUP")), woken);
        QVERIFY2(log.endsWith(Identify::outcomeText(Identify::Outcome(outcome), answer) + QLatin1Char('\n')), qPrintable(log));
        if (!answer.isEmpty())
            QVERIFY(log.endsWith(QStringLiteral("adb answered: ") + answer + QLatin1Char('\n')));
        QVERIFY(!logged.isEmpty());
        QVERIFY(logged.first().first().toString() == serial);
    }

    // A screen with a run gets the lines in that run's transcript; the screen's own stays empty.
    void screenWithARunKeepsOneTranscript()
    {
        FakeAdb fake;
        fake.setRules({FakeAdb::rule(postCall(attached.label), postedAnswer)});
        fake.install();
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        ProvisioningRun *run = RunProbe::idleRun(model, attached);
        RunProbe::appendLog(run, QStringLiteral("$ adb -s R58M123ABCD shell getprop ro.product.model\nPanel A10\n"));
        QVERIFY(model.identifier()->identify(attached, attached.label));
        QTRY_VERIFY(!model.identifier()->isIdentifying(serial));
        QVERIFY(run->log().startsWith(QStringLiteral("$ adb -s R58M123ABCD shell getprop")));
        QVERIFY2(run->log().endsWith(Identify::outcomeText(Identify::Outcome::notified) + QLatin1Char('\n')),
                 qPrintable(run->log()));
        QCOMPARE(model.identifier()->screenLog(serial), QString());
        run->cancelNow();
    }

    // Nothing runs for a screen adb has not connected (a Wi-Fi screen waiting to pair), nor
    // without an adb.
    void refusedWithoutAConnection()
    {
        FakeAdb fake;
        fake.setRules({});
        fake.install();
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        const Screen waiting{QStringLiteral("192.168.1.50"), QStringLiteral("192.168.1.50"),
                             QStringLiteral("192.168.1.50:37001"), std::nullopt, std::nullopt, false};
        QVERIFY(!model.identifier()->identify(waiting, waiting.label));
        QVERIFY(!model.identifier()->isIdentifying(waiting.id));

        qunsetenv("ANDROID_HOME");
        SetupModel withoutAdb(nullptr, TestEnvironment::adbCandidates());
        QVERIFY(!withoutAdb.adbChoice()->path());
        QVERIFY(!withoutAdb.identifier()->identify(attached, attached.label));
        QTest::qWait(50);
        QCOMPARE(fake.calls(), QList<QStringList>{});
    }
};

QTEST_MAIN(TestIdentify)
#include "tst_identify.moc"
