#pragma once

#include "setup/ownerchecks.h"
#include "setup/prefetchedapk.h"
#include "setup/provisioningrun.h"
#include "setup/stepverdicts.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>

// What a step works with: the run's inputs and environment, what earlier steps learned, and
// one narrow door back to its run (transcript, heading, a step's interim detail). It lives in
// the run's coroutine, so a step may go on safely even once its run is gone: the door then
// closes, and every adb command comes back cut at once.
class StepContext
{
public:
    StepContext(ProvisioningRun *run, RunInputs inputs, RunEnvironment environment, Cancellation *cancellation);

    const RunInputs &inputs() const { return m_inputs; }
    const RunEnvironment &environment() const { return m_environment; }
    bool cancelled() const { return !m_cancellation || m_cancellation->isCancelled(); }
    Cancellation *cancellation() const { return m_cancellation; }

    // Runs a command for the run, echoed with its output in the transcript.
    QCoro::Task<CommandResult> adb(AdbCommand command);
    void log(const QString &text);
    void setHeading(const QString &heading);
    // A step other than the running one changes too (pairing's "Already connected").
    void setStep(int position, StepState state, const QString &detail = {});

    // What the steps learn, in order.
    QString serial;
    OwnerState owners;
    QString apkPath;
    ScreenFacts facts;
    ApkFacts apk;
    // The APK says android:testOnly: installed with adb's -t.
    bool apkTestOnly = false;
    // A published build's signer, to be trusted for its server once the run succeeds: on first
    // use, or (signerRotated) in place of the key its verified rotation record leads from.
    std::optional<SignerPin> signerToTrust;
    bool signerRotated = false;

    // The published APK, asked for as the run starts; getApp takes it (none for a local APK,
    // or when the fetcher had gone).
    std::unique_ptr<PrefetchedApk> apkAhead;

private:
    QPointer<ProvisioningRun> m_run;
    RunInputs m_inputs;
    RunEnvironment m_environment;
    QPointer<Cancellation> m_cancellation;
};

// The nine steps, in the order of Steps::titles(): each does its work and returns its verdict.
namespace ProvisioningSteps {

using Step = QCoro::Task<StepVerdicts::Verdict> (*)(StepContext &context);

QCoro::Task<StepVerdicts::Verdict> pair(StepContext &context);
QCoro::Task<StepVerdicts::Verdict> connect(StepContext &context);
QCoro::Task<StepVerdicts::Verdict> check(StepContext &context);
QCoro::Task<StepVerdicts::Verdict> getApp(StepContext &context);
QCoro::Task<StepVerdicts::Verdict> install(StepContext &context);
QCoro::Task<StepVerdicts::Verdict> makeDeviceOwner(StepContext &context);
QCoro::Task<StepVerdicts::Verdict> turnOffPlayProtect(StepContext &context);
QCoro::Task<StepVerdicts::Verdict> verify(StepContext &context);
QCoro::Task<StepVerdicts::Verdict> startApp(StepContext &context);

inline constexpr Step all[] = {pair, connect, check, getApp, install, makeDeviceOwner, turnOffPlayProtect, verify, startApp};

// The device owners as Android reports them: `dpm list-owners`, or on Android 7-11, which
// have no list-owners, the device policy dump. A read that failed gives its verdict instead.
struct OwnersRead
{
    std::optional<OwnerState> owners;
    StepVerdicts::Verdict failure;
};
QCoro::Task<OwnersRead> readOwners(StepContext &context);

} // namespace ProvisioningSteps
