#include "base/messages.h"
#include "history/history.h"
#include "run/apkchecks.h"
#include "run/steps.h"
#include "setup/setupmodel.h"

#include "support/fakeadb.h"
#include "support/httpstub.h"
#include "support/testapks.h"
#include "support/testenvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <dirent.h>
#include <unistd.h>

Q_DECLARE_METATYPE(Screen)

namespace {

using namespace std::chrono_literals;

const QString versionPath = QStringLiteral("/api/app/version?platform=android");
const QString apkPath = QStringLiteral("/files/Tessary-2.4.0.apk");

Screen usbScreen(const QString &serial)
{
    return Screen{serial, serial + QStringLiteral(" (USB)"), std::nullopt, std::nullopt, serial, true};
}

Screen wirelessScreen(std::optional<QString> pair, std::optional<QString> connect)
{
    return Screen{FakeScreen::host, FakeScreen::host, std::move(pair), std::move(connect), std::nullopt, false};
}

// The test's rules first, so they override the healthy screen's.
QJsonArray withDefaults(const QJsonArray &overrides, const FakeScreen::Options &options = {})
{
    QJsonArray rules = overrides;
    for (const QJsonValue &rule : FakeScreen::defaultRules(options))
        rules << rule;
    return rules;
}

QJsonObject hangOn(const QStringList &args) { return FakeAdb::rule(args, {}, {{QStringLiteral("hang"), true}}); }

QStringList ownersOf(const QString &serial)
{
    return {QStringLiteral("-s"), serial, QStringLiteral("shell"), QStringLiteral("dpm"), QStringLiteral("list-owners")};
}

QStringList installOn(const QString &serial)
{
    return {QStringLiteral("-s"), serial, QStringLiteral("install"), QStringLiteral("**")};
}

// Processes whose command line mentions `folder`: the fake adb runs as a script there.
QStringList processesUnder(const QString &folder)
{
    QStringList found;
    const QByteArray needle = folder.toLocal8Bit();
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (!pid.front().isDigit() || pid.toLongLong() == QCoreApplication::applicationPid())
            continue;
        QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(needle))
            found << pid;
    }
    return found;
}

// Files this process holds open inside `folder`, unnamed temporary files included (QDir
// leaves out descriptors whose target is gone, so the folder is read directly).
QStringList openFilesIn(QString folder)
{
    if (const QString canonical = QFileInfo(folder).canonicalFilePath(); !canonical.isEmpty())
        folder = canonical;
    QStringList found;
    DIR *fds = opendir("/proc/self/fd");
    if (!fds)
        return found;
    while (const dirent *entry = readdir(fds)) {
        char target[4096];
        const QByteArray link = QByteArray("/proc/self/fd/") + entry->d_name;
        const ssize_t length = readlink(link.constData(), target, sizeof target);
        if (length > 0 && QString::fromLocal8Bit(target, length).startsWith(folder + QLatin1Char('/')))
            found << QString::fromLocal8Bit(target, length);
    }
    closedir(fds);
    return found;
}

int runningCount(const QList<ProvisioningRun *> &runs)
{
    return int(std::count_if(runs.cbegin(), runs.cend(),
                             [](const ProvisioningRun *run) { return run->state() == ProvisioningRun::State::running; }));
}

QString publishedDetail()
{
    return Messages::apkDetail(QStringLiteral("2.4.0 (240)"),
                               ApkChecks::shortFingerprint(TestApks::Key::named(QStringLiteral("tessary")).sha256()));
}

QString sha256(const QByteArray &bytes) { return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()); }

} // namespace

