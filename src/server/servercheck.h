#pragma once

#include "async/cancellation.h"
#include "server/publishedapkfetcher.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

// Whether the Halvex server answers, asked once for the runs that start while the answer is
// awaited and before any of them touches a screen: a server that is down or mistyped fails
// them all at once instead of after each screen has been paired and checked. The request is
// the version request of the runs' own fetch, which they join, so the check costs nothing.
class ServerCheck : public QObject
{
    Q_OBJECT
public:
    // Asks at once. The check lives while anyone holds it and until the server has answered.
    static std::shared_ptr<ServerCheck> start(PublishedApkFetcher &fetcher, QString serverURL);

    const QString &serverURL() const { return m_serverURL; }
    bool isSettled() const { return m_settled; }
    // Settled, and the server named the APK it publishes.
    bool passed() const { return m_settled && !m_failure; }
    // Why it failed, in the fetch's words; nothing while it runs or when it passed.
    const std::optional<QString> &failure() const { return m_failure; }
    // The published version the server named ("latest" when it named none), once passed.
    const QString &version() const { return m_version; }
    // What the request logged ("GET ...", why it was given up), for a failed run's transcript.
    const QStringList &lines() const { return m_lines; }

    // Resumes once the check has settled, or once `cancellation` is raised (or already was).
    QCoro::Task<> settledOr(Cancellation *cancellation);

Q_SIGNALS:
    void settled();

private:
    explicit ServerCheck(QString serverURL);
    static QCoro::Task<> ask(std::shared_ptr<ServerCheck> check, QPointer<PublishedApkFetcher> fetcher);

    const QString m_serverURL;
    bool m_settled = false;
    std::optional<QString> m_failure;
    QString m_version;
    QStringList m_lines;
};
