#include "server/servercheck.h"

#include "async/signalwait.h"
#include "base/messages.h"

#include <QCoro/QCoroFuture>

ServerCheck::ServerCheck(QString serverURL)
    : m_serverURL(std::move(serverURL))
{
}

std::shared_ptr<ServerCheck> ServerCheck::start(PublishedApkFetcher &fetcher, QString serverURL)
{
    std::shared_ptr<ServerCheck> check(new ServerCheck(std::move(serverURL)));
    // Runs until the server has answered; its end is settled().
    ask(check, &fetcher);
    return check;
}

QCoro::Task<> ServerCheck::ask(std::shared_ptr<ServerCheck> check, QPointer<PublishedApkFetcher> fetcher)
{
    PublishedApk answer = PublishedApk::failure(Messages::downloadCancelled);
    if (fetcher) {
        const std::weak_ptr<ServerCheck> weak = check;
        PublishedApkFetcher::LogSink log = [weak](const QString &line) {
            if (const std::shared_ptr<ServerCheck> alive = weak.lock())
                alive->m_lines << line;
        };
        // Named: GCC 12 mishandles temporaries inside a co_await expression.
        QCoro::Task<PublishedApk> asking = fetcher->checkServer(check->m_serverURL, std::move(log));
        answer = co_await asking;
    }
    check->m_settled = true;
    if (!answer.ok())
        check->m_failure = answer.errorDescription;
    else
        check->m_version = answer.version;
    Q_EMIT check->settled();
}

QCoro::Task<> ServerCheck::settledOr(Cancellation *cancellation)
{
    if (m_settled || (cancellation && cancellation->isCancelled()))
        co_return;
    SignalWait settledNow(this, &ServerCheck::settled, std::nullopt, cancellation);
    co_await settledNow;
}
