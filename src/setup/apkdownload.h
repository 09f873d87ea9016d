#pragma once

#include "adb/cancellation.h"
#include "setup/versionanswer.h"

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

// What a fetch hands back: the cached APK, its version and digest, or an error with a
// one-sentence description (domain "TessarySetup" for our own errors).
struct PublishedApk
{
    QString filePath;
    QString version;
    QString sha256; // lower-case hex of the file at filePath
    QString errorDomain;
    int errorCode = 0;
    QString errorDescription;

    bool ok() const { return errorDescription.isEmpty(); }
    static PublishedApk failure(QString description, QString domain = {}, int code = 0)
    {
        return {{}, {}, {}, std::move(domain), code, std::move(description)};
    }
};


// Gets the APK that the Halvex server publishes into the cache folder, verified by its
// digest. Callers asking the same server at the same time share one download.
class PublishedApkFetcher : public QObject
{
    Q_OBJECT
public:
    // The network must outlive the fetcher's downloads; the fetcher copes if it does not.
    PublishedApkFetcher(QNetworkAccessManager *network, QString cacheFolder, QObject *parent = nullptr);
    ~PublishedApkFetcher() override;

    // How long a request may go without receiving a byte before it is given up.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }
    std::chrono::milliseconds transferTimeout() const { return m_transferTimeout; }
    const QString &cacheFolder() const { return m_cacheFolder; }

    using LogSink = std::function<void(const QString &line)>;
    // Fetches the published APK from serverURL (or reuses the verified cached file). Each
    // line goes to log without a line break. A fired cancel answers this caller at once.
    QCoro::Task<PublishedApk> fetch(QString serverURL, LogSink log, QPointer<Cancellation> cancel = {});

    // The version endpoint of a server address typed by the operator: spaces, tabs and
    // slashes trimmed from both ends. Invalid when it is no usable absolute URL.
    static QUrl versionEndpoint(const QString &serverURL);
    // The APK location from the version answer, resolved as a browser at the endpoint would.
    static QUrl resolveApkLocation(const QUrl &endpoint, const QString &location);

private:
    class Job;

    QPointer<QNetworkAccessManager> m_network;
    QString m_cacheFolder;
    std::chrono::milliseconds m_transferTimeout{30000};
    // The one running job per version endpoint.
    QHash<QString, std::shared_ptr<Job>> m_jobs;
};
