#include "run/provisioningrun.h"

#include "apk/apksigner.h"
#include "base/messages.h"
#include "run/provisioningsteps.h"
#include "run/steps.h"

namespace {

const QString cancelledDetail = QStringLiteral("Cancelled");

} // namespace

ProvisioningRun::ProvisioningRun(RunInputs inputs, RunEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
    , m_environment(std::move(environment))
    , m_steps(Steps::fresh())
    , m_heading(m_inputs.screen.label)
    , m_queuedAt(QDateTime::currentDateTimeUtc())
{
    m_facts.adbSerial = m_inputs.screen.adbSerial;
}

// The adb child, if one runs, is cut when the QObject part goes; the coroutine then ends
// without touching the run.
ProvisioningRun::~ProvisioningRun() = default;

std::optional<int> ProvisioningRun::runningStep() const
{
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        if (m_steps[i].state == StepState::running)
            return int(i);
    }
    return std::nullopt;
}

void ProvisioningRun::start()
{
    if (m_state != State::queued)
        return;
    m_state = State::running;
    m_startedAt = QDateTime::currentDateTimeUtc();
    Q_EMIT stateChanged();
    // Nothing is wanted back from the task: its end is the run's own finished().
    QCoro::connect(provision(), this, [] {});
}

void ProvisioningRun::cancel()
{
    if (m_state == State::finished)
        return;
    m_cancellation.cancel();
    // A queued run has nothing to stop; a running one notices once its adb child or download
    // has been ended and the step returns.
    if (m_state == State::queued)
        finishCancelled(0);
}

void ProvisioningRun::cancelNow()
{
    if (m_state == State::finished)
        return;
    m_cancellation.cancel();
    finishCancelled(0);
}

QCoro::Task<> ProvisioningRun::provision()
{
    StepContext context(this, m_inputs, m_environment, &m_cancellation);
    context.facts = m_facts;
    // Asked for now, so that it downloads while the screen is paired and checked; not again
    // from a server that has just failed its check.
    const ServerCheck *check = m_environment.serverCheck.get();
    const bool serverFailed = check && check->isSettled() && !check->passed();
    if (m_inputs.apkSource == ApkSource::published && m_environment.apkFetcher && !serverFailed
        && !m_inputs.serverURL.isEmpty())
        context.apkAhead =
            std::make_unique<PrefetchedApk>(*m_environment.apkFetcher, m_inputs.serverURL, &m_cancellation);
    QCoro::Task<> walking = walkSteps(context);
    co_await walking;
    // A run that ended before its step took the APK no longer wants it: the download stops
    // unless another run waits for it. The run itself may be gone by now; the context is not.
    if (context.apkAhead) {
        QCoro::Task<> dropping = context.apkAhead->drop();
        co_await dropping;
    }
}

QCoro::Task<> ProvisioningRun::walkSteps(StepContext &context)
{
    QPointer<ProvisioningRun> self(this);
    // No server to get the app from: nothing is asked, of the network or of the screen.
    if (m_inputs.apkSource == ApkSource::published && m_inputs.serverURL.isEmpty()) {
        fail(Steps::getApp, Verdict::failure(Reason::downloadFailed, Messages::noServerSet()));
        co_return;
    }
    // The frame's own hold: the check outlives the run if it has to.
    if (const std::shared_ptr<ServerCheck> check = m_environment.serverCheck) {
        QCoro::Task<> waiting = check->settledOr(&m_cancellation);
        co_await waiting;
        if (!self || m_state == State::finished)
            co_return;
        if (m_cancellation.isCancelled()) {
            finishCancelled(0);
            co_return;
        }
        // No screen has been touched: the run ends where the app would have been got.
        if (const std::optional<QString> &failure = check->failure()) {
            for (const QString &line : check->lines())
                appendLog(line);
            const QString server = PublishedApkFetcher::serverName(m_inputs.serverURL);
            fail(Steps::getApp, Verdict::failure(Reason::downloadFailed,
                                                               Messages::downloadFailed(server, *failure)));
            co_return;
        }
    }
    for (int position = 0; position < int(std::size(ProvisioningSteps::all)); ++position) {
        if (m_cancellation.isCancelled()) {
            finishCancelled(position);
            co_return;
        }
        setStep(position, StepState::running);
        QCoro::Task<Verdict> step = ProvisioningSteps::all[position](context);
        const Verdict verdict = co_await step;
        // The one lifetime check of the step: the context lives in this frame, so the step
        // itself never touched a run that had gone.
        if (!self)
            co_return;
        m_facts = context.facts;
        m_apk = context.apk;
        if (m_state == State::finished)
            co_return;
        if (m_cancellation.isCancelled()) {
            finishCancelled(position);
            co_return;
        }
        if (verdict.failed()) {
            fail(position, verdict);
            co_return;
        }
        setStep(position, verdict.state, verdict.message);
    }
    trustSigner(context);
    finish(Outcome::success(Messages::success));
}

