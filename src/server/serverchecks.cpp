#include "server/serverchecks.h"

std::shared_ptr<ServerCheck> ServerChecks::checkFor(const QString &serverURL)
{
    if (m_latest && m_latest->serverURL() == serverURL) {
        if (m_latest->passed())
            return nullptr;
        if (!m_latest->isSettled())
            return m_latest;
    }
    m_latest = ServerCheck::start(*m_fetcher, serverURL);
    return m_latest;
}
