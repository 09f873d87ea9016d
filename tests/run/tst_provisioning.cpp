#include "base/messages.h"
#include "discovery/manualentry.h"
#include "history/history.h"
#include "run/apkchecks.h"
#include "setup/setupmodel.h"

#include "support/fakeadb.h"
#include "support/httpstub.h"
#include "support/runview.h"
#include "support/testapks.h"
#include "support/testenvironment.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(Screen)
Q_DECLARE_METATYPE(StepState)

namespace {

using namespace std::chrono_literals;

const QString usbSerial = QStringLiteral("R58M40ABCDE");
const QString admin = QStringLiteral("com.tessary.app/.AdminReceiver");
const QString versionPath = QStringLiteral("/api/app/version?platform=android");

Screen usbScreen()
{
    return Screen{usbSerial, QStringLiteral("Panel A10 (USB)"), std::nullopt, std::nullopt, usbSerial, true};
}

Screen wirelessScreen(std::optional<QString> pair, std::optional<QString> connect)
{
    return Screen{FakeScreen::host, FakeScreen::host, std::move(pair), std::move(connect), std::nullopt, false};
}

QStringList stepLines(const QList<Step> &steps)
{
    QStringList lines;
    for (const Step &step : steps)
        lines << stepStateName(step.state) + (step.detail.isEmpty() ? QString() : QStringLiteral(": ") + step.detail);
    return lines;
}

QStringList shellCall(const QString &serial, const QStringList &command)
{
    return QStringList{QStringLiteral("-s"), serial, QStringLiteral("shell")} + command;
}

QJsonObject shellRule(const QStringList &command, const QString &out, const QJsonObject &extra = {})
{
    return FakeAdb::rule(QStringList{QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell")} + command, out, extra);
}

// The test's rules first, so they override the healthy screen's.
QJsonArray withDefaults(const QJsonArray &overrides, const FakeScreen::Options &options = {})
{
    QJsonArray rules = overrides;
    for (const QJsonValue &rule : FakeScreen::defaultRules(options))
        rules << rule;
    return rules;
}

QJsonObject errRule(const QStringList &args, const QString &out, const QString &err, int rc)
{
    return FakeAdb::rule(args, out, {{QStringLiteral("err"), err}, {QStringLiteral("rc"), rc}});
}

// The step's detail for a test build of Tessary (TestApks::Build, version code 231).
QString tessaryDetail(const QString &versionName)
{
    return Messages::apkDetail(versionName + QStringLiteral(" (231)"),
                               ApkChecks::shortFingerprint(TestApks::Key::named(QStringLiteral("tessary")).sha256()));
}

bool callsContain(const QList<QStringList> &calls, const QString &argument)
{
    return std::any_of(calls.cbegin(), calls.cend(), [&](const QStringList &call) { return call.contains(argument); });
}

// The operator's texts, from where the workflow takes them.
const QString pairingFailed = Messages::pairingFailed();
const QString noConnectPort = Messages::noConnectPort();
const QString anotherOwner = Messages::anotherOwner();
const QString extraUsers = Messages::extraUsers();
const QString differentKey = Messages::differentKey();
const QString installFailed = Messages::installFailed();
const QString alreadySetUp = Messages::alreadySetUp();
const QString androidRefused = Messages::androidRefused();
const QString notListed = Messages::notOwnerAfterAll();
using Messages::connectFailed;

const QString twoAccounts = QStringLiteral(
    "User UserInfo{0:Owner:c13}:\n  Accounts: 2\n    Account {name=kiosk.ops@example.com, type=com.google}\n"
    "    Account {name=ops, type=com.samsung.android.mobileservice}\n\n  Active Sessions: 0\n");
const QString oneAccount = QStringLiteral(
    "User UserInfo{0:Owner:c13}:\n  Accounts: 1\n    Account {name=kiosk.ops@example.com, type=com.google}\n\n"
    "  Active Sessions: 0\n");

} // namespace

// Whole runs through SetupModel against a scripted adb: the steps, the result, the
// commands that ran and did not run, and the log.
class TestProvisioning : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeAdb> m_fake;
    std::unique_ptr<SetupModel> m_model;
    std::unique_ptr<HttpStub> m_stub;
    QString m_apk;

    void prepare(const QJsonArray &rules, const QJsonObject &state)
    {
        m_model.reset();
        m_fake = std::make_unique<FakeAdb>();
        m_fake->load(rules, state);
        m_fake->install();
        m_model = std::make_unique<SetupModel>();
        m_model->setTimings({20ms, 50ms, 200ms});
        QVERIFY(m_model->chooseLocalApk(m_apk));
    }

    // The published build comes from a loopback server; the APK answers with `apkStatus`. The
    // version answer names its digest unless `withDigest` is false.
    void publishFromStub(const QString &version, int apkStatus, bool withDigest = true)
    {
        m_stub = std::make_unique<HttpStub>();
        TestApks::Build build;
        build.versionName = version;
        const QByteArray apk = TestApks::apk(build);
        const QByteArray digest = QCryptographicHash::hash(apk, QCryptographicHash::Sha256).toHex();
        m_stub->setJson(versionPath, "{\"versionName\":\"" + version.toUtf8() + "\",\"url\":\"/files/Tessary-"
                                         + version.toUtf8() + ".apk\""
                                         + (withDigest ? ",\"sha256\":\"" + digest + "\"" : QByteArray()) + "}");
        HttpStub::Response response;
        response.status = apkStatus;
        response.body = apkStatus == 200 ? apk : QByteArray("Not found");
        m_stub->setResponse(QStringLiteral("/files/Tessary-") + version + QStringLiteral(".apk"), response);
        m_model->setApkSource(ApkSource::published);
        m_model->useServerURLWithoutStoring(m_stub->baseUrl().toString());
    }

    // For a scripted adb that hangs: time limits at a twentieth, so the hang ends in about a second.
    void shortenTimeLimits() { m_model->setTimings({20ms, 50ms, 200ms, 0.05}); }

    bool run(const Screen &screen, const QString &code = {}, const std::optional<QString> &pair = std::nullopt,
             const std::optional<QString> &connect = std::nullopt)
    {
        QSignalSpy finished(m_model.get(), &SetupModel::runFinished);
        m_model->setUp(screen, code, pair, connect);
        return finished.wait(60000);
    }

    void verifySuccess()
    {
        QCOMPARE(RunView::resultMessage(*m_model), std::optional(Messages::success()));
        QVERIFY(RunView::resultIsSuccess(*m_model));
        QVERIFY(!RunView::busy(*m_model));
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::isolate();
        m_apk = TestEnvironment::freshFolder(QStringLiteral("apks")) + QStringLiteral("/Tessary-2.3.1.apk");
        QVERIFY(TestApks::write(m_apk));
    }
    void cleanup()
    {
        m_model.reset();
        m_stub.reset();
        m_fake.reset();
        qunsetenv("ANDROID_HOME");
    }

    void usbScreen_noPairingNoConnecting()
    {
        prepare(withDefaults({}), FakeScreen::initialState());
        QVERIFY(run(usbScreen()));
        verifySuccess();
        QCOMPARE(stepLines(RunView::steps(*m_model)),
                 (QStringList{QStringLiteral("done: Already connected"), QStringLiteral("done: ") + usbSerial,
                              QStringLiteral("done: Panel A10, Android 14, no accounts"),
                              QStringLiteral("done: ") + tessaryDetail(QStringLiteral("2.3.1")), QStringLiteral("done"), QStringLiteral("done"),
                              QStringLiteral("done"), QStringLiteral("done: Tessary is device owner"),
                              QStringLiteral("done")}));
        QCOMPARE(RunView::activeScreenLabel(*m_model), std::optional(QStringLiteral("Panel A10 \u2022 Android 14")));

        const QList<QStringList> expected{
            {QStringLiteral("-s"), usbSerial, QStringLiteral("wait-for-device")},
            shellCall(usbSerial, {QStringLiteral("getprop"), QStringLiteral("ro.product.model")}),
            shellCall(usbSerial, {QStringLiteral("getprop"), QStringLiteral("ro.build.version.release")}),
            shellCall(usbSerial, {QStringLiteral("getprop"), QStringLiteral("ro.serialno")}),
            shellCall(usbSerial, {QStringLiteral("getprop"), QStringLiteral("ro.build.version.sdk")}),
            shellCall(usbSerial, {QStringLiteral("dpm"), QStringLiteral("list-owners")}),
            shellCall(usbSerial, {QStringLiteral("dumpsys"), QStringLiteral("account")}),
            shellCall(usbSerial, {QStringLiteral("pm"), QStringLiteral("list"), QStringLiteral("users")}),
            {QStringLiteral("-s"), usbSerial, QStringLiteral("install"), QStringLiteral("-r"), QStringLiteral("-g"), m_apk},
            shellCall(usbSerial, {QStringLiteral("dpm"), QStringLiteral("remove-active-admin"), admin}),
            shellCall(usbSerial, {QStringLiteral("dpm"), QStringLiteral("set-device-owner"), admin}),
            shellCall(usbSerial, {QStringLiteral("settings"), QStringLiteral("put"), QStringLiteral("global"),
                                  QStringLiteral("package_verifier_enable"), QStringLiteral("0")}),
            shellCall(usbSerial, {QStringLiteral("settings"), QStringLiteral("put"), QStringLiteral("global"),
                                  QStringLiteral("verifier_verify_adb_installs"), QStringLiteral("0")}),
            shellCall(usbSerial, {QStringLiteral("settings"), QStringLiteral("put"), QStringLiteral("global"),
                                  QStringLiteral("package_verifier_user_consent"), QStringLiteral("-1")}),
            // Each value read back: silence from put is no proof.
            shellCall(usbSerial, {QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("global"),
                                  QStringLiteral("package_verifier_enable")}),
            shellCall(usbSerial, {QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("global"),
                                  QStringLiteral("verifier_verify_adb_installs")}),
            shellCall(usbSerial, {QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("global"),
                                  QStringLiteral("package_verifier_user_consent")}),
            shellCall(usbSerial, {QStringLiteral("dpm"), QStringLiteral("list-owners")}),
            shellCall(usbSerial, {QStringLiteral("monkey"), QStringLiteral("-p"), QStringLiteral("com.tessary.app"),
                                  QStringLiteral("-c"), QStringLiteral("android.intent.category.LAUNCHER"),
                                  QStringLiteral("1")}),
        };
        QCOMPARE(m_fake->runCalls(), expected);
        QVERIFY(RunView::log(*m_model).startsWith(QStringLiteral("$ adb -s R58M40ABCDE wait-for-device\n"
                                                         "$ adb -s R58M40ABCDE shell getprop ro.product.model\n"
                                                         "Panel A10\n")));
        QVERIFY(RunView::log(*m_model).contains(QStringLiteral("$ adb -s R58M40ABCDE shell monkey -p com.tessary.app")));
        // The refusal to remove an admin that was never there is said to be expected, once, after it.
        QVERIFY(RunView::log(*m_model).contains(
            QStringLiteral("ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver} 0\n"
                           "(This refusal is expected: Tessary was not an active admin yet.)\n"
                           "$ adb -s R58M40ABCDE shell dpm set-device-owner")));
        QCOMPARE(RunView::log(*m_model).count(QStringLiteral("This refusal is expected")), 1);
    }

    void pairingThenConnecting()
    {
        prepare(withDefaults({}), FakeScreen::initialState());
        // When busy clears, the result is already shown and the final pass has not yet run.
        bool successWhenIdle = false;
        qsizetype callsWhenIdle = -1;
        QSignalSpy finished(m_model.get(), &SetupModel::runFinished);
        // The code arrives with spaces and a tab around it.
        ProvisioningRun *run = m_model->setUp(wirelessScreen(FakeScreen::pairAddress, FakeScreen::connectAddress),
                                              QStringLiteral("\t123456 "), std::nullopt, std::nullopt);
        connect(run, &ProvisioningRun::stateChanged, this, [&] {
            if (run->isFinished()) {
                successWhenIdle = run->succeeded();
                callsWhenIdle = m_fake->calls().size();
            }
        });
        QVERIFY(RunView::busy(*m_model));
        QVERIFY(m_fake->calls().isEmpty()); // setUp returns before any command runs
        QVERIFY(finished.wait(60000));
        verifySuccess();
        QVERIFY(successWhenIdle);

        const QList<QStringList> runCalls = m_fake->runCalls();
        QCOMPARE(runCalls.mid(0, 3),
                 (QList<QStringList>{{QStringLiteral("pair"), FakeScreen::pairAddress},
                                     {QStringLiteral("connect"), FakeScreen::connectAddress},
                                     {QStringLiteral("-s"), FakeScreen::connectAddress, QStringLiteral("wait-for-device")}}));
        QCOMPARE(m_fake->inputsTo({QStringLiteral("pair"), FakeScreen::pairAddress}), QStringList{FakeScreen::code + QLatin1Char('\n')});
        QCOMPARE(stepLines(RunView::steps(*m_model)).mid(0, 3),
                 (QStringList{QStringLiteral("done"), QStringLiteral("done: ") + FakeScreen::connectAddress,
                              QStringLiteral("done: Panel A10, Android 14, no accounts")}));
        QVERIFY(RunView::log(*m_model).startsWith(QStringLiteral("$ adb pair 192.168.1.50:37001 ******\nSuccessfully paired")));
        QVERIFY(!RunView::log(*m_model).contains(FakeScreen::code));

        // One discovery pass after success, once busy was already cleared.
        const QList<QStringList> calls = m_fake->calls();
        QCOMPARE(calls.mid(callsWhenIdle),
                 (QList<QStringList>{{QStringLiteral("mdns"), QStringLiteral("services")},
                                     {QStringLiteral("devices"), QStringLiteral("-l")}}));
        QCOMPARE(m_model->discovery()->screens().size(), 1);
        QCOMPARE(m_model->discovery()->screens().first().label, QStringLiteral("Panel A10 (192.168.1.50)"));
        QCOMPARE(m_model->discovery()->screens().first().adbSerial, std::optional(FakeScreen::connectAddress));
    }

    // Only the pairing service is advertised: the connect port shows up in discovery after pairing.
    void pairingThenWaitingForThePort()
    {
        FakeScreen::Options options;
        options.advertiseConnectBeforePairing = false;
        prepare(withDefaults({}, options), FakeScreen::initialState(options));
        QVERIFY(run(wirelessScreen(FakeScreen::pairAddress, std::nullopt), FakeScreen::code));
        verifySuccess();
        const QList<QStringList> calls = m_fake->calls();
        const qsizetype paired = calls.indexOf(QStringList{QStringLiteral("pair"), FakeScreen::pairAddress});
        const qsizetype connected = calls.indexOf(QStringList{QStringLiteral("connect"), FakeScreen::connectAddress});
        QVERIFY(paired >= 0 && connected > paired);
        QVERIFY(calls.mid(paired, connected - paired).contains(QStringList{QStringLiteral("mdns"), QStringLiteral("services")}));
        QCOMPARE(RunView::steps(*m_model)[1].detail, FakeScreen::connectAddress);
    }

    // Nothing to pair: an empty code, or a code without any pairing address, goes straight to connect.
    void nothingToPair_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("connectOutput");
        const QString connected = QStringLiteral("connected to ") + FakeScreen::connectAddress;
        QTest::newRow("empty code") << wirelessScreen(FakeScreen::pairAddress, FakeScreen::connectAddress) << QString()
                                    << connected;
        QTest::newRow("code without pairing address") << wirelessScreen(std::nullopt, FakeScreen::connectAddress)
                                                      << FakeScreen::code << connected;
        QTest::newRow("already connected") << wirelessScreen(std::nullopt, FakeScreen::connectAddress) << QString()
                                           << QStringLiteral("already ") + connected;
    }
    void nothingToPair()
    {
        QFETCH(Screen, screen);
        QFETCH(QString, code);
        QFETCH(QString, connectOutput);
        prepare(withDefaults({FakeAdb::rule({QStringLiteral("connect"), FakeScreen::connectAddress}, connectOutput,
                                            {{QStringLiteral("set"), QJsonObject{{QStringLiteral("connected"), true}}}})}),
                QJsonObject{{QStringLiteral("paired"), true}});
        QVERIFY(run(screen, code));
        verifySuccess();
        QCOMPARE(RunView::steps(*m_model)[0].detail, QStringLiteral("Already paired"));
        QCOMPARE(m_fake->runCalls().first(), (QStringList{QStringLiteral("connect"), FakeScreen::connectAddress}));
        QVERIFY(!callsContain(m_fake->runCalls(), QStringLiteral("pair")));
    }