void ProvisioningRun::trustSigner(const StepContext &context)
{
    SignerPins *pins = m_environment.signerPins;
    if (!context.signerToTrust || !pins)
        return;
    SignerPin pin = *context.signerToTrust;
    pin.since = QDateTime::currentDateTimeUtc();
    if (context.signerRotated) {
        pins->rotate(pin);
        appendLog(QStringLiteral("From now on the builds of %1 are trusted with the rotated key %2.")
                      .arg(pin.server, ApkSigner::fingerprint(pin.sha256)));
        return;
    }
    if (pins->trustFirst(pin)) {
        appendLog(QStringLiteral("From now on the builds of %1 are trusted only with signer %2.")
                      .arg(pin.server, ApkSigner::fingerprint(pin.sha256)));
        return;
    }
    // Another run or process pinned one while this run went on.
    const std::optional<SignerPin> stored = pins->find(pin.server);
    if (stored && stored->sha256 != pin.sha256)
        appendLog(QStringLiteral("Not trusted: meanwhile %1 was trusted for %2.")
                      .arg(ApkSigner::fingerprint(stored->sha256), pin.server));
}

void ProvisioningRun::setStep(int position, StepState state, const QString &detail)
{
    if (position < 0 || position >= m_steps.size())
        return;
    if (state == StepState::running && m_steps[position].state != StepState::running)
        m_steps[position].runningSince = std::chrono::steady_clock::now();
    m_steps[position].state = state;
    if (!detail.isEmpty())
        m_steps[position].detail = detail;
    Q_EMIT stepsChanged();
}

void ProvisioningRun::appendLog(const QString &text)
{
    m_log += text;
    if (!text.endsWith(QLatin1Char('\n')))
        m_log += QLatin1Char('\n');
    Q_EMIT logChanged();
}

void ProvisioningRun::setHeading(const QString &heading)
{
    if (m_heading == heading)
        return;
    m_heading = heading;
    Q_EMIT headingChanged();
}

void ProvisioningRun::fail(int position, const Verdict &verdict)
{
    setStep(position, StepState::failed, verdict.message);
    m_resultStep = position;
    finish(Outcome::failure(verdict.reason, verdict.message));
}

void ProvisioningRun::finishCancelled(int position)
{
    // A run cancelled before its first step still shows where it stopped: the first step not
    // yet done.
    const std::optional<int> running = runningStep();
    if (running) {
        position = *running;
    } else {
        for (qsizetype i = 0; i < m_steps.size(); ++i) {
            if (m_steps[i].state == StepState::pending) {
                position = int(i);
                break;
            }
        }
    }
    setStep(position, StepState::failed, cancelledDetail);
    finish(Outcome::failure(Reason::cancelled, Messages::cancelled));
}

void ProvisioningRun::finish(Outcome outcome)
{
    if (m_state == State::finished)
        return;
    m_outcome = std::move(outcome);
    Q_EMIT resultChanged();
    m_state = State::finished;
    m_finishedAt = QDateTime::currentDateTimeUtc();
    if (!m_startedAt.isValid())
        m_startedAt = m_finishedAt;
    Q_EMIT stateChanged();
    Q_EMIT finished();
}

History::Record ProvisioningRun::record() const
{
    History::Record record;
    record.started = m_startedAt;
    record.finished = m_finishedAt;
    record.screen = m_heading;
    record.adbSerial = m_facts.adbSerial;
    record.serialNumber = m_facts.serialNumber;
    record.usbPort = m_inputs.screen.usbPort;
    record.model = m_facts.model;
    record.android = m_facts.android;
    record.apkPublished = m_inputs.apkSource == ApkSource::published;
    record.apkVersion = m_apk.version;
    if (!m_apk.fileName.isEmpty())
        record.apkFile = m_apk.fileName;
    record.apkSha256 = m_apk.sha256;
    record.apkVerified = m_apk.verified;
    record.apkPackage = m_apk.packageName;
    record.apkVersionCode = m_apk.versionCode;
    record.apkSigner = m_apk.signerSha256;
    record.apkSignatureVerified = m_apk.signatureVerified;
    for (const Step &step : m_steps)
        record.steps << History::Record::Step{step.title, stepStateName(step.state), step.detail};
    record.log = m_log;
    // A run that has not ended has not succeeded.
    record.outcome = m_outcome.value_or(Outcome{Outcome::Kind::failed, Reason::none, QString()});
    return record;
}
