#include "server/prefetchedapk.h"

#include <QScopeGuard>

PrefetchedApk::PrefetchedApk(PublishedApkFetcher &fetcher, const QString &serverURL, Cancellation *runCancellation)
    : m_held(std::make_shared<HeldLines>())
{
    if (runCancellation) {
        QObject::connect(runCancellation, &Cancellation::cancelled, &m_interest, &Cancellation::cancel);
        if (runCancellation->isCancelled())
            m_interest.cancel();
    }
    // The sink holds the lines, not this object: it stays safe whatever outlives what.
    LogSink log = [held = m_held](const QString &line) {
        if (held->passOn)
            held->passOn(line);
        else if (!held->closed)
            held->lines << line;
    };
    m_fetch = fetcher.fetch(serverURL, std::move(log), QPointer<Cancellation>(&m_interest));
}

PrefetchedApk::~PrefetchedApk()
{
    m_held->closed = true;
    m_held->passOn = {};
    m_interest.cancel();
}

QCoro::Task<PublishedApk> PrefetchedApk::take(LogSink log)
{
    m_settled = true;
    if (log) {
        for (const QString &line : std::exchange(m_held->lines, {}))
            log(line);
    }
    m_held->passOn = std::move(log);
    // The sink may refer to the caller's frame: it is let go before the caller resumes.
    const auto close = qScopeGuard([held = m_held] {
        held->passOn = {};
        held->closed = true;
    });
    co_return co_await m_fetch;
}

QCoro::Task<> PrefetchedApk::drop()
{
    if (m_settled)
        co_return;
    m_settled = true;
    m_held->closed = true;
    m_held->lines.clear();
    m_interest.cancel();
    // Named: GCC 12 mishandles a discarded non-trivial result of co_await.
    const PublishedApk unwanted = co_await m_fetch;
    Q_UNUSED(unwanted);
}
