#include "adb/adbcommands.h"
#include "run/steps.h"
#include "server/serveraddress.h"
#include "settings/preferences.h"
#include "setup/setupmodel.h"

#include "support/fakeadb.h"
#include "support/memorysecretstore.h"
#include "support/runprobe.h"
#include "support/runview.h"
#include "support/testenvironment.h"

#include <QCoro/QCoroTask>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

// The model core: preferences, runs per screen, the step primitives, the log and the logging adb wrapper.
class TestSetupModel : public QObject
{
    Q_OBJECT

    static QSettings preferences() { return QSettings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup")); }

    static Screen lobby() { return Screen{QStringLiteral("x"), QStringLiteral("Lobby"), {}, {}, {}, false}; }

    // A model in the middle of a run: nine fresh steps, busy.
    static void startRun(SetupModel &model)
    {
        // No adb and a screen without addresses: the run would wait for discovery, so
        // only the state that setUp builds synchronously is used here.
        model.setTimings({std::chrono::hours(1), std::chrono::hours(1), std::chrono::milliseconds(100)});
        model.setUp(Screen{QStringLiteral("x"), QStringLiteral("Lobby"), {}, {}, {}, false}, {}, {}, {});
    }

private Q_SLOTS:
    void initTestCase() { TestEnvironment::isolate(); }
    void init() { preferences().clear(); qunsetenv("ANDROID_HOME"); }

    void serverURLPreference_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing stored") << QVariant() << SetupModel::defaultServerURL();
        QTest::newRow("empty text stored") << QVariant(QString()) << QString();
        QTest::newRow("text stored") << QVariant(QStringLiteral("https://halvex.example.org"))
                                     << QStringLiteral("https://halvex.example.org");
    }
    void serverURLPreference()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        if (stored.isValid())
            preferences().setValue(Preferences::serverURLKey, stored);
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        QCOMPARE(model.serverURL(), expected);
        // Creation writes nothing.
        QCOMPARE(preferences().contains(Preferences::serverURLKey), stored.isValid());
    }

    void serverURLIsStoredOnEveryAssignment()
    {
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        QSignalSpy changed(&model, &SetupModel::serverURLChanged);
        model.setServerURL(QStringLiteral("https://a.example"));
        QCOMPARE(preferences().value(Preferences::serverURLKey).toString(), QStringLiteral("https://a.example"));
        model.setServerURL(QStringLiteral("https://a.example/"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(SetupModel(nullptr, TestEnvironment::adbCandidates()).serverURL(), QStringLiteral("https://a.example/"));

        // A URL for one headless run is used but never stored.
        model.useServerURLWithoutStoring(QStringLiteral("https://once.example"));
        QCOMPARE(model.serverURL(), QStringLiteral("https://once.example"));
        QCOMPARE(preferences().value(Preferences::serverURLKey).toString(), QStringLiteral("https://a.example/"));
    }

    // The password is taken out of the address as typed, and only the password.
    void serverAddressPassword_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("withoutPassword");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("secretKey");
        QTest::newRow("user and password") << QStringLiteral("http://operator:S3cretPw@Halvex.local:8080/base/")
                                           << QStringLiteral("http://operator@Halvex.local:8080/base/")
                                           << QStringLiteral("S3cretPw") << QStringLiteral("http://operator@halvex.local:8080");
        QTest::newRow("encoded @ and colon") << QStringLiteral("https://op:p%40ss%3Aw@[fd00::5]:8443")
                                             << QStringLiteral("https://op@[fd00::5]:8443") << QStringLiteral("p@ss:w")
                                             << QStringLiteral("https://op@[fd00::5]:8443");
        QTest::newRow("user only") << QStringLiteral("http://operator@host") << QStringLiteral("http://operator@host")
                                   << QString() << QStringLiteral("http://operator@host");
        QTest::newRow("@ in the path") << QStringLiteral("http://host/a:b@c") << QStringLiteral("http://host/a:b@c")
                                       << QString() << QString();
        QTest::newRow("password without user") << QStringLiteral("http://:pw@host") << QStringLiteral("http://host")
                                               << QStringLiteral("pw") << QString();
        QTest::newRow("no scheme") << QStringLiteral("operator:pw@host") << QStringLiteral("operator:pw@host")
                                   << QString() << QString();
    }
    void serverAddressPassword()
    {
        QFETCH(QString, address);
        QFETCH(QString, withoutPassword);
        QFETCH(QString, password);
        QFETCH(QString, secretKey);
        QCOMPARE(ServerAddress::withoutPassword(address), withoutPassword);
        QCOMPARE(ServerAddress::password(address), password);
        QCOMPARE(ServerAddress::secretKey(address), secretKey);
        // Put back together, it is the same address (encoded as it must be).
        QCOMPARE(QUrl(ServerAddress::withPassword(withoutPassword, password)), QUrl(address));
    }

    // The command line reads a password the window keeps in the secret store, and writes
    // nothing: neither the settings nor the store, not even to move an old file's password.
    void commandLineReadsThePasswordAndStoresNothing()
    {
        const QString bare = QStringLiteral("http://operator@127.0.0.1:8080");
        const QString password = QStringLiteral("S3cretPw");
        auto secrets = std::make_shared<MemorySecretStore>();
        secrets->secrets.insert(bare, password);
        preferences().setValue(Preferences::serverURLKey, bare);
        {
            SetupModel model(nullptr, TestEnvironment::adbCandidates(), Preferences::Mode::readOnly, secrets);
            QCoro::waitFor(model.serverSetting()->passwordRead());
            QCOMPARE(model.serverURL(), ServerAddress::withPassword(bare, password));
            model.setServerURL(QStringLiteral("http://other:Pw2@127.0.0.1:9"));
        }
        const QString old = ServerAddress::withPassword(bare, QStringLiteral("OldPw"));
        preferences().setValue(Preferences::serverURLKey, old);
        {
            SetupModel model(nullptr, TestEnvironment::adbCandidates(), Preferences::Mode::readOnly, secrets);
            QCOMPARE(model.serverURL(), old);
        }
        // Asked synchronously when at all: nothing is left to wait for.
        QCOMPARE(secrets->changes, QStringList());
        QCOMPARE(preferences().value(Preferences::serverURLKey).toString(), old);
    }

    void apkSourceTexts()
    {
        QCOMPARE(ApkSources::all(), (QList<ApkSource>{ApkSource::published, ApkSource::localFile}));
        QCOMPARE(ApkSources::text(ApkSource::published), QStringLiteral("Latest published"));
        QCOMPARE(ApkSources::fromText(QStringLiteral("Local APK file")), std::optional(ApkSource::localFile));
        QCOMPARE(ApkSources::fromText(QStringLiteral("Latest published")), std::optional(ApkSource::published));
        QCOMPARE(ApkSources::fromText(QStringLiteral("local apk file")), std::nullopt);
        QCOMPARE(ApkSources::fromText(QStringLiteral("Local APK file ")), std::nullopt);
    }

    void screensDifferingOnlyInUsbAreNotEqual()
    {
        const Screen a{QStringLiteral("s"), QStringLiteral("S"), {}, {}, QStringLiteral("s"), true};
        Screen b = a;
        QCOMPARE(a, b);
        b.isUSB = false;
        QVERIFY(!(a == b));
    }

    void chooseLocalApk_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("apk") << QStringLiteral("/tmp/Tessary-2.3.1.apk") << true;
        QTest::newRow("upper-case APK") << QStringLiteral("/tmp/Kiosk.APK") << true;
        QTest::newRow("other extension") << QStringLiteral("/tmp/notes.txt") << false;
        QTest::newRow("no extension") << QStringLiteral("/tmp/apk") << false;
        QTest::newRow("nothing") << QString() << false;
    }
    void chooseLocalApk()
    {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        QCOMPARE(model.chooseLocalApk(path), accepted);
        QCOMPARE(model.localApk(), accepted ? std::optional(path) : std::nullopt);
        QCOMPARE(model.apkSource(), accepted ? ApkSource::localFile : ApkSource::published);
    }

    void stepsOfARun()
    {
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        startRun(model);
        QVERIFY(RunView::busy(model));
        QCOMPARE(RunView::activeScreenLabel(model), std::optional(QStringLiteral("Lobby")));
        QStringList titles;
        for (const Step &step : RunView::steps(model)) {
            QCOMPARE(step.state, StepState::pending);
            QVERIFY(step.detail.isEmpty());
            titles << step.title;
        }
        QCOMPARE(titles, (QStringList{QStringLiteral("Pair with the screen"), QStringLiteral("Connect"),
                                      QStringLiteral("Check the screen"), QStringLiteral("Get the Tessary app"),
                                      QStringLiteral("Install Tessary"), QStringLiteral("Make Tessary the device owner"),
                                      QStringLiteral("Turn off the Play Protect install prompt"),
                                      QStringLiteral("Verify"), QStringLiteral("Start Tessary")}));
        // Every run gets new identities.
        const QUuid first = RunView::steps(model).first().id;
        QCOMPARE(Steps::fresh().size(), 9);
        QVERIFY(Steps::fresh().first().id != first);
    }

    void setStepBounds()
    {
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        ProvisioningRun *run = RunProbe::idleRun(model, lobby());
        const QList<Step> before = RunView::steps(model);
        QSignalSpy changed(run, &ProvisioningRun::stepsChanged);
        RunProbe::setStep(run, 9, StepState::failed, QStringLiteral("x"));
        RunProbe::setStep(run, -1, StepState::done, QStringLiteral("x"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(RunView::steps(model), before);

        // An empty detail keeps the earlier one.
        RunProbe::setStep(run, 2, StepState::running, QStringLiteral("first"));
        QCOMPARE(changed.count(), 1);
        RunProbe::setStep(run, 2, StepState::done);
        QCOMPARE(RunView::steps(model)[2].state, StepState::done);
        QCOMPARE(RunView::steps(model)[2].detail, QStringLiteral("first"));
    }

    void failEndsTheRun()
    {
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        ProvisioningRun *run = RunProbe::idleRun(model, lobby());
        QVERIFY(RunView::busy(model));
        const QList<Step> before = RunView::steps(model);
        QSignalSpy finished(run, &ProvisioningRun::finished);
        RunProbe::fail(run, 3, QStringLiteral("Broken."));
        QCOMPARE(RunView::steps(model)[3].state, StepState::failed);
        QCOMPARE(RunView::steps(model)[3].detail, QStringLiteral("Broken."));
        QCOMPARE(RunView::resultMessage(model), std::optional(QStringLiteral("Broken.")));
        QVERIFY(!RunView::resultIsSuccess(model));
        QVERIFY(!RunView::busy(model));
        QCOMPARE(RunView::steps(model).mid(4), before.mid(4));
        QCOMPARE(finished.count(), 1);
        // A finished run stays as it ended.
        RunProbe::fail(run, 4, QStringLiteral("Again."));
        QCOMPARE(RunView::resultMessage(model), std::optional(QStringLiteral("Broken.")));
        QCOMPARE(finished.count(), 1);
    }

    // Only the same screen's unfinished run refuses a new one; another screen gets its own run.
    void setUpWhileAScreenRuns()
    {
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        startRun(model);
        ProvisioningRun *first = RunView::latest(model);
        QVERIFY(first);
        QCOMPARE(model.setUp(lobby(), {}, {}, {}), nullptr);
        QCOMPARE(model.runQueue()->runs().size(), 1);
        QCOMPARE(model.runQueue()->latestRun(lobby().id), first);

        ProvisioningRun *second =
            model.setUp(Screen{QStringLiteral("y"), QStringLiteral("Other"), {}, {}, {}, false}, {}, {}, {});
        QVERIFY(second);
        QCOMPARE(model.runQueue()->runs(), (QList<ProvisioningRun *>{first, second}));
        QCOMPARE(second->heading(), QStringLiteral("Other"));
        QCOMPARE(model.runQueue()->latestRun(lobby().id), first);
    }

    void logRule()
    {
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        ProvisioningRun *run = RunProbe::idleRun(model, lobby());
        RunProbe::appendLog(run, QStringLiteral("one"));
        RunProbe::appendLog(run, QStringLiteral("two\n"));
        RunProbe::appendLog(run, QString());
        QCOMPARE(RunView::log(model), QStringLiteral("one\ntwo\n\n"));
    }

    void echoLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("echo");
        QTest::newRow("getprop") << QStringList{QStringLiteral("-s"), QStringLiteral("SER"), QStringLiteral("shell"),
                                                QStringLiteral("getprop"), QStringLiteral("ro.product.model")}
                                 << QStringLiteral("$ adb -s SER shell getprop ro.product.model");
        QTest::newRow("pair masks the code")
            << QStringList{QStringLiteral("pair"), QStringLiteral("10.0.0.2:37001"), QStringLiteral("123456")}
            << QStringLiteral("$ adb pair 10.0.0.2:37001 ******");
        QTest::newRow("QR password masked by its length")
            << QStringList{QStringLiteral("pair"), QStringLiteral("10.0.0.2:1"), QStringLiteral("Ab3dEf7hIj9k")}
            << QStringLiteral("$ adb pair 10.0.0.2:1 ************");
        QTest::newRow("only pairing is masked") << QStringList{QStringLiteral("connect"), QStringLiteral("123456")}
                                             << QStringLiteral("$ adb connect 123456");
        QTest::newRow("arguments are not quoted") << QStringList{QStringLiteral("install"), QStringLiteral("/tmp/my app.apk")}
                                                  << QStringLiteral("$ adb install /tmp/my app.apk");
    }
    void echoLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, echo);
        AdbCommand command{arguments, 10, {}};
        if (arguments.first() == QLatin1String("pair"))
            command.kind = AdbCommand::Kind::pairing;
        QCOMPARE(AdbChannel::echoLine(command), echo);
    }

    void adbWrapperLogsEchoAndOutput()
    {
        FakeAdb fake;
        fake.install();
        fake.setRules({FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("SER"), QStringLiteral("shell"),
                                      QStringLiteral("getprop"), QStringLiteral("ro.product.model")},
                                     QStringLiteral("Panel A10\r\n")),
                       FakeAdb::rule({QStringLiteral("pair"), QStringLiteral("**")}, QStringLiteral("Successfully paired")),
                       FakeAdb::rule({QStringLiteral("quiet")}, {})});
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        QCOMPARE(model.adbChoice()->path(), std::optional(fake.adbPath()));
        ProvisioningRun *run = RunProbe::idleRun(model, lobby());

        CommandResult result = QCoro::waitFor(RunProbe::adb(
            run, {{QStringLiteral("-s"), QStringLiteral("SER"), QStringLiteral("shell"), QStringLiteral("getprop"),
                   QStringLiteral("ro.product.model")},
                  15, {}}));
        QCOMPARE(result, CommandResult::exited(0, QStringLiteral("Panel A10")));
        QCOMPARE(RunView::log(model), QStringLiteral("$ adb -s SER shell getprop ro.product.model\nPanel A10\n"));

        result = QCoro::waitFor(RunProbe::adb(run, {{QStringLiteral("quiet")}, 15, {}}));
        QCOMPARE(RunView::log(model), QStringLiteral("$ adb -s SER shell getprop ro.product.model\nPanel A10\n$ adb quiet\n"));

        // The command reads the code on stdin; the log shows it masked, without adb's prompt.
        result = QCoro::waitFor(RunProbe::adb(run, AdbCommands::pair(QStringLiteral("10.0.0.2:1"), QStringLiteral("654321"))));
        QCOMPARE(fake.calls().last(), (QStringList{QStringLiteral("pair"), QStringLiteral("10.0.0.2:1")}));
        QCOMPARE(fake.inputs().last(), QStringLiteral("654321\n"));
        QCOMPARE(result.output, QStringLiteral("Successfully paired"));
        QVERIFY(RunView::log(model).endsWith(QStringLiteral("$ adb quiet\n$ adb pair 10.0.0.2:1 ******\nSuccessfully paired\n")));
    }

    void missingAdb()
    {
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        QCOMPARE(model.adbChoice()->path(), std::nullopt);
        ProvisioningRun *run = RunProbe::idleRun(model, lobby());
        RunProbe::appendLog(run, QStringLiteral("before"));
        const CommandResult result = QCoro::waitFor(RunProbe::adb(run, {{QStringLiteral("devices")}, 10, {}}));
        QCOMPARE(result, CommandResult::notStarted(QStringLiteral("adb not found")));
        QCOMPARE(RunView::log(model), QStringLiteral("before\n"));
    }
};

QTEST_GUILESS_MAIN(TestSetupModel)
#include "tst_setupmodel.moc"