    // While waiting for the port, discovery reports the screen attached: no connect command.
    void attachedWhileWaitingForThePort()
    {
        FakeScreen::Options options;
        options.alreadyConnected = true;
        prepare(withDefaults({}, options), FakeScreen::initialState(options));
        QVERIFY(run(wirelessScreen(std::nullopt, std::nullopt)));
        verifySuccess();
        QVERIFY(!callsContain(m_fake->runCalls(), QStringLiteral("connect")));
        QCOMPARE(m_fake->runCalls().first(),
                 (QStringList{QStringLiteral("-s"), FakeScreen::connectAddress, QStringLiteral("wait-for-device")}));
        QCOMPARE(stepLines(RunView::steps(*m_model)).mid(0, 2),
                 (QStringList{QStringLiteral("done: Already paired"), QStringLiteral("done: ") + FakeScreen::connectAddress}));
    }

    // Typed addresses win over what the screen knows, and no discovery attempt runs.
    void manualAddresses()
    {
        prepare(withDefaults({}), FakeScreen::initialState());
        const ManualEntry::Request typed =
            ManualEntry::fromTypedAddresses(FakeScreen::pairAddress, QStringLiteral("123 456"), FakeScreen::connectAddress);
        Screen screen = typed.screen;
        screen.pairingAddress = QStringLiteral("192.168.1.50:30000");
        screen.connectAddress = QStringLiteral("192.168.1.50:5555");
        QVERIFY(run(screen, typed.code, typed.pairAddress, typed.connectAddress));
        verifySuccess();
        QCOMPARE(m_fake->runCalls().mid(0, 2),
                 (QList<QStringList>{{QStringLiteral("pair"), FakeScreen::pairAddress},
                                     {QStringLiteral("connect"), FakeScreen::connectAddress}}));
        QCOMPARE(m_fake->inputsTo({QStringLiteral("pair"), FakeScreen::pairAddress}), QStringList{FakeScreen::code + QLatin1Char('\n')});
        // Only the final pass listed services.
        QCOMPARE(m_fake->calls().count(QStringList{QStringLiteral("mdns"), QStringLiteral("services")}), 1);
        QCOMPARE(RunView::activeScreenLabel(*m_model), std::optional(QStringLiteral("Panel A10 \u2022 Android 14")));
    }

