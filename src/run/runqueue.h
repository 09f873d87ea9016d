#pragma once

#include "run/provisioningrun.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

// The runs of a session, oldest first. At most maxParallelRuns of them do adb work at once;
// the rest wait in the order they were added. A run's end is written to the history.
class RunQueue : public QObject
{
    Q_OBJECT
public:
    RunQueue(QString historyFile, int maxParallelRuns, QObject *parent = nullptr);
    ~RunQueue() override;

    // Takes the run; it starts from the event loop when a slot is free.
    void add(ProvisioningRun *run);

    const QList<ProvisioningRun *> &runs() const { return m_runs; }
    // The newest run of a screen (by id), if any.
    ProvisioningRun *latestRun(const QString &screenId) const;
    int unfinishedRunCount() const;
    // How many queued runs will start before `run` (0 when it is next, or not queued).
    int queuedAhead(const ProvisioningRun *run) const;
    void cancelAll();
    // Resumes once no run is unfinished (at once when none is).
    QCoro::Task<> allRunsFinished();

    int maxParallelRuns() const { return m_maxParallelRuns; }
    void setMaxParallelRuns(int runs);

Q_SIGNALS:
    // A run was added, or one changed its state.
    void runsChanged();
    void runAdded(ProvisioningRun *run);
    // A run is over and its line is in the history.
    void runEnded(ProvisioningRun *run);
    void maxParallelRunsChanged();

private:
    void startQueuedRuns();
    void record(ProvisioningRun *run);

    QString m_historyFile;
    int m_maxParallelRuns;
    bool m_closing = false;
    QList<ProvisioningRun *> m_runs;
};
