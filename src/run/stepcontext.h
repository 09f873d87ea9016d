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
#include "run/verdict.h"
#include "server/prefetchedapk.h"
#include "server/signerpin.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// What the steps work with: the run's inputs and environment, what they learn (kept here
// alone: the run reads it through the context it holds), and the signals by which the run
// hears of its transcript, heading, steps and end. The steps never see the run. The run and
// its coroutine share the context, so a step goes on safely once the run has gone: the run
// cuts the context's adb children as it goes, and nobody hears the signals any more.
class StepContext : public QObject
{
    Q_OBJECT
public:
    StepContext(RunInputs inputs, RunEnvironment environment);
    ~StepContext() override;

    const RunInputs &inputs() const { return m_inputs; }
    const RunEnvironment &environment() const { return m_environment; }
    Cancellation *cancellation() { return &m_cancellation; }
    bool cancelled() const { return m_cancellation.isCancelled(); }

    // Runs a command for the run, echoed with its output in the transcript.
    QCoro::Task<CommandResult> adb(AdbCommand command);
    void log(const QString &text) { Q_EMIT logged(text); }
    void setHeading(const QString &heading) { Q_EMIT headingChanged(heading); }
    // A step other than the running one changes too (pairing's "Already connected").
    void setStep(int position, StepState state, const QString &detail = {})
    {
        Q_EMIT stepChanged(position, state, detail);
    }

    // The owner of the work is going: its adb children are killed now, every later command
    // comes back cut, and the work is cancelled.
    void cut();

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

Q_SIGNALS:
    void logged(const QString &text);
    void headingChanged(const QString &heading);
    void stepChanged(int position, StepState state, const QString &detail);
    // How the walk through the steps ended; one of the three, once.
    void succeeded();
    void failedAt(int position, const Verdict &verdict);
    void cancelledAt(int position);

private:
    RunInputs m_inputs;
    RunEnvironment m_environment;
    Cancellation m_cancellation;
    // The adb children's owner: they die with it.
    std::unique_ptr<QObject> m_children = std::make_unique<QObject>();
};