    // Already owner: accounts are no obstacle and neither dpm command of step 5 runs.
    void alreadyDeviceOwner()
    {
        FakeScreen::Options options;
        options.alreadyOwner = true;
        prepare(withDefaults({shellRule({QStringLiteral("dumpsys"), QStringLiteral("account")}, twoAccounts)}, options),
                FakeScreen::initialState(options));
        QVERIFY(run(usbScreen()));
        verifySuccess();
        QCOMPARE(RunView::steps(*m_model)[2].detail, QStringLiteral("Panel A10, Android 14, Tessary is already device owner"));
        QCOMPARE(stepLines(RunView::steps(*m_model)).mid(4),
                 (QStringList{QStringLiteral("done"), QStringLiteral("done: Already device owner"), QStringLiteral("done"),
                              QStringLiteral("done: Tessary is device owner"), QStringLiteral("done")}));
        const QList<QStringList> calls = m_fake->runCalls();
        QVERIFY(callsContain(calls, QStringLiteral("install")));
        QVERIFY(!callsContain(calls, QStringLiteral("remove-active-admin")));
        QVERIFY(!callsContain(calls, QStringLiteral("set-device-owner")));
        QVERIFY(!callsContain(calls, QStringLiteral("users")));
    }

    // A downgrade only warns, and failed settings writes or start command never stop the run.
    void warningsStillSucceed()
    {
        prepare(withDefaults({errRule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("install"), QStringLiteral("**")},
                                      QStringLiteral("Performing Streamed Install\n"),
                                      QStringLiteral("adb: failed to install Tessary-2.3.1.apk: Failure [INSTALL_FAILED_VERSION_DOWNGRADE: "
                                                     "Downgrade detected: Update version code 34 is older than current 35]\n\n"),
                                      1),
                              errRule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("monkey"),
                                       QStringLiteral("**")},
                                      QStringLiteral("** No activities found to run, monkey aborted.\n"), {}, 252)}),
                FakeScreen::initialState());
        QVERIFY(run(usbScreen()));
        verifySuccess();
        QCOMPARE(stepLines(RunView::steps(*m_model)).mid(4),
                 (QStringList{QStringLiteral("warning: A newer Tessary is already installed; keeping it."),
                              QStringLiteral("done"), QStringLiteral("done"), QStringLiteral("done: Tessary is device owner"),
                              QStringLiteral("warning: Start it from the screen's app list.")}));
        QStringList keys;
        for (const QStringList &call : m_fake->runCalls()) {
            if (call.contains(QStringLiteral("settings")) && call.contains(QStringLiteral("put")))
                keys << call.mid(6).join(QLatin1Char('='));
        }
        QCOMPARE(keys, (QStringList{QStringLiteral("package_verifier_enable=0"), QStringLiteral("verifier_verify_adb_installs=0"),
                                    QStringLiteral("package_verifier_user_consent=-1")}));
    }

    // Without adb every command answers "adb not found": pairing and connecting fail on it.
    void withoutAdb_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("message");
        QTest::newRow("has to pair") << wirelessScreen(FakeScreen::pairAddress, FakeScreen::connectAddress) << FakeScreen::code
                                     << 0 << pairingFailed;
        QTest::newRow("has to connect") << wirelessScreen(std::nullopt, FakeScreen::connectAddress) << QString() << 1
                                        << connectFailed(FakeScreen::connectAddress);
        QTest::newRow("no port to connect to") << wirelessScreen(std::nullopt, std::nullopt) << QString() << 1 << noConnectPort;
    }
    void withoutAdb()
    {
        QFETCH(Screen, screen);
        QFETCH(QString, code);
        QFETCH(int, step);
        QFETCH(QString, message);
        m_model = std::make_unique<SetupModel>(nullptr, TestEnvironment::adbCandidates());
        QCOMPARE(m_model->adbChoice()->path(), std::nullopt);
        m_model->setTimings({1ms, 1ms, 200ms});
        QVERIFY(run(screen, code));
        QCOMPARE(RunView::resultMessage(*m_model), std::optional(message));
        QCOMPARE(RunView::steps(*m_model)[step].state, StepState::failed);
        QVERIFY(RunView::log(*m_model).isEmpty());
    }

    // A published APK without a digest is still installed, but the step, the log and the history
    // say that nothing checked it.
    void publishedApk_data()
    {
        QTest::addColumn<bool>("withDigest");
        QTest::addColumn<StepState>("state");
        QTest::addColumn<QString>("detail");
        QTest::newRow("digest published") << true << StepState::done << tessaryDetail(QStringLiteral("2.4.0"));
        QTest::newRow("no digest published") << false << StepState::warning
                                             << Messages::unverifiedVersion(tessaryDetail(QStringLiteral("2.4.0")));
    }
    void publishedApk()
    {
        QFETCH(bool, withDigest);
        QFETCH(StepState, state);
        QFETCH(QString, detail);
        prepare(withDefaults({}), FakeScreen::initialState());
        publishFromStub(QStringLiteral("2.4.0"), 200, withDigest);
        QFile::remove(SetupModel::historyFile());
        QVERIFY(run(usbScreen()));
        verifySuccess();
        QCOMPARE(RunView::steps(*m_model)[3].state, state);
        QCOMPARE(RunView::steps(*m_model)[3].detail, detail);
        const QString cached = SetupModel::apkCacheFolder() + QStringLiteral("/Tessary-2.4.0.apk");
        QVERIFY(m_fake->runCalls().contains(QStringList{QStringLiteral("-s"), usbSerial, QStringLiteral("install"),
                                                        QStringLiteral("-r"), QStringLiteral("-g"), cached}));
        const QString log = RunView::log(*m_model);
        QVERIFY(log.contains(QStringLiteral("GET ") + m_stub->baseUrl().toString() + versionPath));
        QCOMPARE(log.contains(QStringLiteral("Not verified: the server published no SHA-256 for this APK")), !withDigest);
        const QList<History::Record> entries = History::read(SetupModel::historyFile());
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().apkVerified, std::optional(withDigest));
    }

    // A screen's unfinished run refuses a second one for it; another screen runs alongside.
    void secondScreenRunsAlongside()
    {
        prepare(withDefaults({FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("wait-for-device")}, {},
                                            {{QStringLiteral("delay"), 0.3}})}),
                FakeScreen::initialState());
        QSignalSpy finished(m_model.get(), &SetupModel::runFinished);
        ProvisioningRun *first = m_model->setUp(usbScreen(), {}, std::nullopt, std::nullopt);
        QVERIFY(first);
        QTRY_VERIFY(!m_fake->calls().isEmpty());
        QCOMPARE(m_model->setUp(usbScreen(), {}, std::nullopt, std::nullopt), nullptr);
        const Screen other{QStringLiteral("OTHER1"), QStringLiteral("Other (USB)"), {}, {}, QStringLiteral("OTHER1"), true};
        ProvisioningRun *second = m_model->setUp(other, {}, std::nullopt, std::nullopt);
        QVERIFY(second);
        QCOMPARE(RunView::activeScreenLabel(*m_model), std::optional(QStringLiteral("Other (USB)")));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 60000);
        QVERIFY(first->succeeded());
        QVERIFY(second->succeeded());
        QVERIFY(!first->log().contains(QLatin1String("OTHER1")));
        QVERIFY(second->log().contains(QLatin1String("-s OTHER1 install")));
        QCOMPARE(m_model->runQueue()->runs(), (QList<ProvisioningRun *>{first, second}));
    }

    void pairingOutcome_data()
    {
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("failure"); // empty: paired

        QTest::newRow("paired") << QStringLiteral("Successfully paired to 192.168.1.50:37001 [guid=adb-R58M123ABCD-Xyz12a]\n")
                                << QString() << 0 << QString();
        QTest::newRow("paired, other letter case") << QStringLiteral("SUCCESSFULLY PAIRED\n") << QString() << 0 << QString();
        QTest::newRow("wrong code, older adb") << QStringLiteral("Failed: Wrong password or connection was dropped.\n")
                                               << QString() << 0 << pairingFailed;
        QTest::newRow("screen unreachable (time-out)") << QStringLiteral("Failed: Unable to start pairing client.\n")
                                                       << QString() << 0
                                                       << Messages::nothingAnsweredAt(FakeScreen::pairAddress);
        QTest::newRow("adb too old to pair") << QString() << QStringLiteral("adb: unknown command pair\n") << 1
                                             << Messages::oldAdb();
        // A screen that never answers is not a wrong code.
        QTest::newRow("no answer (adb time-out)") << QStringLiteral("hang") << QString() << 0 << Messages::pairingUnanswered();
    }
    // adb 34 and later answer a wrong code and a closed pairing dialog with the same protocol
    // fault: a look at the pairing address (on loopback here) tells the operator which.
    void pairingRefusedOrUnanswered_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("something listens: the code was refused") << true;
        QTest::newRow("nothing listens: the dialog has gone") << false;
    }
    void pairingRefusedOrUnanswered()
    {
        QFETCH(bool, listening);
        QTcpServer dialog;
        QVERIFY(dialog.listen(QHostAddress::LocalHost, 0));
        const QString address = QStringLiteral("127.0.0.1:%1").arg(dialog.serverPort());
        if (!listening)
            dialog.close();
        prepare(withDefaults({errRule({QStringLiteral("pair"), address}, {},
                                      QStringLiteral("error: protocol fault (couldn't read status message): Success\n"), 1)}),
                FakeScreen::initialState());
        QVERIFY(run(Screen{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), address, {}, {}, false}, FakeScreen::code));
        const QString failure = listening ? pairingFailed : Messages::nothingAnsweredAt(address);
        QCOMPARE(RunView::resultMessage(*m_model), std::optional(failure));
        QCOMPARE(RunView::latest(*m_model)->failureReason(),
                 listening ? Reason::wrongCode : Reason::nothingAnswered);
        QCOMPARE(RunView::steps(*m_model)[0].detail, failure);
    }

    void pairingOutcome()
    {
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(int, rc);
        QFETCH(QString, failure);
        QJsonObject pair = errRule({QStringLiteral("pair"), QStringLiteral("**")}, out, err, rc);
        if (out == QLatin1String("hang"))
            pair = FakeAdb::rule({QStringLiteral("pair"), QStringLiteral("**")}, {}, {{QStringLiteral("hang"), true}});
        if (failure.isEmpty())
            pair.insert(QStringLiteral("set"), QJsonObject{{QStringLiteral("paired"), true}});
        prepare(withDefaults({pair}), FakeScreen::initialState());
        if (out == QLatin1String("hang"))
            shortenTimeLimits();
        QVERIFY(run(wirelessScreen(FakeScreen::pairAddress, FakeScreen::connectAddress), FakeScreen::code));
        QVERIFY(RunView::log(*m_model).startsWith(QStringLiteral("$ adb pair 192.168.1.50:37001 ******\n")));
        if (failure.isEmpty()) {
            verifySuccess();
            QCOMPARE(RunView::steps(*m_model)[0].state, StepState::done);
            return;
        }
        QCOMPARE(RunView::resultMessage(*m_model), std::optional(failure));
        QVERIFY(!RunView::resultIsSuccess(*m_model));
        QVERIFY(!RunView::busy(*m_model));
        QCOMPARE(stepLines(RunView::steps(*m_model)),
                 QStringList{QStringLiteral("failed: ") + failure} + QStringList(8, QStringLiteral("pending")));
        QCOMPARE(m_fake->runCalls().size(), 1);
    }

    void failures_data()
    {
        QTest::addColumn<QJsonArray>("rules");
        QTest::addColumn<QJsonObject>("state");
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("apk"); // "local", "none" or "404" (the published APK not found)
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("notRun");
        QTest::addColumn<int>("discoveryPasses");

        const QJsonObject healthy = FakeScreen::initialState();
        const QString label14 = QStringLiteral("Panel A10 \u2022 Android 14");
        const QString local = QStringLiteral("local");
        const QStringList install{QStringLiteral("install")};
        const QStringList enrolment{QStringLiteral("remove-active-admin"), QStringLiteral("set-device-owner")};
        const QStringList start{QStringLiteral("monkey")};
        auto ownerRule = [](const QString &out, const QString &err, int rc) {
            return errRule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("dpm"),
                            QStringLiteral("set-device-owner"), QStringLiteral("**")},
                           out, err, rc);
        };
        auto installRule = [](const QString &err) {
            return errRule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("install"), QStringLiteral("**")},
                           QStringLiteral("Performing Streamed Install\n"), err, 1);
        };
        FakeScreen::Options legacy10;
        legacy10.legacyDpm = true;
        legacy10.androidVersion = QStringLiteral("10");
        FakeScreen::Options noConnectYet;
        noConnectYet.advertiseConnectBeforePairing = false;

        QTest::newRow("no connect port after 10 attempts")
            << withDefaults({}, noConnectYet) << healthy << wirelessScreen(std::nullopt, std::nullopt) << local << 1
            << noConnectPort << FakeScreen::host << QStringList{QStringLiteral("connect"), QStringLiteral("wait-for-device")}
            << 10;
        QTest::newRow("connect failed") << withDefaults({}) << healthy << wirelessScreen(std::nullopt, FakeScreen::connectAddress)
                                        << local << 1 << connectFailed(FakeScreen::connectAddress) << FakeScreen::host
                                        << QStringList{QStringLiteral("wait-for-device")} << 0;
        QTest::newRow("connect refused")
            << withDefaults({FakeAdb::rule({QStringLiteral("connect"), QStringLiteral("*")},
                                           QStringLiteral("failed to connect to '192.168.1.50:41567': Connection refused\n"))})
            << healthy << wirelessScreen(std::nullopt, FakeScreen::connectAddress) << local << 1
            << connectFailed(FakeScreen::connectAddress) << FakeScreen::host << QStringList{QStringLiteral("wait-for-device")}
            << 0;
        QTest::newRow("another owner")
            << withDefaults({shellRule({QStringLiteral("dpm"), QStringLiteral("list-owners")}, FakeScreen::otherOwnerListing)})
            << healthy << usbScreen() << local << 2 << anotherOwner << label14
            << QStringList{QStringLiteral("install"), QStringLiteral("users")} << 0;
        QTest::newRow("another owner, Android 10")
            << withDefaults({shellRule({QStringLiteral("dumpsys"), QStringLiteral("device_policy")},
                                       QStringLiteral("Current Device Policy Manager state:\n  Device Owner: \n"
                                                      "    admin=ComponentInfo{com.vendor.mdm/com.vendor.mdm.Admin}\n"
                                                      "    name=\n    package=com.vendor.mdm\n    canAccessDeviceIds=true\n"
                                                      "    User ID: 0\n"))},
                            legacy10)
            << healthy << usbScreen() << local << 2 << anotherOwner << QStringLiteral("Panel A10 \u2022 Android 10")
            << QStringList{QStringLiteral("install"), QStringLiteral("users")} << 0;
        // Exact owner reads: a look-alike package, or another app as device owner beside
        // Tessary as a profile owner, is another app; nothing gets installed.
        QTest::newRow("look-alike device owner")
            << withDefaults({shellRule({QStringLiteral("dpm"), QStringLiteral("list-owners")},
                                       QStringLiteral("1 owner:\nUser  0: admin=com.tessary.app.legacy/.AdminReceiver,"
                                                      "DeviceOwner,Affiliated\n"))})
            << healthy << usbScreen() << local << 2 << anotherOwner << label14
            << QStringList{QStringLiteral("install"), QStringLiteral("set-device-owner")} << 0;
        QTest::newRow("another device owner, ours as profile owner")
            << withDefaults({shellRule({QStringLiteral("dpm"), QStringLiteral("list-owners")},
                                       QStringLiteral("2 owners:\nUser  0: admin=com.vendor.mdm/.AdminReceiver,DeviceOwner,"
                                                      "Affiliated\nUser 10: admin=com.tessary.app/.AdminReceiver,ProfileOwner,"
                                                      "ManagedProfileOwner(parentUserId=0)\n"))})
            << healthy << usbScreen() << local << 2 << anotherOwner << label14
            << QStringList{QStringLiteral("install"), QStringLiteral("set-device-owner")} << 0;
        // A read that fails stops the run at the check, before anything is installed.
        const QString usbLabel = QStringLiteral("Panel A10 (USB)");
        const QJsonObject offline = errRule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("**")},
                                            {}, QStringLiteral("error: device offline\n"), 1);
        QTest::newRow("offline screen") << withDefaults({offline}) << healthy << usbScreen() << local << 2
                                        << Messages::screenStoppedAnswering(QStringLiteral("error: device offline"))
                                        << usbLabel << install << 0;
        QTest::newRow("unauthorized screen")
            << withDefaults({errRule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("**")}, {},
                                     QStringLiteral("error: device unauthorized.\nThis adb server's $ADB_VENDOR_KEYS is not set\n"
                                                    "Try 'adb kill-server' if that seems wrong.\nOtherwise check for a "
                                                    "confirmation dialog on your device.\n"),
                                     1)})
            << healthy << usbScreen() << local << 2 << Messages::screenUnauthorized() << usbLabel << install << 0;
        QTest::newRow("owner listing hangs")
            << withDefaults({FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("dpm"),
                                            QStringLiteral("list-owners")},
                                           {}, {{QStringLiteral("hang"), true}})})
            << healthy << usbScreen() << local << 2
            << Messages::screenStoppedAnswering(QStringLiteral("timed out after 0 s")) << label14 << install << 0;
        QTest::newRow("accounts read fails")
            << withDefaults({errRule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("dumpsys"),
                                      QStringLiteral("account")},
                                     {}, QStringLiteral("error: closed\n"), 1)})
            << healthy << usbScreen() << local << 2 << Messages::screenStoppedAnswering(QStringLiteral("error: closed"))
            << label14 << install << 0;
        QTest::newRow("users read fails")
            << withDefaults({errRule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("pm"),
                                      QStringLiteral("**")},
                                     QStringLiteral("/system/bin/sh: pm: inaccessible or not found\n"), {}, 127)})
            << healthy << usbScreen() << local << 2
            << Messages::screenStoppedAnswering(QStringLiteral("/system/bin/sh: pm: inaccessible or not found"))
            << label14 << install << 0;
        QTest::newRow("play protect write refused")
            << withDefaults({errRule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("settings"),
                                      QStringLiteral("**")},
                                     {}, QStringLiteral("Invalid namespace 'global'\n"), 255)})
            << healthy << usbScreen() << local << 6 << Messages::playProtectFailed() << label14 << start << 0;
        QTest::newRow("play protect write throws")
            << withDefaults({FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("settings"),
                                            QStringLiteral("**")},
                                           QStringLiteral("Exception occurred while executing 'put':\njava.lang.SecurityException: "
                                                          "Permission denial: writing to settings requires:"
                                                          "android.permission.WRITE_SECURE_SETTINGS\n"))})
            << healthy << usbScreen() << local << 6 << Messages::playProtectFailed() << label14 << start << 0;
        // A write that exits 0 in silence but does not take: the read back tells.
        QTest::newRow("play protect write does not take")
            << withDefaults({shellRule({QStringLiteral("settings"), QStringLiteral("put"), QStringLiteral("global"),
                                        QStringLiteral("verifier_verify_adb_installs"), QStringLiteral("0")},
                                       {})})
            << healthy << usbScreen() << local << 6 << Messages::playProtectFailed() << label14 << start << 0;
        QTest::newRow("play protect read back, screen gone")
            << withDefaults({errRule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("settings"),
                                      QStringLiteral("get"), QStringLiteral("**")},
                                     {}, QStringLiteral("adb: device offline\n"), 1)})
            << healthy << usbScreen() << local << 6 << Messages::screenStoppedAnswering(QStringLiteral("adb: device offline"))
            << label14 << start << 0;
        // The screen goes away while it is being made device owner: never "Android refused".
        QTest::newRow("owner: screen offline")
            << withDefaults({ownerRule({}, QStringLiteral("adb: device offline\n"), 1)}) << healthy << usbScreen() << local << 5
            << Messages::screenStoppedAnswering(QStringLiteral("adb: device offline")) << label14
            << QStringList{QStringLiteral("settings"), QStringLiteral("monkey")} << 0;
        QTest::newRow("owner: screen gone")
            << withDefaults({ownerRule({}, QStringLiteral("error: device 'R58M40ABCDE' not found\n"), 1)}) << healthy
            << usbScreen() << local << 5
            << Messages::screenStoppedAnswering(QStringLiteral("error: device 'R58M40ABCDE' not found")) << label14
            << QStringList{QStringLiteral("settings"), QStringLiteral("monkey")} << 0;
        QTest::newRow("owner: no answer")
            << withDefaults({ownerRule({}, {}, 0)}) << healthy << usbScreen() << local << 5
            << Messages::screenStoppedAnswering(QStringLiteral("no answer")) << label14
            << QStringList{QStringLiteral("settings"), QStringLiteral("monkey")} << 0;
        QTest::newRow("install: screen offline")
            << withDefaults({installRule(QStringLiteral("adb: device offline\n"))}) << healthy << usbScreen() << local << 4
            << Messages::screenStoppedAnswering(QStringLiteral("adb: device offline")) << label14 << enrolment << 0;
        QTest::newRow("model: no answer")
            << withDefaults({shellRule({QStringLiteral("getprop"), QStringLiteral("ro.product.model")}, {})}) << healthy
            << usbScreen() << local << 2 << Messages::screenStoppedAnswering(QStringLiteral("no answer"))
            << QStringLiteral("Panel A10 (USB)") << install << 0;
        // English says "1 account is", "2 accounts are" without any translation loaded.
        const QString accountsAdvice = QStringLiteral(
            " signed in on this screen. Android only allows a device owner when no accounts exist. Remove them in "
            "Settings \u2192 Accounts (or factory reset and skip sign-in), then try again.");
        QTest::newRow("one account")
            << withDefaults({shellRule({QStringLiteral("dumpsys"), QStringLiteral("account")}, oneAccount)}) << healthy
            << usbScreen() << local << 2
            << QStringLiteral("1 account is") + accountsAdvice
                   + QStringLiteral(" Signed in: kiosk.ops@example.com (com.google).")
            << label14 << QStringList{QStringLiteral("install"), QStringLiteral("users")} << 0;
        QTest::newRow("two accounts")
            << withDefaults({shellRule({QStringLiteral("dumpsys"), QStringLiteral("account")}, twoAccounts)}) << healthy
            << usbScreen() << local << 2
            << QStringLiteral("2 accounts are") + accountsAdvice
                   + QStringLiteral(" Signed in: kiosk.ops@example.com (com.google), ops (com.samsung.android.mobileservice).")
            << label14 << QStringList{QStringLiteral("install"), QStringLiteral("users")} << 0;
        QString fiveAccounts = QStringLiteral("User UserInfo{0:Owner:c13}:\n  Accounts: 5\n");
        for (const char *name : {"a", "b", "c", "d", "e"})
            fiveAccounts += QStringLiteral("    Account {name=%1@example.com, type=com.google}\n").arg(QLatin1String(name));
        QTest::newRow("five accounts: the first three named")
            << withDefaults({shellRule({QStringLiteral("dumpsys"), QStringLiteral("account")}, fiveAccounts)}) << healthy
            << usbScreen() << local << 2
            << QStringLiteral("5 accounts are") + accountsAdvice
                   + QStringLiteral(" Signed in: a@example.com (com.google), b@example.com (com.google), c@example.com "
                                    "(com.google) and 2 more.")
            << label14 << QStringList{QStringLiteral("install"), QStringLiteral("users")} << 0;
        QTest::newRow("work profile")
            << withDefaults({shellRule({QStringLiteral("pm"), QStringLiteral("list"), QStringLiteral("users")},
                                       FakeScreen::workProfileUsers)})
            << healthy << usbScreen() << local << 2 << extraUsers << label14 << install << 0;
        // The server answered its version request, then not for the APK: found at the run's own
        // step. ({server}: the loopback server's address and port.)
        QTest::newRow("download failed")
            << withDefaults({}) << healthy << usbScreen() << QStringLiteral("404") << 3
            << QStringLiteral("Couldn't download the published app from {server}: Server returned HTTP 404") << label14
            << install << 0;
        QTest::newRow("no local file") << withDefaults({}) << healthy << usbScreen() << QStringLiteral("none") << 3
                                       << QStringLiteral("Choose an APK file first.") << label14 << install << 0;
        QTest::newRow("signed with another key")
            << withDefaults({installRule(QStringLiteral(
                   "adb: failed to install Tessary-2.3.1.apk: Failure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: Existing package "
                   "com.tessary.app signatures do not match newer version; ignoring!]\n\n"))})
            << healthy << usbScreen() << local << 4 << differentKey << label14 << enrolment << 0;
        QTest::newRow("other install failure")
            << withDefaults({installRule(QStringLiteral(
                   "adb: failed to install Tessary-2.3.1.apk: Failure [INSTALL_PARSE_FAILED_NOT_APK: Failed to parse "
                   "/data/app/vmdl1013252374.tmp/base.apk]\n\n"))})
            << healthy << usbScreen() << local << 4
            << QStringLiteral("Install failed (INSTALL_PARSE_FAILED_NOT_APK). See the log for details.") << label14
            << enrolment << 0;
        QTest::newRow("screen storage full")
            << withDefaults({installRule(QStringLiteral(
                   "adb: failed to install Tessary-2.3.1.apk: Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE]\n\n"))})
            << healthy << usbScreen() << local << 4 << Messages::storageFull() << label14 << enrolment << 0;
        QTest::newRow("install success only in other case")
            << withDefaults({FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("install"), QStringLiteral("**")},
                                           QStringLiteral("Performing Streamed Install\nSUCCESS\n"))})
            << healthy << usbScreen() << local << 4 << installFailed << label14 << enrolment << 0;
        QTest::newRow("owner refused: accounts")
            << withDefaults({ownerRule({}, QStringLiteral("\nException occurred while executing 'set-device-owner':\n"
                                                          "java.lang.IllegalStateException: Not allowed to set the device owner "
                                                          "because there are already some accounts on the device.\n\tat com.android."
                                                          "server.devicepolicy.DevicePolicyManagerService.enforceCanSetDeviceOwner"
                                                          "Locked(DevicePolicyManagerService.java:9021)\n"),
                                       255)})
            << healthy << usbScreen() << local << 5 << alreadySetUp << label14
            << QStringList{QStringLiteral("settings"), QStringLiteral("monkey")} << 0;
        QTest::newRow("owner refused: already provisioned")
            << withDefaults({ownerRule({}, QStringLiteral("java.lang.IllegalStateException: Trying to set device owner but "
                                                          "device is already provisioned.\n"),
                                       1)})
            << healthy << usbScreen() << local << 5 << alreadySetUp << label14
            << QStringList{QStringLiteral("settings"), QStringLiteral("monkey")} << 0;
        QTest::newRow("owner refused: other reason")
            << withDefaults({ownerRule({}, QStringLiteral("\nException occurred while executing 'set-device-owner':\n"
                                                          "java.lang.IllegalStateException: Not allowed to set the device owner "
                                                          "because there are already several users on the device.\n"),
                                       255)})
            << healthy << usbScreen() << local << 5 << androidRefused << label14
            << QStringList{QStringLiteral("settings"), QStringLiteral("monkey")} << 0;
        QTest::newRow("verify does not list Tessary")
            << withDefaults({ownerRule(QStringLiteral("Success: Device owner set to package com.tessary.app/.AdminReceiver\n"),
                                       {}, 0)})
            << healthy << usbScreen() << local << 7 << notListed << label14 << start << 0;
        // Without its header the dump says nothing: no owner at the check, not owner at verify.
        QTest::newRow("dump without header")
            << withDefaults({shellRule({QStringLiteral("dumpsys"), QStringLiteral("device_policy")},
                                       QStringLiteral("  Device Owner: \n    admin=ComponentInfo{com.vendor.mdm/com.vendor.mdm.Admin}\n"
                                                      "    package=com.vendor.mdm\n"))},
                            legacy10)
            << healthy << usbScreen() << local << 7 << notListed << QStringLiteral("Panel A10 \u2022 Android 10") << start << 0;
    }
    void failures()
    {
        QFETCH(QJsonArray, rules);
        QFETCH(QJsonObject, state);
        QFETCH(Screen, screen);
        QFETCH(QString, apk);
        QFETCH(int, step);
        QFETCH(QString, message);
        QFETCH(QString, label);
        QFETCH(QStringList, notRun);
        QFETCH(int, discoveryPasses);

        prepare(rules, state);
        if (QJsonDocument(rules).toJson().contains("\"hang\""))
            shortenTimeLimits();
        if (apk == QLatin1String("none")) {
            m_model->setLocalApk(std::nullopt);
        } else if (apk == QLatin1String("404")) {
            publishFromStub(QStringLiteral("9.9.9"), 404);
            message.replace(QStringLiteral("{server}"), m_stub->baseUrl().authority());
        }
        QVERIFY(run(screen));

        QCOMPARE(RunView::resultMessage(*m_model), std::optional(message));
        QVERIFY(!RunView::resultIsSuccess(*m_model));
        QVERIFY(!RunView::busy(*m_model));
        QCOMPARE(RunView::activeScreenLabel(*m_model), std::optional(label));
        const QList<Step> steps = RunView::steps(*m_model);
        for (int i = 0; i < steps.size(); ++i) {
            const QString line = QString::number(i) + QLatin1Char(' ') + stepLines({steps[i]}).first();
            if (i < step)
                QVERIFY2(steps[i].state == StepState::done || steps[i].state == StepState::warning, qPrintable(line));
            else if (i == step)
                QCOMPARE(line, QString::number(i) + QStringLiteral(" failed: ") + message);
            else
                QCOMPARE(line, QString::number(i) + QStringLiteral(" pending"));
        }
        const QList<QStringList> calls = m_fake->runCalls();
        for (const QString &argument : notRun)
            QVERIFY2(!callsContain(calls, argument), qPrintable(argument));
        // A failed run ends without the success end's discovery pass.
        QCOMPARE(m_fake->calls().count(QStringList{QStringLiteral("mdns"), QStringLiteral("services")}), discoveryPasses);
    }

    // Android 7-11 have no list-owners: the owner is read from the device policy dump.
    void olderAndroid_data()
    {
        QTest::addColumn<bool>("alreadyOwner");
        QTest::newRow("becomes owner") << false;
        QTest::newRow("already owner") << true;
    }
    void olderAndroid()
    {
        QFETCH(bool, alreadyOwner);
        FakeScreen::Options options;
        options.legacyDpm = true;
        options.androidVersion = QStringLiteral("11");
        options.alreadyOwner = alreadyOwner;
        prepare(withDefaults({}, options), FakeScreen::initialState(options));
        QVERIFY(run(usbScreen()));
        verifySuccess();
        QCOMPARE(RunView::activeScreenLabel(*m_model), std::optional(QStringLiteral("Panel A10 \u2022 Android 11")));
        QCOMPARE(RunView::steps(*m_model)[2].detail, alreadyOwner ? QStringLiteral("Panel A10, Android 11, Tessary is already device owner")
                                                          : QStringLiteral("Panel A10, Android 11, no accounts"));
        QCOMPARE(RunView::steps(*m_model)[5].detail, alreadyOwner ? QStringLiteral("Already device owner") : QString());
        QCOMPARE(RunView::steps(*m_model)[7].detail, QStringLiteral("Tessary is device owner"));

        const QList<QStringList> calls = m_fake->runCalls();
        const QStringList listOwners = shellCall(usbSerial, {QStringLiteral("dpm"), QStringLiteral("list-owners")});
        const QStringList dump = shellCall(usbSerial, {QStringLiteral("dumpsys"), QStringLiteral("device_policy")});
        QCOMPARE(calls.count(listOwners), 2);
        QCOMPARE(calls.count(dump), 2);
        // Each listing is followed by the dump that answers in its place.
        QCOMPARE(calls[calls.indexOf(listOwners) + 1], dump);
        QCOMPARE(calls[calls.lastIndexOf(listOwners) + 1], dump);
        QCOMPARE(callsContain(calls, QStringLiteral("set-device-owner")), !alreadyOwner);
        QCOMPARE(callsContain(calls, QStringLiteral("users")), !alreadyOwner);
        QVERIFY(RunView::log(*m_model).contains(QStringLiteral("Error: unknown command 'list-owners'")));
    }
};

QTEST_GUILESS_MAIN(TestProvisioning)
#include "tst_provisioning.moc"
