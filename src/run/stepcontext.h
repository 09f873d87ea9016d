#pragma once

#include "adb/adbcommand.h"
#include "adb/commandresult.h"
#include "async/cancellation.h"
#include "run/apkfacts.h"
#include "run/ownerstate.h"
#include "run/runenvironment.h"
#include "run/runinputs.h"
#include "run/screenfacts.h"
#include "run/step.h"
#include "server/prefetchedapk.h"
#include "server/signerpin.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class ProvisioningRun;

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
