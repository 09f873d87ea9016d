#include "setup/setupmodel.h"

#include "setup/history.h"
#include "setup/manualentry.h"
#include "setup/preferences.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QStandardPaths>

namespace {

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The operator's chosen adb first, then the usual places.
std::optional<QString> findAdb(const QStringList &candidates)
{
    if (const std::optional<QString> chosen = Preferences::adbPath(); chosen && isExecutableFile(*chosen))
        return chosen;
    return Adb::locate(candidates);
}

const QList<Step> noSteps;
const QString noLog;
const std::optional<QString> noResult;


} // namespace

QString SetupModel::defaultServerURL() { return QStringLiteral(TESSARY_DEFAULT_SERVER_URL); }

QString SetupModel::apkCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/TessarySetup");
}

QString SetupModel::historyFile() { return apkCacheFolder() + QStringLiteral("/history.jsonl"); }

SetupModel::SetupModel(QObject *parent, const QStringList &adbCandidates)
    : QObject(parent)
    , m_adbCandidates(adbCandidates)
    , m_adbPath(findAdb(m_adbCandidates))
    , m_serverURL(Preferences::serverURL())
    , m_apkSource(Preferences::apkSource())
    , m_localApk(Preferences::localApkPath())
    , m_maxParallelRuns(Preferences::maxParallelRuns())
    , m_apkFetcher(new PublishedApkFetcher(new QNetworkAccessManager(this), apkCacheFolder(), this))
{
    // A file moved or deleted since the last session: fall back rather than fail a run.
    if (m_localApk && !QFileInfo(*m_localApk).isFile()) {
        m_missingLocalApk = std::exchange(m_localApk, std::nullopt);
        m_apkSource = ApkSource::published;
    }
}

