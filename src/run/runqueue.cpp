#include "run/runqueue.h"

#include "async/signalwait.h"
#include "history/history.h"

#include <QPointer>

#include <algorithm>

RunQueue::RunQueue(QString historyFile, int maxParallelRuns, QObject *parent)
    : QObject(parent)
    , m_historyFile(std::move(historyFile))
    , m_maxParallelRuns(qMax(1, maxParallelRuns))
{
}

RunQueue::~RunQueue()
{
    // Cancelled runs are still recorded; none may start meanwhile. The runs themselves go
    // with this object, cutting whatever adb child they still have.
    m_closing = true;
    for (ProvisioningRun *run : std::as_const(m_runs)) {
        if (run->state() == ProvisioningRun::State::queued)
            run->cancel();
    }
    for (ProvisioningRun *run : std::as_const(m_runs))
        run->cancelNow();
}

void RunQueue::add(ProvisioningRun *run)
{
    run->setParent(this);
    m_runs << run;
    connect(run, &ProvisioningRun::stateChanged, this, &RunQueue::runsChanged);
    connect(run, &ProvisioningRun::finished, this, [this, run] {
        record(run);
        startQueuedRuns();
    });
    Q_EMIT runsChanged();
    Q_EMIT runAdded(run);
    // Runs begin from the event loop, so whoever added one goes on before any command runs.
    QMetaObject::invokeMethod(this, &RunQueue::startQueuedRuns, Qt::QueuedConnection);
}

void RunQueue::record(ProvisioningRun *run)
{
    QString warning;
    if (!History::append(m_historyFile, run->record(), &warning))
        qWarning("%s", qPrintable(warning));
    Q_EMIT runEnded(run);
}

void RunQueue::startQueuedRuns()
{
    if (m_closing)
        return;
    int running = int(std::count_if(m_runs.cbegin(), m_runs.cend(), [](const ProvisioningRun *run) {
        return run->state() == ProvisioningRun::State::running;
    }));
    for (ProvisioningRun *run : std::as_const(m_runs)) {
        if (running >= m_maxParallelRuns)
            break;
        if (run->state() == ProvisioningRun::State::queued) {
            ++running;
            run->start();
        }
    }
}

void RunQueue::setMaxParallelRuns(int runs)
{
    runs = qMax(1, runs);
    if (m_maxParallelRuns == runs)
        return;
    m_maxParallelRuns = runs;
    Q_EMIT maxParallelRunsChanged();
    startQueuedRuns();
}

ProvisioningRun *RunQueue::latestRun(const QString &screenId) const
{
    for (auto it = m_runs.crbegin(); it != m_runs.crend(); ++it) {
        if ((*it)->screen().id == screenId)
            return *it;
    }
    return nullptr;
}

int RunQueue::unfinishedRunCount() const
{
    return int(std::count_if(m_runs.cbegin(), m_runs.cend(), [](const ProvisioningRun *run) { return !run->isFinished(); }));
}

int RunQueue::queuedAhead(const ProvisioningRun *run) const
{
    if (!run || run->state() != ProvisioningRun::State::queued)
        return 0;
    // Queued runs start in the order they were added.
    int ahead = 0;
    for (const ProvisioningRun *other : m_runs) {
        if (other == run)
            break;
        if (other->state() == ProvisioningRun::State::queued)
            ++ahead;
    }
    return ahead;
}

void RunQueue::cancelAll()
{
    // Queued runs first, so that cancelling a running one never lets a queued one start.
    for (ProvisioningRun *run : std::as_const(m_runs)) {
        if (run->state() == ProvisioningRun::State::queued)
            run->cancel();
    }
    for (ProvisioningRun *run : std::as_const(m_runs))
        run->cancel();
}

QCoro::Task<> RunQueue::allRunsFinished()
{
    QPointer<RunQueue> self(this);
    while (self && unfinishedRunCount() > 0) {
        const auto waiting = std::find_if(m_runs.cbegin(), m_runs.cend(),
                                          [](const ProvisioningRun *run) { return !run->isFinished(); });
        SignalWait finished(*waiting, &ProvisioningRun::finished);
        co_await finished;
    }
}
