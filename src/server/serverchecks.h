#pragma once

#include "server/servercheck.h"

#include <memory>

class PublishedApkFetcher;

// The server checks that runs of the published APK wait for: a server that has answered since
// its address last changed is not asked again; one still being asked is joined; one that failed
// is asked anew by the next run.
class ServerChecks
{
public:
    // `fetcher` outlives the checks.
    explicit ServerChecks(PublishedApkFetcher *fetcher)
        : m_fetcher(fetcher)
    {
    }

    // What a run of `serverURL` waits for: nothing once it passed, else the running or a new check.
    std::shared_ptr<ServerCheck> checkFor(const QString &serverURL);
    // A check made elsewhere (the new address was taken because it answered) stands for the runs.
    void adopt(std::shared_ptr<ServerCheck> check) { m_latest = std::move(check); }
    // The address changed: what was learnt of the old one no longer holds.
    void forget() { m_latest.reset(); }

private:
    PublishedApkFetcher *m_fetcher;
    std::shared_ptr<ServerCheck> m_latest;
};