SetupModel::~SetupModel()
{
    // Nothing may stay suspended once the model is gone: wake the discovery loop, end every
    // run's adb child, and let their coroutines run to their end.
    m_shutdown.cancel();
    cancelAll();
    QDeadlineTimer deadline(m_timings.killGrace + std::chrono::seconds(5));
    while ((unfinishedRunCount() > 0 || m_liveCoroutines > 0) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    for (const QMetaObject::Connection &connection : std::as_const(m_selectedConnections))
        disconnect(connection);
}

std::optional<Screen> SetupModel::screen(const QString &id) const
{
    for (const Screen &screen : m_screens) {
        if (screen.id == id)
            return screen;
    }
    return std::nullopt;
}

void SetupModel::setServerURL(const QString &url)
{
    useServerURLWithoutStoring(url);
    Preferences::setServerURL(url);
}

void SetupModel::useServerURLWithoutStoring(const QString &url)
{
    if (m_serverURL == url)
        return;
    m_serverURL = url;
    Q_EMIT serverURLChanged();
}

void SetupModel::setApkSource(ApkSource source)
{
    if (m_apkSource == source)
        return;
    m_apkSource = source;
    Preferences::setApkSource(source);
    Q_EMIT apkSourceChanged();
}

void SetupModel::setLocalApk(const std::optional<QString> &filePath)
{
    if (m_localApk == filePath)
        return;
    m_localApk = filePath;
    Preferences::setLocalApkPath(filePath);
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
    runs = qMax(1, runs);
    if (m_maxParallelRuns == runs)
        return;
    m_maxParallelRuns = runs;
    Q_EMIT maxParallelRunsChanged();
    startQueuedRuns();
}

QString SetupModel::setAdbPath(const QString &filePath)
{
    if (!isExecutableFile(filePath))
        return Messages::notAnAdb(filePath);
    Preferences::setAdbPath(filePath);
    const bool hadAdb = m_adbPath.has_value();
    m_adbPath = findAdb(m_adbCandidates);
    Q_EMIT adbPathChanged();
    // A loop that found no adb has ended; one that is running picks the new path up.
    if (m_discoveryStarted && !hadAdb)
        discoveryLoop();
    return {};
}

void SetupModel::setScreens(const QList<Screen> &screens)
{
    if (m_screens == screens)
        return;
    m_screens = screens;
    Q_EMIT screensChanged();
}

void SetupModel::setAdbWarning(const QString &warning)
{
    if (m_adbWarning == warning)
        return;
    m_adbWarning = warning;
    Q_EMIT adbWarningChanged();
}

// Runs.

ProvisioningRun *SetupModel::setUp(const Screen &screen, const QString &pairingCode,
                                   const std::optional<QString> &manualPairAddress,
                                   const std::optional<QString> &manualConnectAddress)
{
    if (ProvisioningRun *previous = latestRun(screen.id); previous && !previous->isFinished())
        return nullptr;
    ProvisioningRun::Inputs inputs;
    inputs.screen = screen;
    // Typed codes arrive as digits already; a QR password is letters and digits, kept as it is.
    inputs.pairingCode = ManualEntry::trimSpacesAndTabs(pairingCode);
    inputs.manualPairAddress = manualPairAddress;
    inputs.manualConnectAddress = manualConnectAddress;
    inputs.apkSource = m_apkSource;
    inputs.localApk = m_localApk;
    inputs.serverURL = m_serverURL;
    auto *run = new ProvisioningRun(this, std::move(inputs));
    m_runs << run;
    connect(run, &ProvisioningRun::stateChanged, this, &SetupModel::runsChanged);
    connect(run, &ProvisioningRun::finished, this, [this, run] {
        startQueuedRuns();
        afterRun(run);
    });
    selectRun(run);
    Q_EMIT runsChanged();
    Q_EMIT runStarted(run);
    // Runs begin from the event loop, so setUp returns before any command runs.
    QMetaObject::invokeMethod(this, &SetupModel::startQueuedRuns, Qt::QueuedConnection);
    return run;
}

void SetupModel::startQueuedRuns()
{
    int running = 0;
    for (const ProvisioningRun *run : std::as_const(m_runs))
        running += run->state() == ProvisioningRun::State::running;
    for (ProvisioningRun *run : std::as_const(m_runs)) {
        if (running >= m_maxParallelRuns || m_shutdown.isCancelled())
            break;
        if (run->state() == ProvisioningRun::State::queued) {
            ++running;
            run->start();
        }
    }
}

QCoro::Task<> SetupModel::afterRun(QPointer<ProvisioningRun> run)
{
    const Alive alive(m_liveCoroutines);
    if (!run)
        co_return;
    QString warning;
    if (!History::append(historyFile(), run->historyEntry(), &warning))
        qWarning("%s", qPrintable(warning));
    // A screen just set up looks different to adb (owner app, maybe a new connection); a
    // failed one does not.
    if (run->succeeded() && !m_shutdown.isCancelled())
        co_await refresh();
    if (run)
        Q_EMIT runFinished(run);
}

ProvisioningRun *SetupModel::latestRun(const QString &screenId) const
{
    for (auto it = m_runs.crbegin(); it != m_runs.crend(); ++it) {
        if ((*it)->screen().id == screenId)
            return *it;
    }
    return nullptr;
}

int SetupModel::unfinishedRunCount() const
{
    return int(std::count_if(m_runs.cbegin(), m_runs.cend(), [](const ProvisioningRun *run) { return !run->isFinished(); }));
}

void SetupModel::cancelAll()
{
    // Queued runs first, so that cancelling a running one never lets a queued one start.
    for (ProvisioningRun *run : std::as_const(m_runs)) {
        if (run->state() == ProvisioningRun::State::queued)
            run->cancel();
    }
    for (ProvisioningRun *run : std::as_const(m_runs))
        run->cancel();
}

QCoro::Task<> SetupModel::allRunsFinished()
{
    QPointer<SetupModel> self(this);
    while (self && unfinishedRunCount() > 0) {
        ProvisioningRun *waiting = nullptr;
        for (ProvisioningRun *run : std::as_const(m_runs)) {
            if (!run->isFinished()) {
                waiting = run;
                break;
            }
        }
        co_await qCoro(waiting, &ProvisioningRun::finished);
    }
}

void SetupModel::selectRun(ProvisioningRun *run)
{
    if (m_selected == run)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_selectedConnections))
        disconnect(connection);
    m_selectedConnections.clear();
    m_selected = run;
    if (run) {
        m_selectedConnections << connect(run, &ProvisioningRun::stepsChanged, this, &SetupModel::stepsChanged)
                              << connect(run, &ProvisioningRun::logChanged, this, &SetupModel::logChanged)
                              << connect(run, &ProvisioningRun::resultChanged, this, [this] {
                                     Q_EMIT resultMessageChanged();
                                     Q_EMIT resultIsSuccessChanged();
                                 })
                              << connect(run, &ProvisioningRun::stateChanged, this, &SetupModel::busyChanged)
                              << connect(run, &ProvisioningRun::headingChanged, this,
                                         &SetupModel::updateActiveScreenLabel);
    }
    Q_EMIT selectedRunChanged();
    Q_EMIT busyChanged();
    Q_EMIT resultMessageChanged();
    Q_EMIT resultIsSuccessChanged();
    Q_EMIT logChanged();
    Q_EMIT stepsChanged();
    updateActiveScreenLabel();
}

void SetupModel::updateActiveScreenLabel()
{
    const std::optional<QString> label = m_selected ? std::optional(m_selected->heading()) : std::nullopt;
    if (m_activeScreenLabel == label)
        return;
    m_activeScreenLabel = label;
    Q_EMIT activeScreenLabelChanged();
}

const QList<Step> &SetupModel::steps() const { return m_selected ? m_selected->steps() : noSteps; }

const QString &SetupModel::log() const { return m_selected ? m_selected->log() : noLog; }

bool SetupModel::busy() const { return m_selected && !m_selected->isFinished(); }

const std::optional<QString> &SetupModel::resultMessage() const
{
    return m_selected ? m_selected->resultMessage() : noResult;
}

bool SetupModel::resultIsSuccess() const { return m_selected && m_selected->succeeded(); }