// The model's runs together: the limit on parallel runs, the shared download, cancelling at
// every kind of wait, the model going away mid-run, and the history each run leaves.
class TestRuns : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeAdb> m_fake;
    std::unique_ptr<SetupModel> m_model;
    std::unique_ptr<HttpStub> m_stub;
    QString m_apk;
    QByteArray m_published;

    // For a case that holds a read of the screen until it has seen the download: adb's own
    // time limit (15 s for that read) must not end it first on a busy machine.
    static constexpr Timings heldReadTimings{20ms, 50ms, 10s, 20.0};

    // A long kill grace: a cancelled adb child has to go on SIGTERM, not wait for SIGKILL.
    void prepare(const QJsonArray &rules, const QJsonObject &state = FakeScreen::initialState(),
                 Timings timings = {20ms, 50ms, 10s, 1.0})
    {
        m_model.reset();
        m_fake = std::make_unique<FakeAdb>();
        m_fake->load(rules, state);
        m_fake->install();
        m_model = std::make_unique<SetupModel>(nullptr, TestEnvironment::adbCandidates());
        QVERIFY(m_model->adbChoice()->path());
        m_model->setTimings(timings);
        QVERIFY(m_model->chooseLocalApk(m_apk));
    }

    QByteArray versionRecord() const
    {
        return "{\"versionName\":\"2.4.0\",\"url\":\"" + apkPath.toUtf8() + "\",\"sha256\":\""
               + sha256(m_published).toLatin1() + "\"}";
    }

    void publish()
    {
        m_stub = std::make_unique<HttpStub>();
        m_stub->setJson(versionPath, versionRecord());
        HttpStub::Response response;
        response.body = m_published;
        m_stub->setResponse(apkPath, response);
        m_model->setApkSource(ApkSource::published);
        m_model->useServerURLWithoutStoring(m_stub->baseUrl().toString());
    }

    ProvisioningRun *start(const Screen &screen, const QString &code = {})
    {
        return m_model->setUp(screen, code, std::nullopt, std::nullopt);
    }

    // One whole published run on a screen of its own, so that the server has answered this
    // session and later runs go to their screens at once; then nothing of it is left in the
    // cache or the stub's list of requests.
    void passServerCheck()
    {
        QSignalSpy finished(m_model.get(), &SetupModel::runFinished);
        ProvisioningRun *run = start(usbScreen(QStringLiteral("USB0999")));
        QVERIFY(finished.wait(60000));
        QVERIFY2(run->succeeded(), qPrintable(run->log()));
        QVERIFY(QDir(SetupModel::apkCacheFolder()).removeRecursively());
        m_stub->clearRequests();
    }

    QJsonObject lastHistoryEntry()
    {
        const QList<History::Record> entries = History::read(SetupModel::historyFile());
        return entries.isEmpty() ? QJsonObject() : entries.last().toJson();
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::isolate();
        m_apk = TestEnvironment::freshFolder(QStringLiteral("apks")) + QStringLiteral("/Tessary-2.3.1.apk");
        QVERIFY(TestApks::write(m_apk));
        TestApks::Build published;
        published.versionName = QStringLiteral("2.4.0");
        published.versionCode = 240;
        published.padding = 64 * 1024;
        m_published = TestApks::apk(published);
    }
    void init() { QDir(SetupModel::apkCacheFolder()).removeRecursively(); }
    void cleanup()
    {
        m_model.reset();
        m_stub.reset();
        if (m_fake)
            QTRY_COMPARE(processesUnder(m_fake->androidHome()), QStringList{});
        m_fake.reset();
        qunsetenv("ANDROID_HOME");
    }

    // More runs than slots: the rest wait, and start in the order they were asked for.
    void queueLimit()
    {
        const QJsonObject slowInstall = FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("install"),
                                                       QStringLiteral("**")},
                                                      QStringLiteral("Performing Streamed Install\nSuccess\n"),
                                                      {{QStringLiteral("delay"), 0.3}});
        prepare(withDefaults({slowInstall}));
        m_model->setMaxParallelRuns(2);
        QList<ProvisioningRun *> runs;
        QList<ProvisioningRun *> startOrder;
        int mostRunning = 0;
        QObject watching;
        for (const QString &serial : {QStringLiteral("USB0001"), QStringLiteral("USB0002"), QStringLiteral("USB0003"),
                                      QStringLiteral("USB0004")}) {
            ProvisioningRun *run = start(usbScreen(serial));
            QVERIFY(run);
            QCOMPARE(run->state(), ProvisioningRun::State::queued);
            runs << run;
            connect(run, &ProvisioningRun::stateChanged, &watching, [&, run] {
                mostRunning = qMax(mostRunning, runningCount(runs));
                if (run->state() == ProvisioningRun::State::running)
                    startOrder << run;
            });
        }
        QTRY_COMPARE(runningCount(runs), 2);
        QCOMPARE(runs[2]->state(), ProvisioningRun::State::queued);
        QCOMPARE(runs[3]->state(), ProvisioningRun::State::queued);
        QTRY_COMPARE_WITH_TIMEOUT(m_model->runQueue()->unfinishedRunCount(), 0, 60000);
        QCOMPARE(mostRunning, 2);
        QCOMPARE(startOrder, runs);
        for (const ProvisioningRun *run : std::as_const(runs))
            QVERIFY2(run->succeeded(), qPrintable(run->log()));
        // The later runs waited for a slot: their commands began after the first runs' installs.
        QVERIFY(runs[2]->startedAt() >= std::min(runs[0]->finishedAt(), runs[1]->finishedAt()));
    }

    // Two screens wanting the same published build at once: one version request, one download.
    void sharedDownload()
    {
        prepare(withDefaults({}));
        publish();
        m_stub->hold(versionPath); // until both runs wait for the server's answer
        QSignalSpy finished(m_model.get(), &SetupModel::runFinished);
        ProvisioningRun *first = start(usbScreen(QStringLiteral("USB0001")));
        ProvisioningRun *second = start(usbScreen(QStringLiteral("USB0002")));
        QTRY_VERIFY(first->state() == ProvisioningRun::State::running
                    && second->state() == ProvisioningRun::State::running);
        QTRY_COMPARE(m_stub->requests(), QStringList{versionPath});
        // No step begins, and no screen is touched, before the server has answered.
        QCOMPARE(first->runningStep(), std::nullopt);
        QCOMPARE(second->runningStep(), std::nullopt);
        QCOMPARE(m_fake->runCalls(), QList<QStringList>{});
        m_stub->release(versionPath);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 60000);
        QVERIFY2(first->succeeded(), qPrintable(first->log()));
        QVERIFY2(second->succeeded(), qPrintable(second->log()));
        QCOMPARE(m_stub->requests(), (QStringList{versionPath, apkPath}));

        const QList<History::Record> entries = History::read(SetupModel::historyFile());
        QCOMPARE(entries.size(), 2);
        for (const History::Record &entry : entries) {
            QCOMPARE(entry.apkSha256, std::optional(sha256(m_published)));
            QCOMPARE(entry.apkVersion, std::optional(QStringLiteral("2.4.0")));
            QVERIFY(entry.apkPublished);
        }
        // Both installed the one cached file.
        const QString cached = SetupModel::apkCacheFolder() + QStringLiteral("/Tessary-2.4.0.apk");
        for (const QString &serial : {QStringLiteral("USB0001"), QStringLiteral("USB0002")}) {
            QVERIFY(m_fake->runCalls().contains(QStringList{QStringLiteral("-s"), serial, QStringLiteral("install"),
                                                            QStringLiteral("-r"), QStringLiteral("-g"), cached}));
        }
    }

    // A published run asks for the APK as it starts: the download is done while the screen's
    // check still waits for an answer, and its lines show at "Get the Tessary app", after
    // the check's, as if it had run there.
    void fetchesWhileChecking()
    {
        // The check's read of the owners waits for the test; the verify step's read after it does not.
        prepare(withDefaults({FakeAdb::rule(ownersOf(QStringLiteral("USB0001")), QStringLiteral("no owners\n"),
                                            {{QStringLiteral("until"), QStringLiteral("answer")},
                                             {QStringLiteral("times"), 1}})}),
                FakeScreen::initialState(), heldReadTimings);
        publish();
        ProvisioningRun *run = start(usbScreen(QStringLiteral("USB0001")));
        QTRY_VERIFY(m_fake->called(ownersOf(QStringLiteral("USB0001"))));
        const QString cached = SetupModel::apkCacheFolder() + QStringLiteral("/Tessary-2.4.0.apk");
        QTRY_VERIFY(QFileInfo::exists(cached));
        QCOMPARE(m_stub->requests(), (QStringList{versionPath, apkPath}));
        QCOMPARE(run->runningStep(), std::optional<int>(Steps::check));
        QCOMPARE(run->steps()[Steps::getApp].state, StepState::pending);
        QVERIFY2(!run->log().contains(QLatin1String("GET ")), qPrintable(run->log()));

        m_fake->setState(QStringLiteral("answer"), true);
        QTRY_VERIFY_WITH_TIMEOUT(run->isFinished(), 60000);
        QVERIFY2(run->succeeded(), qPrintable(run->log()));
        QCOMPARE(run->steps()[Steps::getApp].detail, publishedDetail());
        QCOMPARE(m_stub->requests(), (QStringList{versionPath, apkPath}));
        const QString log = run->log();
        const qsizetype checked = log.indexOf(QLatin1String("$ adb -s USB0001 shell pm list users"));
        const qsizetype asked = log.indexOf(QStringLiteral("GET ") + m_stub->baseUrl().toString() + versionPath);
        const qsizetype downloading = log.indexOf(QStringLiteral("Downloading ") + m_stub->baseUrl().toString() + apkPath);
        const qsizetype installing = log.indexOf(QLatin1String("$ adb -s USB0001 install"));
        QVERIFY2(checked >= 0 && checked < asked && asked < downloading && downloading < installing, qPrintable(log));
        QCOMPARE(log.count(QLatin1String("GET ")), 1);
    }

    // A run that ends before its "Get the Tessary app" step gives the APK up: with no other run
    // waiting for it, the request is dropped and no piece of the download stays.
    void runEndingEarlyDropsItsDownload_data()
    {
        QTest::addColumn<bool>("duringVersionRequest"); // else midway through the APK
        QTest::addColumn<bool>("cancel");               // else the check fails

        QTest::newRow("check fails while the version is asked") << true << false;
        QTest::newRow("check fails midway through the download") << false << false;
        QTest::newRow("cancelled midway through the download") << false << true;
    }
    void runEndingEarlyDropsItsDownload()
    {
        QFETCH(bool, duringVersionRequest);
        QFETCH(bool, cancel);
        prepare(withDefaults({FakeAdb::rule(ownersOf(QStringLiteral("USB0001")), FakeScreen::otherOwnerListing,
                                            {{QStringLiteral("until"), QStringLiteral("answer")}})}),
                FakeScreen::initialState(), heldReadTimings);
        publish();
        if (duringVersionRequest) {
            // A first run waits for the server's answer before the screen: only a later one
            // asks for the version while its screen is checked.
            passServerCheck();
            m_stub->hold(versionPath);
        } else {
            HttpStub::Response response;
            response.generatedSize = 16 << 20;
            response.generate = HttpStub::patternBytes;
            m_stub->setResponse(apkPath, response);
            m_stub->setSilentAfter(apkPath, 6 << 20);
        }

        ProvisioningRun *run = start(usbScreen(QStringLiteral("USB0001")));
        QTRY_VERIFY(m_fake->called(ownersOf(QStringLiteral("USB0001"))));
        if (duringVersionRequest) {
            QTRY_COMPARE(m_stub->requests(), QStringList{versionPath});
        } else {
            QTRY_VERIFY(m_stub->requests().contains(apkPath));
            // The partial download is open (and unnamed) in the cache folder.
            QTRY_COMPARE(openFilesIn(SetupModel::apkCacheFolder()).size(), 1);
        }
        QCOMPARE(run->runningStep(), std::optional<int>(Steps::check));
        if (cancel)
            run->cancel();
        else
            m_fake->setState(QStringLiteral("answer"), true);
        QTRY_VERIFY_WITH_TIMEOUT(run->isFinished(), 60000);
        QCOMPARE(run->resultMessage(), std::optional(cancel ? Messages::cancelled : Messages::anotherOwner));
        QCOMPARE(run->steps()[Steps::check].state, StepState::failed);
        QCOMPARE(run->steps()[Steps::getApp].state, StepState::pending);

        QTRY_COMPARE(m_stub->openConnections(), 0);
        QTRY_COMPARE(openFilesIn(SetupModel::apkCacheFolder()), QStringList{});
        QStringList left = QDir(SetupModel::apkCacheFolder()).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QFileInfo(SetupModel::historyFile()).fileName());
        QCOMPARE(left, QStringList{});
        if (duringVersionRequest)
            QCOMPARE(m_stub->requests(), QStringList{versionPath});
        // What the fetch logged belonged to a step that never ran.
        QVERIFY2(!run->log().contains(QLatin1String("GET ")), qPrintable(run->log()));
    }

    // Two runs share one download and the first fails its check meanwhile: the download goes
    // on for the other, which installs it.
    void sharedDownloadOutlivesAFailedRun()
    {
        prepare(withDefaults({FakeAdb::rule(ownersOf(QStringLiteral("USB0001")), FakeScreen::otherOwnerListing)}));
        publish();
        m_stub->hold(apkPath); // until the first run has failed
        ProvisioningRun *first = start(usbScreen(QStringLiteral("USB0001")));
        ProvisioningRun *second = start(usbScreen(QStringLiteral("USB0002")));
        QTRY_VERIFY_WITH_TIMEOUT(first->isFinished(), 60000);
        QCOMPARE(first->resultMessage(), std::optional(Messages::anotherOwner));
        QTRY_VERIFY(m_stub->requests().contains(apkPath));
        QVERIFY(!second->isFinished());

        m_stub->release(apkPath);
        QTRY_VERIFY_WITH_TIMEOUT(second->isFinished(), 60000);
        QVERIFY2(second->succeeded(), qPrintable(second->log()));
        QCOMPARE(second->steps()[Steps::getApp].detail, publishedDetail());
        // The one download, not a second one after the first run let go.
        QCOMPARE(m_stub->requests(), (QStringList{versionPath, apkPath}));
        QFile cached(SetupModel::apkCacheFolder() + QStringLiteral("/Tessary-2.4.0.apk"));
        QVERIFY(cached.open(QIODevice::ReadOnly));
        QCOMPARE(cached.readAll(), m_published);
        QVERIFY(!first->log().contains(QLatin1String("GET ")));
    }

    // A server that fails its check fails every run started with it, queued ones included,
    // by one request and before any screen is paired or read; a local APK needs no server.
    void failedServerCheckTouchesNoScreen_data()
    {
        QTest::addColumn<QString>("server"); // "refusing", or the version answer's body
        QTest::addColumn<QString>("reason");
        QTest::newRow("connection refused") << QStringLiteral("refusing") << QStringLiteral("Connection refused");
        QTest::newRow("no version record") << QStringLiteral("<html>Maintenance</html>")
                                           << QStringLiteral("The server's version answer is not valid JSON");
    }
    void failedServerCheckTouchesNoScreen()
    {
        QFETCH(QString, server);
        QFETCH(QString, reason);
        prepare(withDefaults({}));
        publish();
        const QString serverName = m_stub->baseUrl().authority();
        if (server == QLatin1String("refusing"))
            m_stub.reset(); // its port now refuses
        else
            m_stub->setJson(versionPath, server.toUtf8());
        m_model->setMaxParallelRuns(2);

        QList<ProvisioningRun *> runs{start(usbScreen(QStringLiteral("USB0001"))),
                                      start(wirelessScreen(FakeScreen::pairAddress, FakeScreen::connectAddress),
                                            FakeScreen::code),
                                      start(usbScreen(QStringLiteral("USB0003")))};
        QTRY_COMPARE_WITH_TIMEOUT(m_model->runQueue()->unfinishedRunCount(), 0, 60000);
        for (const ProvisioningRun *run : std::as_const(runs)) {
            QVERIFY(!run->succeeded());
            QCOMPARE(run->failureReason(), Reason::downloadFailed);
            const QString message = run->resultMessage().value_or(QString());
            const QString expected = QStringLiteral("Couldn't download the published app from %1: %2").arg(serverName, reason);
            QVERIFY2(message.startsWith(expected), qPrintable(message));
            for (int i = 0; i < run->steps().size(); ++i)
                QCOMPARE(run->steps()[i].state, i == Steps::getApp ? StepState::failed : StepState::pending);
            QCOMPARE(run->steps()[Steps::getApp].detail, message);
            // The transcript shows what was asked.
            QVERIFY2(run->log().startsWith(QStringLiteral("GET http://") + serverName + versionPath + QLatin1Char('\n')),
                     qPrintable(run->log()));
        }
        QCOMPARE(m_fake->runCalls(), QList<QStringList>{});
        if (m_stub)
            QCOMPARE(m_stub->requests(), QStringList{versionPath});

        // The failure is not remembered: the next run asks again, and a local APK asks nothing.
        if (m_stub) {
            m_stub->setJson(versionPath, versionRecord());
            QSignalSpy finished(m_model.get(), &SetupModel::runFinished);
            ProvisioningRun *retried = start(usbScreen(QStringLiteral("USB0001")));
            QVERIFY(finished.wait(60000));
            QVERIFY2(retried->succeeded(), qPrintable(retried->log()));
        }
        QVERIFY(m_model->chooseLocalApk(m_apk));
        QSignalSpy finished(m_model.get(), &SetupModel::runFinished);
        ProvisioningRun *local = start(usbScreen(QStringLiteral("USB0003")));
        QVERIFY(finished.wait(60000));
        QVERIFY2(local->succeeded(), qPrintable(local->log()));
        QVERIFY(!local->log().contains(QLatin1String("GET ")));
    }

    // No server set (the build's own address is a made-up name): a published run says so at
    // once, and asks neither the network nor the screen.
    void noServerSet()
    {
        prepare(withDefaults({}));
        m_model->setApkSource(ApkSource::published);
        m_model->setServerURL(SetupModel::defaultServerURL());
        if (m_model->serverSet())
            QSKIP("this build names a server of its own");
        QSignalSpy finished(m_model.get(), &SetupModel::runFinished);
        ProvisioningRun *run = start(usbScreen(QStringLiteral("USB0001")));
        QVERIFY(finished.wait(60000));
        QCOMPARE(run->resultMessage(), std::optional(Messages::noServerSet()));
        QCOMPARE(run->steps()[Steps::getApp].state, StepState::failed);
        QVERIFY(!run->log().contains(QLatin1String("GET ")));
        for (const QStringList &call : m_fake->calls())
            QVERIFY2(!call.contains(QStringLiteral("USB0001")), qPrintable(call.join(QLatin1Char(' '))));
        m_model->useServerURLWithoutStoring(QStringLiteral("http://127.0.0.1:9"));
        QVERIFY(m_model->serverSet());
    }

    // A server that answered is not asked again before a screen, until its address changes.
    void serverCheckedOncePerAddress()
    {
        prepare(withDefaults({}));
        publish();
        QSignalSpy finished(m_model.get(), &SetupModel::runFinished);
        ProvisioningRun *first = start(usbScreen(QStringLiteral("USB0001")));
        QVERIFY(finished.wait(60000));
        QVERIFY2(first->succeeded(), qPrintable(first->log()));

        // Broken from now on: a run that no longer waits for the check meets it only at its
        // "Get the Tessary app" step, after the screen was checked.
        m_stub->setJson(versionPath, "<html>Maintenance</html>");
        const auto runOn = [&](const QString &serial) {
            ProvisioningRun *run = start(usbScreen(serial));
            return finished.wait(60000) ? run : nullptr;
        };
        ProvisioningRun *later = runOn(QStringLiteral("USB0002"));
        QVERIFY(later);
        QCOMPARE(later->failureReason(), Reason::downloadFailed);
        QCOMPARE(later->steps()[Steps::check].state, StepState::done);
        QVERIFY(m_fake->called(ownersOf(QStringLiteral("USB0002"))));

        // Another address and back again: asked anew, before the screen.
        const QString url = m_model->serverURL();
        m_model->useServerURLWithoutStoring(url + QLatin1Char('/'));
        m_model->useServerURLWithoutStoring(url);
        ProvisioningRun *afterChange = runOn(QStringLiteral("USB0003"));
        QVERIFY(afterChange);
        QCOMPARE(afterChange->failureReason(), Reason::downloadFailed);
        QCOMPARE(afterChange->steps()[Steps::check].state, StepState::pending);
        for (const QStringList &call : m_fake->calls())
            QVERIFY2(!call.contains(QStringLiteral("USB0003")), qPrintable(call.join(QLatin1Char(' '))));
    }

    // Cancel while the run waits on each kind of thing: it ends promptly, says so, and leaves
    // neither an adb child nor a partial download behind.
    void cancelWhileWaiting_data()
    {
        QTest::addColumn<QJsonArray>("rules");
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("reached"); // the adb call it hangs in; empty: none

        const QStringList pair{QStringLiteral("pair"), FakeScreen::pairAddress};
        const QStringList owners{QStringLiteral("-s"), QStringLiteral("USB0001"), QStringLiteral("shell"), QStringLiteral("dpm"),
                                 QStringLiteral("list-owners")};
        QTest::newRow("adb pairing") << withDefaults({hangOn(pair)})
                                     << wirelessScreen(FakeScreen::pairAddress, FakeScreen::connectAddress) << FakeScreen::code
                                     << int(Steps::pair) << pair;
        QTest::newRow("adb reading the screen") << withDefaults({hangOn(owners)}) << usbScreen(QStringLiteral("USB0001"))
                                                << QString() << int(Steps::check) << owners;
        QTest::newRow("adb installing") << withDefaults({hangOn(installOn(QStringLiteral("USB0001")))})
                                        << usbScreen(QStringLiteral("USB0001")) << QString() << int(Steps::install)
                                        << QStringList{QStringLiteral("-s"), QStringLiteral("USB0001"), QStringLiteral("install")};
        // The server sends the head and part of the APK, then nothing.
        QTest::newRow("download") << withDefaults({}) << usbScreen(QStringLiteral("USB0001")) << QString()
                                  << int(Steps::getApp) << QStringList();
        // No connect port advertised: the run waits between looks for one.
        FakeScreen::Options noPort;
        noPort.advertiseConnectBeforePairing = false;
        QTest::newRow("wait between looks for the port") << withDefaults({}, noPort) << wirelessScreen(std::nullopt, std::nullopt)
                                                         << QString() << int(Steps::connect) << QStringList();
    }
    void cancelWhileWaiting()
    {
        QFETCH(QJsonArray, rules);
        QFETCH(Screen, screen);
        QFETCH(QString, code);
        QFETCH(int, step);
        QFETCH(QStringList, reached);
        const bool download = step == Steps::getApp;
        // A wait between looks far longer than the test may take: only the cancel can end it.
        prepare(rules, FakeScreen::initialState(), {10min, 50ms, 10s, 1.0});
        if (download) {
            publish();
            // Large enough that pieces of it are on their way to the disk when it stalls.
            HttpStub::Response response;
            response.generatedSize = 16 << 20;
            response.generate = HttpStub::patternBytes;
            m_stub->setResponse(apkPath, response);
            m_stub->setSilentAfter(apkPath, 6 << 20);
        }

        ProvisioningRun *run = start(screen, code);
        QTRY_VERIFY(run->steps()[step].state == StepState::running);
        if (!reached.isEmpty())
            QTRY_VERIFY(m_fake->called(reached));
        if (download) {
            QTRY_VERIFY(m_stub->requests().contains(apkPath));
            // The partial download is open (and unnamed) in the cache folder.
            QTRY_COMPARE(openFilesIn(SetupModel::apkCacheFolder()).size(), 1);
        }

        QSignalSpy finished(run, &ProvisioningRun::finished);
        run->cancel();
        // Within about a second: well before the kill grace or any time limit would end it.
        QTRY_VERIFY_WITH_TIMEOUT(run->isFinished(), 2000);
        QCOMPARE(finished.count(), 1);
        QVERIFY(run->wasCancelled());
        QVERIFY(!run->succeeded());
        QCOMPARE(run->resultMessage(), std::optional(Messages::cancelled()));
        QCOMPARE(run->steps()[step].state, StepState::failed);
        QCOMPARE(run->steps()[step].detail, QStringLiteral("Cancelled"));
        for (int later = step + 1; later < run->steps().size(); ++later)
            QCOMPARE(run->steps()[later].state, StepState::pending);
        QCOMPARE(processesUnder(m_fake->androidHome()), QStringList{});

        if (download) {
            // The stalled transfer is dropped, and no piece of it stays, named or unnamed.
            QTRY_COMPARE(m_stub->openConnections(), 0);
            QTRY_COMPARE(openFilesIn(SetupModel::apkCacheFolder()), QStringList{});
            QStringList left = QDir(SetupModel::apkCacheFolder()).entryList(QDir::Files | QDir::Hidden);
            left.removeAll(QFileInfo(SetupModel::historyFile()).fileName());
            QCOMPARE(left, QStringList{});
        }
        // Recorded as it ended, before any further await.
        QCOMPARE(lastHistoryEntry().value(QStringLiteral("message")).toString(), Messages::cancelled());
    }

    // Cancelled while the server has not answered its check: it ends at once, before its first
    // step, and its screen is never touched.
    void cancelWhileTheServerIsAsked()
    {
        prepare(withDefaults({}));
        publish();
        m_stub->hold(versionPath);
        ProvisioningRun *run = start(usbScreen(QStringLiteral("USB0001")));
        QTRY_COMPARE(m_stub->requests(), QStringList{versionPath});
        QCOMPARE(run->state(), ProvisioningRun::State::running);

        run->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(run->isFinished(), 2000);
        QCOMPARE(run->resultMessage(), std::optional(Messages::cancelled()));
        QCOMPARE(run->steps()[Steps::pair].state, StepState::failed);
        QCOMPARE(run->steps()[Steps::pair].detail, QStringLiteral("Cancelled"));
        QCOMPARE(m_fake->runCalls(), QList<QStringList>{});
        QCOMPARE(run->log(), QString());
    }

    // A queued run that is cancelled ends at once and never reaches the screen.
    void cancelQueued()
    {
        prepare(withDefaults({hangOn(installOn(QStringLiteral("USB0001")))}));
        m_model->setMaxParallelRuns(1);
        ProvisioningRun *busy = start(usbScreen(QStringLiteral("USB0001")));
        ProvisioningRun *queued = start(usbScreen(QStringLiteral("USB0002")));
        QTRY_VERIFY(m_fake->called(installOn(QStringLiteral("USB0001")).mid(0, 3)));
        QCOMPARE(queued->state(), ProvisioningRun::State::queued);

        queued->cancel();
        QVERIFY(queued->isFinished());
        QCOMPARE(queued->resultMessage(), std::optional(Messages::cancelled()));
        QCOMPARE(queued->steps()[Steps::pair].state, StepState::failed);
        QCOMPARE(queued->steps()[Steps::pair].detail, QStringLiteral("Cancelled"));
        QCOMPARE(busy->state(), ProvisioningRun::State::running);

        busy->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(busy->isFinished(), 2000);
        QCOMPARE(m_model->runQueue()->unfinishedRunCount(), 0);
        for (const QStringList &call : m_fake->calls())
            QVERIFY2(!call.contains(QStringLiteral("USB0002")), qPrintable(call.join(QLatin1Char(' '))));
        QCOMPARE(queued->log(), QString());
    }

    // A run awaiting adb holds nothing up: the event loop goes on serving timers meanwhile.
    void eventLoopTurnsWhileAwaitingAdb()
    {
        prepare(withDefaults({hangOn(installOn(QStringLiteral("USB0001")))}));
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(1);
        ProvisioningRun *run = start(usbScreen(QStringLiteral("USB0001")));
        QTRY_VERIFY(m_fake->called(installOn(QStringLiteral("USB0001")).mid(0, 3)));
        const int before = ticks;
        QTRY_VERIFY(ticks >= before + 20);
        QCOMPARE(run->runningStep(), std::optional<int>(Steps::install));
        run->cancel();
        QTRY_VERIFY(run->isFinished());
    }

    // Closing the window mid-run: the model ends the run's adb child and returns, the run recorded.
    void destroyedMidRun()
    {
        prepare(withDefaults({hangOn(installOn(QStringLiteral("USB0001")))}));
        m_model->discovery()->start();
        ProvisioningRun *run = start(usbScreen(QStringLiteral("USB0001")));
        QTRY_VERIFY(m_fake->called(installOn(QStringLiteral("USB0001")).mid(0, 3)));
        QVERIFY(!run->isFinished());

        m_model.reset();
        // Killed at once, and reaped once the event loop turns: no destructor waits for it.
        QTRY_COMPARE(processesUnder(m_fake->androidHome()), QStringList{});
        const QJsonObject entry = lastHistoryEntry();
        QCOMPARE(entry.value(QStringLiteral("message")).toString(), Messages::cancelled());
        QCOMPARE(entry.value(QStringLiteral("adbSerial")).toString(), QStringLiteral("USB0001"));
    }

    // Every finished run leaves one line: what the screen is, what was installed, how it ended.
    void historyEntry_data()
    {
        QTest::addColumn<QJsonArray>("rules");
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<bool>("published");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("identified"); // the screen answered its getprop reads
        // How it ended, and why, as words that do not change with the language or the wording.
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("reason");

        const Screen usb = usbScreen(QStringLiteral("USB0001"));
        const QString succeeded = QStringLiteral("succeeded");
        const QString failed = QStringLiteral("failed");
        const QString none = QStringLiteral("none");
        QTest::newRow("success, local APK") << withDefaults({}) << usb << false << false << Messages::success() << true
                                            << succeeded << none;
        QTest::newRow("success, published APK") << withDefaults({}) << usb << true << false << Messages::success() << true
                                                << succeeded << none;
        QTest::newRow("failure")
            << withDefaults({FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("install"), QStringLiteral("**")},
                                           QStringLiteral("Performing Streamed Install\n"),
                                           {{QStringLiteral("err"), QStringLiteral("adb: failed to install Tessary.apk: Failure "
                                                                                   "[INSTALL_FAILED_UPDATE_INCOMPATIBLE: Existing "
                                                                                   "package com.tessary.app signatures do not "
                                                                                   "match newer version; ignoring!]\n\n")},
                                            {QStringLiteral("rc"), 1}})})
            << usb << false << false << Messages::differentKey() << true << failed << QStringLiteral("differentKey");
        QTest::newRow("failure before the screen answered")
            << withDefaults({}) << wirelessScreen(std::nullopt, FakeScreen::connectAddress) << false << false
            << Messages::connectFailed(FakeScreen::connectAddress) << false << failed << QStringLiteral("connectFailed");
        QTest::newRow("cancelled") << withDefaults({hangOn(installOn(QStringLiteral("USB0001")))}) << usb << true << true
                                   << Messages::cancelled() << true << QStringLiteral("cancelled") << QStringLiteral("cancelled");
    }
    void historyEntry()
    {
        QFETCH(QJsonArray, rules);
        QFETCH(Screen, screen);
        QFETCH(bool, published);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        QFETCH(bool, identified);
        QFETCH(QString, outcome);
        QFETCH(QString, reason);
        prepare(rules);
        if (published)
            publish();
        QFile::remove(SetupModel::historyFile());

        QSignalSpy recorded(m_model.get(), &SetupModel::runFinished);
        ProvisioningRun *run = start(screen);
        if (cancel) {
            QTRY_VERIFY(m_fake->called(installOn(QStringLiteral("USB0001")).mid(0, 3)));
            run->cancel();
        }
        QVERIFY(recorded.wait(60000));
        const QList<History::Record> entries = History::read(SetupModel::historyFile());
        QCOMPARE(entries.size(), 1);
        // The line as the file has it: the keys and values scripts read.
        const QJsonObject entry = entries.first().toJson();
        const auto text = [&](const char *key) { return entry.value(QLatin1String(key)); };
        const auto nullUnless = [](bool known, const QString &value) { return known ? QJsonValue(value) : QJsonValue(); };

        QCOMPARE(text("success").toBool(), message == Messages::success());
        QCOMPARE(text("message").toString(), message);
        QCOMPARE(text("outcome").toString(), outcome);
        QCOMPARE(text("reason").toString(), reason);
        QCOMPARE(Outcome::kindName(entries.first().outcome.kind), outcome);
        QCOMPARE(QDateTime::fromString(text("finished").toString(), Qt::ISODateWithMs), run->finishedAt());
        QCOMPARE(QDateTime::fromString(text("started").toString(), Qt::ISODateWithMs), run->startedAt());
        QVERIFY(text("finished").toString().endsWith(QLatin1Char('Z')));
        QCOMPARE(text("screen").toString(), run->heading());
        // The serial number is the screen's own (ro.serialno), not adb's name for it.
        QCOMPARE(text("adbSerial"), nullUnless(identified, QStringLiteral("USB0001")));
        QCOMPARE(text("serialNumber"), nullUnless(identified, FakeScreen::serialNumber));
        QCOMPARE(text("model"), nullUnless(identified, QStringLiteral("Panel A10")));
        QCOMPARE(text("android"), nullUnless(identified, QStringLiteral("14")));
        // Every row that identified the screen also got the app before it ended.
        QCOMPARE(text("apkSource").toString(), published ? QStringLiteral("published") : QStringLiteral("local"));
        // The server's version text for a published build; a local file's own versionName.
        QCOMPARE(text("apkVersion"), nullUnless(identified, published ? QStringLiteral("2.4.0") : QStringLiteral("2.3.1")));
        QCOMPARE(text("apkFile"), nullUnless(identified, published ? QStringLiteral("Tessary-2.4.0.apk")
                                                                   : QStringLiteral("Tessary-2.3.1.apk")));
        QCOMPARE(text("apkSha256"),
                 nullUnless(identified, published ? sha256(m_published) : sha256(TestApks::apk())));
        // Checked against the published digest; a local file has none to be checked against.
        QCOMPARE(text("apkVerified"), identified && published ? QJsonValue(true) : QJsonValue(QJsonValue::Null));
        // What the APK said of itself and who signed it, read before anything was installed.
        QCOMPARE(text("apkPackage"), nullUnless(identified, QStringLiteral("com.tessary.app")));
        QCOMPARE(text("apkVersionCode"), identified ? QJsonValue(published ? 240 : 231) : QJsonValue(QJsonValue::Null));
        QCOMPARE(text("apkSigner"), nullUnless(identified, TestApks::Key::named(QStringLiteral("tessary")).sha256()));
        QCOMPARE(text("apkSignatureVerified"), identified ? QJsonValue(true) : QJsonValue(QJsonValue::Null));
        QCOMPARE(text("log").toString(), run->log());
        const QJsonArray steps = text("steps").toArray();
        QCOMPARE(steps.size(), Steps::titles().size());
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QJsonObject step = steps[i].toObject();
            QCOMPARE(step.value(QStringLiteral("title")).toString(), run->steps()[i].title);
            QCOMPARE(step.value(QStringLiteral("state")).toString(), stepStateName(run->steps()[i].state));
            QCOMPARE(step.value(QStringLiteral("detail")).toString(), run->steps()[i].detail);
        }
    }
};

QTEST_GUILESS_MAIN(TestRuns)
#include "tst_runs.moc"
