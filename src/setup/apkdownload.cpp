#include "setup/manualentry.h"
#include "setup/setupmodel.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QTemporaryFile>
#include <QThreadPool>

#include <memory>
#include <type_traits>

namespace {

const QString errorDomain = QStringLiteral("TessarySetup");

// The version endpoint's answer; each member an optional text.
struct VersionInfo
{
    std::optional<QString> versionName;
    std::optional<QString> apkUrl;
    std::optional<QString> url;
    std::optional<QString> sha256;
};

// Missing or null is absent; any other JSON type fails the whole decoding.
std::optional<VersionInfo> decodeVersionInfo(const QByteArray &body, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("The server's version answer is not valid JSON (%1 at byte %2).")
                     .arg(parseError.errorString())
                     .arg(parseError.offset);
        return std::nullopt;
    }
    if (!document.isObject()) {
        *error = QStringLiteral("The server's version answer is not a JSON object.");
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    VersionInfo info;
    const std::pair<QString, std::optional<QString> *> members[] = {
        {QStringLiteral("versionName"), &info.versionName},
        {QStringLiteral("apkUrl"), &info.apkUrl},
        {QStringLiteral("url"), &info.url},
        {QStringLiteral("sha256"), &info.sha256},
    };
    for (const auto &[name, field] : members) {
        const QJsonValue value = object.value(name);
        if (value.isUndefined() || value.isNull())
            continue;
        if (!value.isString()) {
            *error = QStringLiteral("The server's version answer has a \"%1\" that is not text.").arg(name);
            return std::nullopt;
        }
        *field = value.toString();
    }
    return info;
}

// Never shows a password that the operator put into the server address.
QString shown(const QUrl &url) { return url.toDisplayString(QUrl::RemovePassword); }

// A usable absolute URL; relative texts would only fail later with a vaguer message.
bool isUsableUrl(const QUrl &url) { return url.isValid() && !url.isRelative() && !url.host().isEmpty(); }

// The version text goes into a file name: it must never reach another folder.
QString cacheFileName(const QString &version)
{
    QString name = QStringLiteral("Tessary-") + version + QStringLiteral(".apk");
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name;
}

std::optional<QString> hashFile(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

// A transport failure is one without any HTTP answer, or one that broke off a 200.
bool isTransportFailure(const QNetworkReply &reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return reply.error() != QNetworkReply::NoError && (!status.isValid() || status.toInt() == 200);
}

// Runs blocking file work on a pool thread; awaiting the future keeps the event loop turning.
// A plain function, not a coroutine: GCC 12 mishandles lambdas passed by value to coroutines.
template<typename Work>
QFuture<std::invoke_result_t<Work>> onPool(Work work)
{
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

// Resumes once the reply has bytes to read or has finished.
QCoro::Task<> dataOrFinished(QNetworkReply *reply)
{
    if (reply->bytesAvailable() > 0 || reply->isFinished())
        co_return;
    auto woken = std::make_shared<QPromise<void>>();
    woken->start();
    const QFuture<void> future = woken->future();
    const auto wake = [woken] {
        if (!woken->future().isFinished())
            woken->finish();
    };
    QObject context;
    QObject::connect(reply, &QNetworkReply::readyRead, &context, wake);
    QObject::connect(reply, &QNetworkReply::finished, &context, wake);
    co_await future;
}

// Reads and writes of the APK go a chunk at a time: small enough that handling one never
// holds the GUI thread for long, large enough that a gigabyte takes few round trips.
constexpr qint64 downloadChunk = 1 << 20;

} // namespace

QCoro::Task<std::optional<QString>> SetupModel::sha256(QString filePath)
{
    // Hashing a large APK takes seconds: keep it off the GUI thread.
    QFuture<std::optional<QString>> hashing = onPool([filePath] { return hashFile(filePath); });
    co_return co_await hashing;
}

QCoro::Task<PublishedApk> SetupModel::downloadPublishedApk(QString serverURL, std::function<void(const QString &)> log)
{
    QPointer<SetupModel> self(this);
    QString base = ManualEntry::trimSpacesAndTabs(serverURL);
    while (base.startsWith(QLatin1Char('/')))
        base.remove(0, 1);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);

    const QUrl endpoint(base + QStringLiteral("/api/app/version?platform=android"));
    if (!isUsableUrl(endpoint))
        co_return PublishedApk::failure(
            QStringLiteral("The Halvex server address \"%1\" is not a valid URL.").arg(shown(QUrl(base))));
    log(QStringLiteral("GET ") + shown(endpoint));

    std::unique_ptr<QNetworkReply> versionReply(m_network->get(QNetworkRequest(endpoint)));
    co_await qCoro(versionReply.get()).waitForFinished();
    if (!self)
        co_return PublishedApk::failure(QStringLiteral("Cancelled."));
    if (isTransportFailure(*versionReply))
        co_return PublishedApk::failure(versionReply->errorString());
    // The status is not checked here: a body that decodes is accepted as it is.
    QString decodeError;
    const std::optional<VersionInfo> info = decodeVersionInfo(versionReply->readAll(), &decodeError);
    if (!info)
        co_return PublishedApk::failure(decodeError);

    const std::optional<QString> location = info->url ? info->url : info->apkUrl;
    if (!location)
        co_return PublishedApk::failure(
            QStringLiteral("The server's version answer names no APK file (no \"url\" or \"apkUrl\")."));
    const QString version = info->versionName.value_or(QStringLiteral("latest"));
    const QUrl apkUrl(location->startsWith(QLatin1String("http")) ? *location : base + *location);
    if (!isUsableUrl(apkUrl))
        co_return PublishedApk::failure(
            QStringLiteral("The APK location \"%1\" is not a valid URL.").arg(shown(apkUrl)));

    const QString folder = apkCacheFolder();
    if (!QDir().mkpath(folder))
        co_return PublishedApk::failure(QStringLiteral("Could not create the folder %1.").arg(folder));
    const QString destination = folder + QLatin1Char('/') + cacheFileName(version);
    const std::optional<QString> expected =
        info->sha256 ? std::optional<QString>(info->sha256->toLower()) : std::nullopt;

    if (expected && QFileInfo::exists(destination)) {
        const std::optional<QString> cached = co_await sha256(destination);
        if (!self)
            co_return PublishedApk::failure(QStringLiteral("Cancelled."));
        if (cached == expected) {
            log(QStringLiteral("Using cached ") + QFileInfo(destination).fileName());
            co_return PublishedApk{destination, version, expected.value_or(QString()), {}, 0, {}};
        }
    }

    log(QStringLiteral("Downloading ") + shown(apkUrl));
    // Streamed to a file beside its destination, so an APK of any size never sits in memory
    // and the final rename stays on one file system.
    QTemporaryFile partial(folder + QStringLiteral("/.download-XXXXXX.part"));
    if (!partial.open())
        co_return PublishedApk::failure(
            QStringLiteral("Could not write in %1: %2").arg(folder, partial.errorString()));
    std::unique_ptr<QNetworkReply> apkReply(m_network->get(QNetworkRequest(apkUrl)));
    // A bounded buffer: while a chunk is being written the client stops reading the socket
    // instead of piling the rest of the APK up in memory.
    apkReply->setReadBufferSize(downloadChunk);
    QString writeError;
    qint64 received = 0;
    for (;;) {
        co_await dataOrFinished(apkReply.get());
        if (!self)
            co_return PublishedApk::failure(QStringLiteral("Cancelled."));
        if (apkReply->bytesAvailable() == 0) {
            if (apkReply->isFinished())
                break;
            continue;
        }
        const QByteArray chunk = apkReply->read(downloadChunk);
        received += chunk.size();
        if (!writeError.isEmpty())
            continue; // drained to the end all the same, so the status can still be told
        // A write can block on a slow or busy disk: never on the GUI thread. Awaiting each
        // write keeps them in order and the temporary file untouched by this thread meanwhile.
        QFile *file = &partial;
        QFuture<bool> writing = onPool([file, chunk] { return file->write(chunk) == chunk.size(); });
        const bool written = co_await writing;
        if (!self)
            co_return PublishedApk::failure(QStringLiteral("Cancelled."));
        if (!written)
            writeError = partial.errorString();
    }

    if (isTransportFailure(*apkReply))
        co_return PublishedApk::failure(apkReply->errorString());
    const QVariant status = apkReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200)
        co_return PublishedApk::failure(QStringLiteral("Server returned HTTP %1").arg(status.toInt()),
                                        errorDomain, status.toInt());
    // Qt can resend a GET whose connection dropped mid-body and then finish the retry
    // without an error although it broke off too: the announced length is what tells.
    // A compressed answer announces its compressed length, so only plain bodies are compared.
    const QByteArray encoding = apkReply->rawHeader("Content-Encoding").trimmed().toLower();
    const QVariant announced = apkReply->header(QNetworkRequest::ContentLengthHeader);
    if ((encoding.isEmpty() || encoding == "identity") && announced.isValid() && announced.toLongLong() != received)
        co_return PublishedApk::failure(QStringLiteral("The download broke off after %1 of %2 bytes.")
                                            .arg(received)
                                            .arg(announced.toLongLong()));
    if (writeError.isEmpty() && !partial.flush())
        writeError = partial.errorString();
    if (!writeError.isEmpty())
        co_return PublishedApk::failure(
            QStringLiteral("Could not save the download in %1: %2").arg(folder, writeError));

    QFile::remove(destination);
    if (!partial.rename(destination))
        co_return PublishedApk::failure(
            QStringLiteral("Could not move the download to %1: %2").arg(destination, partial.errorString()));
    partial.setAutoRemove(false);
    partial.close();

    if (expected) {
        const std::optional<QString> digest = co_await sha256(destination);
        if (!self)
            co_return PublishedApk::failure(QStringLiteral("Cancelled."));
        if (digest != expected)
            co_return PublishedApk::failure(QStringLiteral("Downloaded file failed its integrity check"),
                                            errorDomain, 1);
    }
    co_return PublishedApk{destination, version, expected.value_or(QString()), {}, 0, {}};
}
