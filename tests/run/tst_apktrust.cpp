#include "adb/adbcommands.h"
#include "apk/apkmessages.h"
#include "history/history.h"
#include "run/apkchecks.h"
#include "run/steps.h"
#include "setup/setupmodel.h"

#include "support/apksignertool.h"
#include "support/fakeadb.h"
#include "support/httpstub.h"
#include "support/testapks.h"
#include "support/testenvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(Reason)

namespace {

using namespace std::chrono_literals;

const QString serial = QStringLiteral("R58M40ABCDE");
const QString versionPath = QStringLiteral("/api/app/version?platform=android");
const QString apkPath = QStringLiteral("/files/Tessary-2.4.0.apk");

Screen usbScreen() { return Screen{serial, QStringLiteral("Panel A10 (USB)"), std::nullopt, std::nullopt, serial, true}; }

QJsonArray withDefaults(const QJsonArray &overrides, const FakeScreen::Options &options = {})
{
    QJsonArray rules = overrides;
    for (const QJsonValue &rule : FakeScreen::defaultRules(options))
        rules << rule;
    return rules;
}

QString keySha(const QString &name) { return TestApks::Key::named(name).sha256(); }

TestApks::Build build(const QString &key = QStringLiteral("tessary"))
{
    TestApks::Build build;
    build.versionName = QStringLiteral("2.4.0");
    build.versionCode = 240;
    build.key = key;
    return build;
}

} // namespace

