#pragma once

#include "async/cancellation.h"
#include "server/publishedapkfetcher.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>

// The published APK, asked for as a run starts so that it downloads while the screen is
// paired and checked. The run's "Get the Tessary app" step takes it; the lines the fetch
// logged meanwhile are held until then and shown there, in order. A run that ends without
// taking it drops its interest: the shared download goes on only while another run waits
// for it.
class PrefetchedApk
{
public:
    using LogSink = PublishedApkFetcher::LogSink;

    // Starts the fetch at once; it runs until its first wait (the version request). A raised
    // runCancellation ends this caller's interest as drop() does.
    PrefetchedApk(PublishedApkFetcher &fetcher, const QString &serverURL, Cancellation *runCancellation);
    // Whoever owns it awaits take() or drop() first; going away before that still gives up
    // the interest.
    ~PrefetchedApk();
    PrefetchedApk(const PrefetchedApk &) = delete;
    PrefetchedApk &operator=(const PrefetchedApk &) = delete;

    // The fetch's answer, once. The lines held so far go to log now, the rest as they come;
    // none after this resolves.
    QCoro::Task<PublishedApk> take(LogSink log);
    // Not wanted after all (the run ended before its step): gives up the interest and
    // resolves once the fetch has answered this caller. Nothing once taken.
    QCoro::Task<> drop();

private:
    struct HeldLines
    {
        QStringList lines;
        LogSink passOn; // set while take() waits
        bool closed = false;
    };

    Cancellation m_interest;
    const std::shared_ptr<HeldLines> m_held;
    QCoro::Task<PublishedApk> m_fetch;
    bool m_settled = false;
};
