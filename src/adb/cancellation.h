#pragma once

#include <QObject>

// Raised once by whoever owns a piece of work (a provisioning run, the command line on
// SIGINT) to stop it; anything awaiting on that work's behalf listens for cancelled().
// Lives on the main thread, like everything that awaits.
class Cancellation : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool isCancelled() const { return m_cancelled; }

    // Idempotent: the signal is emitted on the first call only.
    void cancel()
    {
        if (m_cancelled)
            return;
        m_cancelled = true;
        Q_EMIT cancelled();
    }

Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>

#include <chrono>
#include <memory>

// A one-shot wake-up for a coroutine waiting on whichever of several signals comes first:
// connect the signals to it, then co_await future(). Copies share the one promise.
class WakeUp
{
public:
    WakeUp()
        : m_promise(std::make_shared<QPromise<void>>())
    {
        m_promise->start();
    }
    void operator()() const
    {
        if (!m_promise->future().isFinished())
            m_promise->finish();
    }
    QFuture<void> future() const { return m_promise->future(); }

private:
    std::shared_ptr<QPromise<void>> m_promise;
};

// Sleeps for `delay`, or less when `cancellation` is raised meanwhile (or already was).
QCoro::Task<> sleepUnlessCancelled(std::chrono::milliseconds delay, Cancellation *cancellation);
