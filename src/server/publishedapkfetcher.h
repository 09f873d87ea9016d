#pragma once

#include "async/cancellation.h"
#include "server/publishedapk.h"
#include "server/versioninfo.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// Gets the APK that the Halvex server publishes into the cache folder, verified by its
// digest. Callers asking the same server at the same time share one download.
class PublishedApkFetcher : public QObject
{
    Q_OBJECT
public:
    // How long a server may take before the fetch gives up on it with "The Halvex server
    // stopped answering."
    struct Limits
    {
        // Any request that goes this long without receiving a byte.
        std::chrono::milliseconds silence{30000};
        // The version request in all, however steadily it trickles.
        std::chrono::milliseconds versionAnswer{60000};
        // The APK download, when fewer than minimumProgress bytes arrived in the last
        // progressWindow (checked at the end of each window).
        std::chrono::milliseconds progressWindow{60000};
        qint64 minimumProgress = 64 << 10;
    };

    // The network must outlive the fetcher's downloads; the fetcher copes if it does not.
    PublishedApkFetcher(QNetworkAccessManager *network, QString cacheFolder, QObject *parent = nullptr);
    PublishedApkFetcher(QNetworkAccessManager *network, QString cacheFolder, Limits limits,
                        QObject *parent = nullptr);
    ~PublishedApkFetcher() override;

    // For fetches started from now on.
    void setLimits(const Limits &limits) { m_limits = limits; }
    const Limits &limits() const { return m_limits; }
    // How long a request may go without receiving a byte before it is given up.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_limits.silence = timeout; }
    std::chrono::milliseconds transferTimeout() const { return m_limits.silence; }
    const QString &cacheFolder() const { return m_cacheFolder; }

    using LogSink = std::function<void(const QString &line)>;
    // Fetches the published APK from serverURL (or reuses the verified cached file). Each
    // line goes to log without a line break. A fired cancel answers this caller at once.
    QCoro::Task<PublishedApk> fetch(QString serverURL, LogSink log, QPointer<Cancellation> cancel = {});
    // Whether serverURL answers, by the version request of a fetch of that server (the running
    // one, joined, when there is one): resolves once the answer names an APK (ok(), with the
    // version and no file) or with the fetch's failure. It then leaves the fetch, whose download
    // goes on only while someone else waits for it.
    QCoro::Task<PublishedApk> checkServer(QString serverURL, LogSink log);

    // The version endpoint of a server address typed by the operator: spaces, tabs and
    // slashes trimmed from both ends. Invalid when ServerAddress::problem() finds one.
    static QUrl versionEndpoint(const QString &serverURL);
    // The server as the operator knows it, host and port if any ("192.168.1.5:8080",
    // "[fd00::5]:8080", "halvex.example.com"); empty when the address is no usable URL.
    static QString serverName(const QString &serverURL);
    // The APK location from the version answer, resolved as a browser at the endpoint would.
    static QUrl resolveApkLocation(const QUrl &endpoint, const QString &location);
    // True when fetching apkUrl would be less private than asking endpoint was: https, then http.
    // Such an address, one of another scheme than http and https, and a redirect to either
    // are refused.
    static bool isDowngrade(const QUrl &endpoint, const QUrl &apkUrl);
    // The cache file's name for a version text and the record's digest (either may be empty):
    // "Tessary-<version>.apk" when that makes a usable name, else one made from the digest,
    // or without a digest from the version text's hash.
    static QString cacheFileName(const QString &version, const QString &sha256);

private:
    class Job;

    QCoro::Task<PublishedApk> ask(QString serverURL, LogSink log, QPointer<Cancellation> cancel, bool versionOnly);

    QPointer<QNetworkAccessManager> m_network;
    QString m_cacheFolder;
    Limits m_limits;
    // The one running job per version endpoint.
    QHash<QString, std::shared_ptr<Job>> m_jobs;
};
