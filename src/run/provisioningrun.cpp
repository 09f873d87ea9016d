#include "run/provisioningrun.h"

#include "apk/apksigner.h"
#include "base/messages.h"
#include "run/provisioningsteps.h"
#include "run/steps.h"

namespace {

const QString cancelledDetail = QStringLiteral("Cancelled");

// After success: the published build's signer becomes trusted for its server when none was,
// or takes the place of the key it was rotated from.
void trustSigner(StepContext &context)
{
    SignerPins *pins = context.environment().signerPins;
    if (!context.signerToTrust || !pins)
        return;
    SignerPin pin = *context.signerToTrust;
    pin.since = QDateTime::currentDateTimeUtc();
    if (context.signerRotated) {
        pins->rotate(pin);
        context.log(QStringLiteral("From now on the builds of %1 are trusted with the rotated key %2.")
                        .arg(pin.server, ApkSigner::fingerprint(pin.sha256)));
        return;
    }
    if (pins->trustFirst(pin)) {
        context.log(QStringLiteral("From now on the builds of %1 are trusted only with signer %2.")
                        .arg(pin.server, ApkSigner::fingerprint(pin.sha256)));
        return;
    }
    // Another run or process pinned one while this run went on.
    const std::optional<SignerPin> stored = pins->find(pin.server);
    if (stored && stored->sha256 != pin.sha256)
        context.log(QStringLiteral("Not trusted: meanwhile %1 was trusted for %2.")
                        .arg(ApkSigner::fingerprint(stored->sha256), pin.server));
}

// The steps in order, told to the run through the context alone: the run may be gone at any
// suspension, and nothing here reaches it.
QCoro::Task<> walkSteps(StepContext &context)
{
    const RunInputs &inputs = context.inputs();
    // No server to get the app from: nothing is asked, of the network or of the screen.
    if (inputs.apkSource == ApkSource::published && inputs.serverURL.isEmpty()) {
        Q_EMIT context.failedAt(Steps::getApp, Verdict::failure(Reason::downloadFailed, Messages::noServerSet()));
        co_return;
    }
    // The frame's own hold: the check outlives the run if it has to.
    if (const std::shared_ptr<ServerCheck> check = context.environment().serverCheck) {
        QCoro::Task<> waiting = check->settledOr(context.cancellation());
        co_await waiting;
        if (context.cancelled()) {
            Q_EMIT context.cancelledAt(0);
            co_return;
        }
        // No screen has been touched: the run ends where the app would have been got.
        if (const std::optional<QString> &failure = check->failure()) {
            for (const QString &line : check->lines())
                context.log(line);
            const QString server = PublishedApkFetcher::serverName(inputs.serverURL);
            Q_EMIT context.failedAt(Steps::getApp,
                                    Verdict::failure(Reason::downloadFailed, Messages::downloadFailed(server, *failure)));
            co_return;
        }
    }
    for (int position = 0; position < int(std::size(ProvisioningSteps::all)); ++position) {
        if (context.cancelled()) {
            Q_EMIT context.cancelledAt(position);
            co_return;
        }
        context.setStep(position, StepState::running);
        QCoro::Task<Verdict> step = ProvisioningSteps::all[position](context);
        const Verdict verdict = co_await step;
        if (context.cancelled()) {
            Q_EMIT context.cancelledAt(position);
            co_return;
        }
        if (verdict.failed()) {
            Q_EMIT context.failedAt(position, verdict);
            co_return;
        }
        context.setStep(position, verdict.state, verdict.message);
    }
    trustSigner(context);
    Q_EMIT context.succeeded();
}

QCoro::Task<> provision(std::shared_ptr<StepContext> context)
{
    // Asked for now, so that it downloads while the screen is paired and checked; not again
    // from a server that has just failed its check.
    const RunInputs &inputs = context->inputs();
    const RunEnvironment &environment = context->environment();
    const ServerCheck *check = environment.serverCheck.get();
    const bool serverFailed = check && check->isSettled() && !check->passed();
    if (inputs.apkSource == ApkSource::published && environment.apkFetcher && !serverFailed
        && !inputs.serverURL.isEmpty())
        context->apkAhead =
            std::make_unique<PrefetchedApk>(*environment.apkFetcher, inputs.serverURL, context->cancellation());
    QCoro::Task<> walking = walkSteps(*context);
    co_await walking;
    // A run that ended before its step took the APK no longer wants it: the download stops
    // unless another run waits for it.
    if (context->apkAhead) {
        QCoro::Task<> dropping = context->apkAhead->drop();
        co_await dropping;
    }
}

} // namespace

ProvisioningRun::ProvisioningRun(RunInputs inputs, RunEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_context(std::make_shared<StepContext>(std::move(inputs), std::move(environment)))
    , m_steps(Steps::fresh())
    , m_heading(m_context->inputs().screen.label)
    , m_queuedAt(QDateTime::currentDateTimeUtc())
{
    StepContext *context = m_context.get();
    connect(context, &StepContext::logged, this, &ProvisioningRun::appendLog);
    connect(context, &StepContext::headingChanged, this, &ProvisioningRun::setHeading);
    connect(context, &StepContext::stepChanged, this, &ProvisioningRun::setStep);
    connect(context, &StepContext::failedAt, this, &ProvisioningRun::fail);
    connect(context, &StepContext::cancelledAt, this, &ProvisioningRun::finishCancelled);
    connect(context, &StepContext::succeeded, this, [this] { finish(Outcome::success(Messages::success)); });
}

// The adb child, if one runs, is cut with the run; the coroutine then ends over the context
// without touching the run.
ProvisioningRun::~ProvisioningRun() { m_context->cut(); }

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
    QCoro::connect(provision(m_context), this, [] {});
}

void ProvisioningRun::cancel()
{
    if (m_state == State::finished)
        return;
    m_context->cancellation()->cancel();
    // A queued run has nothing to stop; a running one notices once its adb child or download
    // has been ended and the step returns.
    if (m_state == State::queued)
        finishCancelled(0);
}

void ProvisioningRun::cancelNow()
{
    if (m_state == State::finished)
        return;
    m_context->cancellation()->cancel();
    finishCancelled(0);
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
    // A run ended at once (cancelNow) hears of its steps' end later, and keeps its result.
    if (m_state == State::finished)
        return;
    setStep(position, StepState::failed, verdict.message);
    m_resultStep = position;
    finish(Outcome::failure(verdict.reason, verdict.message));
}

void ProvisioningRun::finishCancelled(int position)
{
    if (m_state == State::finished)
        return;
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
    record.adbSerial = facts().adbSerial;
    record.serialNumber = facts().serialNumber;
    record.usbPort = inputs().screen.usbPort;
    record.model = facts().model;
    record.android = facts().android;
    record.apkPublished = inputs().apkSource == ApkSource::published;
    record.apkVersion = apk().version;
    if (!apk().fileName.isEmpty())
        record.apkFile = apk().fileName;
    record.apkSha256 = apk().sha256;
    record.apkVerified = apk().verified;
    record.apkPackage = apk().packageName;
    record.apkVersionCode = apk().versionCode;
    record.apkSigner = apk().signerSha256;
    record.apkSignatureVerified = apk().signatureVerified;
    for (const Step &step : m_steps)
        record.steps << History::Record::Step{step.title, stepStateName(step.state), step.detail};
    record.log = m_log;
    // A run that has not ended has not succeeded.
    record.outcome = m_outcome.value_or(Outcome{Outcome::Kind::failed, Reason::none, QString()});
    return record;
}
