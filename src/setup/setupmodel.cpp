#include "setup/setupmodel.h"

#include "discovery/manualentry.h"
#include "server/serveraddress.h"

#include <QFileInfo>
#include <QUrl>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QStandardPaths>

QString SetupModel::defaultServerURL() { return QStringLiteral(TESSARY_DEFAULT_SERVER_URL); }

namespace {

// The names RFC 2606 keeps for examples and tests: they never name a real server.
bool reservedForExamples(const QString &address)
{
    const QString host = QUrl(ServerAddress::base(address)).host().toLower();
    if (host.isEmpty())
        return true;
    for (const char *domain : {"example.com", "example.net", "example.org"}) {
        const QLatin1String name(domain);
        if (host == name || host.endsWith(QString(QLatin1Char('.')) + name))
            return true;
    }
    for (const char *tld : {".example", ".invalid", ".test"}) {
        if (host.endsWith(QLatin1String(tld)))
            return true;
    }
    return false;
}

} // namespace

bool SetupModel::serverSet() const
{
    // The emptied address field stands for the build's own address (ServerAddressEditor).
    return serverURL() != defaultServerURL() || !reservedForExamples(defaultServerURL());
}

QString SetupModel::apkCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/TessarySetup");
}

QString SetupModel::historyFile() { return apkCacheFolder() + QStringLiteral("/history.jsonl"); }

SetupModel::SetupModel(QObject *parent, const QStringList &adbCandidates, Preferences::Mode preferencesMode,
                       std::shared_ptr<SecretStore> secrets)
    : QObject(parent)
    , m_preferences(Preferences::load(preferencesMode))
    , m_adbChoice(new AdbChoice(&m_preferences, adbCandidates, this))
    , m_discovery(new Discovery(adbChannel(), m_timings.passDelay, this))
    , m_runs(new RunQueue(historyFile(), m_preferences.maxParallelRuns(), this))
    , m_apkFetcher(new PublishedApkFetcher(new QNetworkAccessManager(this), apkCacheFolder(), this))
    , m_server(new ServerSetting(&m_preferences, secrets, m_apkFetcher, this))
    , m_signerPins(new SignerPins(this))
    , m_secrets(std::move(secrets))
    , m_serverChecks(m_apkFetcher)
    , m_identifier(new ScreenIdentifier(m_runs, [this] { return adbChannel(); }, this))
{
    m_discovery->setServiceBrowser(ServiceBrowser::create(m_timings.systemBusAnswer));
    // A file moved or deleted since the last session: fall back rather than fail a run. The
    // stored choice stays, so that the window can say what is missing.
    if (const std::optional<QString> local = m_preferences.localApkPath(); local && !QFileInfo(*local).isFile()) {
        m_missingLocalApk = local;
        m_preferences.fallBackToPublished();
    }
    connect(m_runs, &RunQueue::runEnded, this, &SetupModel::afterRun);
    connect(m_adbChoice, &AdbChoice::pathChanged, this, [this] { m_discovery->setChannel(adbChannel()); });
    connect(m_server, &ServerSetting::addressChanged, this, [this] {
        m_serverChecks.forget();
        Q_EMIT serverURLChanged();
    });
    // A new address taken because it answered: runs need not ask it again.
    connect(m_server, &ServerSetting::answered, this, [this](const std::shared_ptr<ServerCheck> &check) {
        if (check->serverURL() == serverURL())
            m_serverChecks.adopt(check);
    });
}

SetupModel::~SetupModel()
{
    // Runs first: whoever waits on a discovery pass for them is gone before discovery goes.
    delete m_runs;
    delete m_discovery;
}

AdbChannel SetupModel::adbChannel() const { return AdbChannel(m_adbChoice->path(), m_timings.killGrace, m_timings.timeLimitScale); }

RunEnvironment SetupModel::runEnvironment() const
{
    RunEnvironment environment;
    environment.adb = adbChannel();
    const QPointer<Discovery> discovery(m_discovery);
    environment.lookUpScreen = [discovery](QString screenId) { return Discovery::lookUp(discovery, std::move(screenId)); };
    environment.apkFetcher = m_apkFetcher;
    environment.signerPins = m_signerPins;
    environment.timings = m_timings;
    return environment;
}