// The APK read before anything is installed: what is refused and why, the builds set up with
// a warning, and the published signer pinned per server (trust on first use, refusal of
// another key, acceptance, rotation), always against a scripted adb that records whether an
// install ever ran.
class TestApkTrust : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeAdb> m_fake;
    std::unique_ptr<SetupModel> m_model;
    std::unique_ptr<HttpStub> m_stub;
    QTemporaryDir m_dir;

    void prepare(const QJsonArray &rules = withDefaults({}), const QJsonObject &state = FakeScreen::initialState())
    {
        m_model.reset();
        m_fake = std::make_unique<FakeAdb>();
        m_fake->load(rules, state);
        m_fake->install();
        m_model = std::make_unique<SetupModel>(nullptr, TestEnvironment::adbCandidates());
        QVERIFY(m_model->adbChoice()->path());
        m_model->setTimings({20ms, 50ms, 10s});
    }

    void useLocal(const QByteArray &apk)
    {
        const QString path = m_dir.filePath(QStringLiteral("Tessary-local.apk"));
        QVERIFY(TestApks::writeBytes(path, apk));
        QVERIFY(m_model->chooseLocalApk(path));
    }

    // The stub serves `apk` as the published build, with its digest.
    void publish(const QByteArray &apk)
    {
        if (!m_stub)
            m_stub = std::make_unique<HttpStub>();
        const QByteArray digest = QCryptographicHash::hash(apk, QCryptographicHash::Sha256).toHex();
        m_stub->setJson(versionPath, "{\"versionName\":\"2.4.0\",\"url\":\"" + apkPath.toUtf8() + "\",\"sha256\":\"" + digest + "\"}");
        HttpStub::Response response;
        response.body = apk;
        m_stub->setResponse(apkPath, response);
        // A new build under the same name: the cached one is not it.
        QDir(SetupModel::apkCacheFolder()).removeRecursively();
        m_model->setApkSource(ApkSource::published);
        m_model->useServerURLWithoutStoring(server());
    }

    QString server() const { return m_stub->baseUrl().toString(); }

    ProvisioningRun *runToTheEnd()
    {
        QSignalSpy finished(m_model.get(), &SetupModel::runFinished);
        ProvisioningRun *run = m_model->setUp(usbScreen(), {}, std::nullopt, std::nullopt);
        if (!run || !finished.wait(60000))
            return nullptr;
        return run;
    }

    bool installed() const
    {
        for (const QStringList &call : m_fake->runCalls()) {
            if (call.value(2) == QLatin1String("install"))
                return true;
        }
        return false;
    }

    std::optional<SignerPin> pin() const { return m_model->signerPins()->find(server()); }

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::isolate();
        QVERIFY(m_dir.isValid());
    }
    void init() { QSettings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup")).remove(SignerPins::settingsKey); }
    void cleanup()
    {
        m_model.reset();
        m_stub.reset();
        m_fake.reset();
        qunsetenv("ANDROID_HOME");
    }

    // What cannot become device owner here is refused at "Get the Tessary app", with the
    // operator's sentence and the reason's code, and nothing is installed.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("apk");
        QTest::addColumn<bool>("published");
        QTest::addColumn<QString>("android");
        QTest::addColumn<Reason>("reason");
        QTest::addColumn<QString>("message");
        using R = Reason;
        const QString nothing = Messages::nothingInstalled();

        QTest::newRow("not an APK") << QByteArray("PK\x03\x04 not an archive at all") << false << QStringLiteral("14")
                                    << R::notAnApk
                                    << Messages::notAnApk(QString(ApkMessages::unreadableApk)
                                                              .arg(QStringLiteral("Tessary-local.apk"), ApkMessages::notZip))
                                           + nothing;
        TestApks::Build unsignedBuild;
        unsignedBuild.sign = false;
        QTest::newRow("not signed") << TestApks::apk(unsignedBuild) << false << QStringLiteral("14") << R::signatureInvalid
                                    << Messages::signatureInvalid(ApkMessages::notSigned) + nothing;
        // A stored byte changed after signing: the content digest no longer matches.
        TestApks::Build padded;
        padded.padding = 4096;
        QByteArray changed = TestApks::apk(padded);
        changed[changed.indexOf(QByteArray(64, 'p')) + 100] = 'q';
        QTest::newRow("changed after signing") << changed << false << QStringLiteral("14") << R::signatureInvalid
                                               << Messages::signatureInvalid(ApkMessages::contentChanged) + nothing;
        TestApks::Build other;
        other.packageName = QStringLiteral("com.example.foo");
        QTest::newRow("another app") << TestApks::apk(other) << false << QStringLiteral("14") << R::otherApp
                                     << Messages::otherApp(QStringLiteral("com.example.foo")) + nothing;
        QTest::newRow("another app, published") << TestApks::apk(other) << true << QStringLiteral("14") << R::otherApp
                                                << Messages::otherApp(QStringLiteral("com.example.foo")) + nothing;
        TestApks::Build noReceiver;
        noReceiver.adminReceiver = false;
        QTest::newRow("no admin receiver") << TestApks::apk(noReceiver) << false << QStringLiteral("14") << R::noOwnerReceiver
                                           << Messages::noOwnerReceiver(AdbCommands::adminComponent) + nothing;
        TestApks::Build android10;
        android10.minSdk = 29;
        QTest::newRow("minSdk above the screen's") << TestApks::apk(android10) << false << QStringLiteral("9")
                                                   << R::needsNewerAndroid
                                                   << Messages::needsNewerAndroid(QStringLiteral("10"), QStringLiteral("9")) + nothing;
        QTest::newRow("minSdk the screen's own") << TestApks::apk(android10) << false << QStringLiteral("10") << R::none
                                                 << QString();
    }
    void refusals()
    {
        QFETCH(QByteArray, apk);
        QFETCH(bool, published);
        QFETCH(QString, android);
        QFETCH(Reason, reason);
        QFETCH(QString, message);
        FakeScreen::Options options;
        options.androidVersion = android;
        options.legacyDpm = android.toInt() < 12;
        prepare(withDefaults({}, options), FakeScreen::initialState(options));
        if (published)
            publish(apk);
        else
            useLocal(apk);

        ProvisioningRun *run = runToTheEnd();
        QVERIFY(run);
        if (reason == Reason::none) {
            QVERIFY2(run->succeeded(), qPrintable(run->log()));
            return;
        }
        QCOMPARE(run->failureReason(), reason);
        QCOMPARE(run->resultMessage(), std::optional(message));
        QCOMPARE(run->steps()[Steps::getApp].state, StepState::failed);
        QVERIFY2(!installed(), qPrintable(run->log()));
        QCOMPARE(History::read(SetupModel::historyFile()).last().outcome.reason, reason);
        // A refused published build trusts nobody.
        if (published)
            QCOMPARE(pin(), std::nullopt);
    }

    // Debuggable and test-only builds are set up, with a warning at the step; a test-only
    // build is installed with -t, which Android requires of it.
    void testBuilds_data()
    {
        QTest::addColumn<bool>("debuggable");
        QTest::addColumn<bool>("testOnly");
        QTest::newRow("debuggable") << true << false;
        QTest::newRow("test-only") << false << true;
        QTest::newRow("both") << true << true;
    }
    void testBuilds()
    {
        QFETCH(bool, debuggable);
        QFETCH(bool, testOnly);
        prepare();
        TestApks::Build test;
        test.debuggable = debuggable;
        test.testOnly = testOnly;
        useLocal(TestApks::apk(test));
        ProvisioningRun *run = runToTheEnd();
        QVERIFY(run);
        QVERIFY2(run->succeeded(), qPrintable(run->log()));
        const Step &step = run->steps()[Steps::getApp];
        QCOMPARE(step.state, StepState::warning);
        const QString detail = Messages::apkDetail(QStringLiteral("2.3.1 (231)"), ApkChecks::shortFingerprint(keySha(test.key)));
        QCOMPARE(step.detail, Messages::testBuild(detail, debuggable, testOnly));
        bool withT = false;
        for (const QStringList &call : m_fake->runCalls()) {
            if (call.value(2) == QLatin1String("install"))
                withT = call.contains(QStringLiteral("-t"));
        }
        QCOMPARE(withT, testOnly);
    }

    // The first published build set up successfully pins its signer for the server; a run
    // that fails pins nothing, and neither does a local file.
    void firstSuccessPins()
    {
        prepare(withDefaults({FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("install"), QStringLiteral("**")},
                                            QStringLiteral("Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE]\n"),
                                            {{QStringLiteral("rc"), 1}, {QStringLiteral("times"), 1}})}));
        publish(TestApks::apk(build()));
        ProvisioningRun *failed = runToTheEnd();
        QVERIFY(failed && !failed->succeeded());
        QCOMPARE(pin(), std::nullopt);
        QVERIFY(failed->log().contains(QStringLiteral("No signer is trusted yet for ")));

        ProvisioningRun *run = runToTheEnd();
        QVERIFY(run);
        QVERIFY2(run->succeeded(), qPrintable(run->log()));
        const std::optional<SignerPin> trusted = pin();
        QVERIFY(trusted);
        QCOMPARE(trusted->server, SignerPins::serverKey(server()));
        QCOMPARE(trusted->sha256, keySha(QStringLiteral("tessary")));
        QCOMPARE(trusted->origin, SignerPin::Origin::firstUse);
        QCOMPARE(trusted->from, m_stub->baseUrl().toString() + apkPath);
        QCOMPARE(trusted->version, QStringLiteral("2.4.0 (240)"));
        QVERIFY(trusted->since.isValid());
        // The address typed with a final slash is the same server.
        QVERIFY(m_model->signerPins()->find(server() + QStringLiteral("/")));

        // A local file signed by another key is set up and pins nothing.
        useLocal(TestApks::apk(build(QStringLiteral("other"))));
        ProvisioningRun *local = runToTheEnd();
        QVERIFY(local && local->succeeded());
        QCOMPARE(pin()->sha256, keySha(QStringLiteral("tessary")));
        QVERIFY(local->log().contains(QStringLiteral("Not signed by the key trusted for the published builds")));
        QCOMPARE(m_model->signerPins()->all().size(), 1);
    }

    // A later published build signed by another key stops before install, and Preferences
    // learn which key it was; once that key is accepted the next run installs it.
    void otherSignerRefusedUntilAccepted()
    {
        prepare();
        publish(TestApks::apk(build()));
        QVERIFY(runToTheEnd()->succeeded());
        const QString trusted = keySha(QStringLiteral("tessary"));
        const QString other = keySha(QStringLiteral("other"));

        publish(TestApks::apk(build(QStringLiteral("other"))));
        const qsizetype callsBefore = m_fake->runCalls().size();
        ProvisioningRun *refused = runToTheEnd();
        QVERIFY(refused);
        QCOMPARE(refused->failureReason(), Reason::signerChanged);
        const auto [shownNew, shownTrusted] = ApkChecks::distinctFingerprints(other, trusted);
        QCOMPARE(refused->resultMessage(), std::optional(Messages::signerChanged(shownNew, shownTrusted)));
        QVERIFY(shownNew.startsWith(ApkSigner::fingerprint(other).left(5)));
        for (const QStringList &call : m_fake->runCalls().mid(callsBefore))
            QVERIFY2(call.value(2) != QLatin1String("install"), qPrintable(call.join(u' ')));
        // The log has both keys whole, and what to type to accept the new one.
        QVERIFY(refused->log().contains(ApkSigner::fingerprint(other)));
        QVERIFY(refused->log().contains(ApkSigner::fingerprint(trusted)));
        QVERIFY(refused->log().contains(QStringLiteral("--accept-signer ") + other));
        QCOMPARE(refused->apk().signerSha256, std::optional(other));
        std::optional<SignerPin> stored = pin();
        QCOMPARE(stored->sha256, trusted);
        QVERIFY(stored->refused);
        QCOMPARE(stored->refused->sha256, other);
        QCOMPARE(stored->refused->version, QStringLiteral("2.4.0 (240)"));

        m_model->signerPins()->accept(server(), other);
        stored = pin();
        QCOMPARE(stored->sha256, other);
        QCOMPARE(stored->origin, SignerPin::Origin::accepted);
        QCOMPARE(stored->previousSha256, trusted);
        QCOMPARE(stored->from, m_stub->baseUrl().toString() + apkPath); // what was known of the refused build
        QVERIFY(!stored->refused);
        ProvisioningRun *accepted = runToTheEnd();
        QVERIFY2(accepted && accepted->succeeded(), qPrintable(accepted ? accepted->log() : QString()));

        // Forgotten, the next build's signer is trusted on first use again.
        m_model->signerPins()->forget(server());
        QCOMPARE(pin(), std::nullopt);
    }

    // A v3 key rotation whose proof leads from the trusted key is what rotation is for: set
    // up, said in the log, and the new key trusted from then on.
    void rotationFromTheTrustedKey()
    {
        ApksignerTool tool(m_dir.path());
        if (!tool.available())
            QSKIP(ApksignerTool::skipReason);
        QVERIFY(tool.makeRsaKey(QStringLiteral("old"), QStringLiteral("/CN=Tessary Old Key")));
        QVERIFY(tool.makeEcKey(QStringLiteral("new"), QStringLiteral("/CN=Tessary New Key")));
        TestApks::Build unsignedBuild = build();
        unsignedBuild.sign = false;
        QVERIFY(TestApks::write(tool.path(QStringLiteral("unsigned.apk")), unsignedBuild));
        const QStringList sdk{QStringLiteral("--min-sdk-version"), QStringLiteral("24")};
        QVERIFY(tool.sign(tool.path(QStringLiteral("unsigned.apk")), tool.path(QStringLiteral("old.apk")), QStringLiteral("old"), sdk));
        QVERIFY(tool.signRotated(tool.path(QStringLiteral("unsigned.apk")), tool.path(QStringLiteral("rotated.apk")),
                                 QStringLiteral("old"), QStringLiteral("new"), sdk));
        const QString oldSha = tool.verify(tool.path(QStringLiteral("old.apk"))).sha256;
        const ApksignerTool::Verdict rotated = tool.verify(tool.path(QStringLiteral("rotated.apk")));
        QVERIFY2(rotated.verifies, qPrintable(rotated.output));
        QVERIFY(!oldSha.isEmpty());

        prepare();
        auto contents = [&tool](const QString &name) {
            QFile file(tool.path(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        publish(contents(QStringLiteral("old.apk")));
        QVERIFY(runToTheEnd()->succeeded());
        QCOMPARE(pin()->sha256, oldSha);

        publish(contents(QStringLiteral("rotated.apk")));
        ProvisioningRun *run = runToTheEnd();
        QVERIFY2(run && run->succeeded(), qPrintable(run ? run->log() : QString()));
        QVERIFY(run->log().contains(QStringLiteral("The signing key was rotated from the trusted ")));
        const std::optional<SignerPin> stored = pin();
        QCOMPARE(stored->origin, SignerPin::Origin::rotated);
        QCOMPARE(stored->previousSha256, oldSha);
        QVERIFY(stored->sha256 != oldSha);
        QCOMPARE(run->apk().signerSha256, std::optional(stored->sha256));

        // Another key without a rotation record from the trusted one is refused as ever.
        publish(TestApks::apk(build(QStringLiteral("other"))));
        ProvisioningRun *refused = runToTheEnd();
        QVERIFY(refused);
        QCOMPARE(refused->failureReason(), Reason::signerChanged);
    }

    // The small rules the step and the messages rest on.
    void rules()
    {
        QCOMPARE(ApkChecks::expandedComponent(QStringLiteral("com.tessary.app/.AdminReceiver")),
                 QStringLiteral("com.tessary.app/com.tessary.app.AdminReceiver"));
        QCOMPARE(ApkChecks::expandedComponent(QStringLiteral("com.tessary.app/org.other.Admin")),
                 QStringLiteral("com.tessary.app/org.other.Admin"));
        QCOMPARE(ApkChecks::shortComponent(QStringLiteral("com.tessary.app/com.tessary.app.AdminReceiver")),
                 QStringLiteral("com.tessary.app/.AdminReceiver"));
        const QString a = QStringLiteral("3fa2") + QString(58, QLatin1Char('0')) + QStringLiteral("9c");
        const QString b = QStringLiteral("770b") + QString(60, QLatin1Char('1'));
        const QString c = QStringLiteral("3fa2ee") + QString(58, QLatin1Char('2'));
        QCOMPARE(ApkChecks::shortFingerprint(a), QStringLiteral("3F:A2:\u2026:9C"));
        QCOMPARE(ApkChecks::distinctFingerprints(a, b), std::pair(QStringLiteral("3F:A2:\u2026"), QStringLiteral("77:0B:\u2026")));
        // Alike at first: as many pairs as tell them apart.
        QCOMPARE(ApkChecks::distinctFingerprints(a, c), std::pair(QStringLiteral("3F:A2:00:\u2026"), QStringLiteral("3F:A2:EE:\u2026")));
        QCOMPARE(ApkChecks::parseDigest(ApkSigner::fingerprint(a)), std::optional(a));
        QCOMPARE(ApkChecks::parseDigest(a.toUpper()), std::optional(a));
        QCOMPARE(ApkChecks::parseDigest(a.left(62)), std::nullopt);
        QCOMPARE(ApkChecks::parseDigest(QStringLiteral("3F:A2:\u2026:9C")), std::nullopt);
        QCOMPARE(ApkChecks::androidName(29), QStringLiteral("10"));
        QCOMPARE(ApkChecks::androidName(32), QStringLiteral("12L"));
        QCOMPARE(SignerPins::serverKey(QStringLiteral(" https://op:pw@Halvex.Example.com:443/base/ ")),
                 QStringLiteral("https://op@halvex.example.com/base"));
    }
};

QTEST_GUILESS_MAIN(TestApkTrust)
#include "tst_apktrust.moc"
