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