void SetupModel::setTimings(const Timings &timings)
{
    m_timings = timings;
    m_discovery->setPassDelay(timings.passDelay);
    m_discovery->setTrackerDelays({timings.trackerRestart, timings.trackerRestartLongest});
    m_discovery->setChannel(adbChannel());
}

void SetupModel::setServerURL(const QString &url)
{
    if (m_preferences.serverURL() == url)
        return;
    m_server->use(url);
}

void SetupModel::useServerURLWithoutStoring(const QString &url)
{
    if (m_preferences.serverURL() == url)
        return;
    m_server->useWithoutStoring(url);
}

void SetupModel::setApkSource(ApkSource source)
{
    if (m_preferences.apkSource() == source)
        return;
    m_preferences.setApkSource(source);
    Q_EMIT apkSourceChanged();
}

void SetupModel::setLocalApk(const std::optional<QString> &filePath)
{
    if (m_preferences.localApkPath() == filePath)
        return;
    m_preferences.setLocalApkPath(filePath);
    Q_EMIT localApkChanged();
}

bool SetupModel::chooseLocalApk(const QString &filePath)
{
    if (filePath.isEmpty() || QFileInfo(filePath).suffix().toLower() != QLatin1String("apk"))
        return false;
    setLocalApk(filePath);
    setApkSource(ApkSource::localFile);
    return true;
}

void SetupModel::setMaxParallelRuns(int runs)
{
    m_preferences.setMaxParallelRuns(runs);
    m_runs->setMaxParallelRuns(runs);
}

ProvisioningRun *SetupModel::setUp(const Screen &screen, const QString &pairingCode,
                                   const std::optional<QString> &manualPairAddress,
                                   const std::optional<QString> &manualConnectAddress)
{
    if (ProvisioningRun *previous = m_runs->latestRun(screen.id); previous && !previous->isFinished())
        return nullptr;
    RunInputs inputs;
    inputs.screen = screen;
    // Typed codes arrive as digits already; a QR password is letters and digits, kept as it is.
    inputs.pairingCode = ManualEntry::trimSpacesAndTabs(pairingCode);
    inputs.manualPairAddress = manualPairAddress;
    inputs.manualConnectAddress = manualConnectAddress;
    inputs.apkSource = m_preferences.apkSource();
    inputs.localApk = m_preferences.localApkPath();
    // No server set: the run is told so by an empty address, and asks no one.
    inputs.serverURL = serverSet() ? m_preferences.serverURL() : QString();
    RunEnvironment environment = runEnvironment();
    if (inputs.apkSource == ApkSource::published && !inputs.serverURL.isEmpty())
        environment.serverCheck = m_serverChecks.checkFor(inputs.serverURL);
    auto *run = new ProvisioningRun(std::move(inputs), std::move(environment));
    m_runs->add(run);
    return run;
}

QrPairingWatcher *SetupModel::watchQrPairing(QrPairingPayload payload, std::chrono::milliseconds patience,
                                             QObject *parent)
{
    const QPointer<SetupModel> self(this);
    QrPairingWatcher::StartRun startRun = [self](const Screen &screen, const QString &code, const QString &pairAddress) {
        return self ? self->setUp(screen, code, pairAddress, std::nullopt) : nullptr;
    };
    return new QrPairingWatcher(m_discovery, std::move(startRun), std::move(payload), patience, parent);
}

void SetupModel::afterRun(ProvisioningRun *run)
{
    // A screen just set up looks different to adb (owner app, maybe a new connection); a
    // failed one does not.
    if (!run->succeeded()) {
        Q_EMIT runFinished(run);
        return;
    }
    // The run belongs to the model: one that has gone by then is not told of, and the model
    // is still there for one that has not.
    QCoro::connect(m_discovery->refresh(), run, [this, run] { Q_EMIT runFinished(run); });
}
