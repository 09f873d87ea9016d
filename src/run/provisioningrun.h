#pragma once

#include "adb/adbchannel.h"
#include "async/cancellation.h"
#include "base/outcome.h"
#include "base/timings.h"
#include "discovery/screen.h"
#include "history/record.h"
#include "run/apkfacts.h"
#include "run/runenvironment.h"
#include "run/runinputs.h"
#include "run/screenfacts.h"
#include "run/step.h"
#include "run/stepcontext.h"
#include "run/stepverdicts.h"
#include "server/apksource.h"
#include "server/publishedapkfetcher.h"
#include "server/servercheck.h"
#include "server/signerpins.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// One screen's provisioning, from the moment "Set up" is pressed to its result. It owns
// what it was started with, its nine steps, its transcript, its result and its adb children
// (they die with it); nothing outside can change them. The steps themselves are in
// provisioningsteps.h: the run's coroutine walks them in order over a StepContext, and the run
// keeps what the context tells it.
class ProvisioningRun : public QObject
{
    Q_OBJECT
public:
    enum class State { queued, running, finished };
    using Inputs = RunInputs;

    ProvisioningRun(RunInputs inputs, RunEnvironment environment, QObject *parent = nullptr);
    ~ProvisioningRun() override;

    const RunInputs &inputs() const { return m_context->inputs(); }
    const Screen &screen() const { return inputs().screen; }
    State state() const { return m_state; }
    bool isFinished() const { return m_state == State::finished; }
    const QList<Step> &steps() const { return m_steps; }
    const QString &log() const { return m_log; }
    // How the run ended; nothing while it is queued or running.
    const std::optional<Outcome> &outcome() const { return m_outcome; }
    // The step whose detail states the outcome's message (the step that failed), if one does.
    std::optional<int> resultStep() const { return m_resultStep; }
    std::optional<QString> resultMessage() const { return m_outcome ? std::optional(m_outcome->message) : std::nullopt; }
    bool succeeded() const { return m_outcome && m_outcome->succeeded(); }
    bool wasCancelled() const { return m_context->cancelled(); }
    // Why the run failed (Reason::none while it runs or when it succeeded).
    Reason failureReason() const { return m_outcome ? m_outcome->reason : Reason::none; }
    // The screen's label, then "<model> • Android <version>" once the screen is identified.
    const QString &heading() const { return m_heading; }
    const QDateTime &queuedAt() const { return m_queuedAt; }
    const QDateTime &startedAt() const { return m_startedAt; }
    const QDateTime &finishedAt() const { return m_finishedAt; }
    const ScreenFacts &facts() const { return m_context->facts; }
    const ApkFacts &apk() const { return m_context->apk; }
    // The step now running, if any.
    std::optional<int> runningStep() const;

    // Begins the steps (a queued run only); the queue calls it when a slot is free.
    void start();
    // Stops the run: a queued run ends at once; a running one ends its adb child (SIGTERM,
    // then SIGKILL after the grace) or its download, and fails the running step.
    void cancel();
    // Cancels and ends the run at once, recorded as cancelled, without waiting for its adb
    // child to go: for an owner that is itself going away (the child is cut with the run).
    void cancelNow();

    // What else ran on the screen while or after the run (Identify), added to its transcript.
    void appendToLog(const QString &text) { appendLog(text); }

    // The run as it ended: one line of history.jsonl, and (its summary) the command line's
    // JSON report.
    History::Record record() const;

Q_SIGNALS:
    void stateChanged();
    void stepsChanged();
    void logChanged();
    void resultChanged();
    void headingChanged();
    // The run is over (success, failure or cancel); emitted once, after stateChanged().
    void finished();

private:
    // The tests' window onto the primitives (tests/support/runprobe.h).
    friend class RunProbe;

    void setStep(int position, StepState state, const QString &detail = {});
    void appendLog(const QString &text);
    void fail(int position, const Verdict &verdict);
    void finishCancelled(int position);
    void finish(Outcome outcome);
    void setHeading(const QString &heading);

    // Shared with the run's coroutine, which may outlive the run.
    std::shared_ptr<StepContext> m_context;
    State m_state = State::queued;
    QList<Step> m_steps;
    QString m_log;
    std::optional<Outcome> m_outcome;
    std::optional<int> m_resultStep;
    QString m_heading;
    QDateTime m_queuedAt;
    QDateTime m_startedAt;
    QDateTime m_finishedAt;
};
