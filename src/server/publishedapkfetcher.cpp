#include "server/publishedapkfetcher.h"

#include "async/signalwait.h"
#include "async/waker.h"
#include "base/filewrite.h"
#include "base/messages.h"
#include "base/sha256.h"
#include "server/serveraddress.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QRegularExpression>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <deque>
#include <filesystem>
#include <system_error>
#include <vector>

// Every co_await below awaits a named object: GCC 12 destroys non-trivial temporaries of
// an awaited full-expression twice.

namespace {

const QString errorDomain = QStringLiteral("TessarySetup");
const QString versionPath = QStringLiteral("/api/app/version?platform=android");

// The download is read, written and hashed in pieces of up to this size. The reply buffers at
// most replyBuffer and at most piecesInFlight pieces wait for the workers, which bounds the
// memory whatever the APK's size; many pieces in flight keep the network, the disk and the
// digest busy at once. Small pieces stay in the processor's cache between being read from the
// reply, written and hashed: with pieces of 4 MiB every step went out to memory, and the
// fetch took half as long again as a plain transfer.
constexpr qint64 downloadChunk = 256 << 10;
constexpr int piecesInFlight = 16;
constexpr qint64 replyBuffer = 1 << 20;
// A version record is a few hundred bytes; anything this large is a wrong address or worse.
constexpr qint64 versionAnswerLimit = 1 << 20;

// Never shows a password that the operator put into the server address.
QString shown(const QUrl &url) { return ServerAddress::shown(url); }

// The only schemes fetched: QNetworkAccessManager would as readily read file:, qrc: or data:
// addresses, and install whatever they hold as device owner.
bool isWebAddress(const QUrl &url)
{
    // QUrl keeps schemes in lower case.
    return url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
}

// Qt's error texts can quote the URL, password included.
QString withoutPassword(QString text, const QUrl &url)
{
    if (url.password().isEmpty())
        return text;
    for (const QString &form : {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()})
        text.replace(form, shown(url));
    return text;
}

// Why the APK address that the version answer names must not be fetched, if it must not.
std::optional<QString> refusedLocation(const QUrl &endpoint, const QUrl &apkUrl)
{
    if (!isWebAddress(apkUrl))
        return Messages::notAWebAddress(shown(apkUrl));
    // An https server vouches for what it names only as far as an address that stays https.
    if (PublishedApkFetcher::isDowngrade(endpoint, apkUrl))
        return Messages::unencryptedDownload();
    return std::nullopt;
}

// The same for a redirect of either request, measured against the address the operator gave.
std::optional<QString> refusedRedirect(const QUrl &endpoint, const QUrl &target)
{
    if (!isWebAddress(target))
        return Messages::redirectedOutsideTheWeb(shown(target));
    if (PublishedApkFetcher::isDowngrade(endpoint, target))
        return Messages::unencryptedRedirect(shown(target));
    return std::nullopt;
}

// A usable absolute URL; relative texts would only fail later with a vaguer message.
bool isUsableUrl(const QUrl &url) { return url.isValid() && !url.isRelative() && !url.host().isEmpty(); }

QString serverBase(const QString &serverURL) { return ServerAddress::base(serverURL); }

// File systems take names of up to 255 bytes; a version text of any length must not make
// the download fail only once it is done.
constexpr qsizetype fileNameLimit = 255;

// Qt's text for a compressed body it could not decode is "Decompression failed: " and
// nothing after it; any encoding but identity that breaks a 200 is that case.
bool isDecodingFailure(const QNetworkReply &reply)
{
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    return reply.error() == QNetworkReply::UnknownContentError && !encoding.isEmpty() && encoding != "identity";
}

// A transport failure is one without any HTTP answer, or one that broke off a 200.
bool isTransportFailure(const QNetworkReply &reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return reply.error() != QNetworkReply::NoError && (!status.isValid() || status.toInt() == 200);
}

// Resumes once the reply holds `enough` bytes, has finished, or is gone (its network was
// destroyed). Waiting for a good piece rather than every readyRead keeps the loop's work
// per megabyte small.
QCoro::Task<> activity(QPointer<QNetworkReply> reply, qint64 enough)
{
    if (!reply || reply->isFinished() || reply->bytesAvailable() >= enough)
        co_return;
    Waker enoughOrOver;
    QObject::connect(reply, &QNetworkReply::readyRead, &enoughOrOver, [reply, enough, &enoughOrOver] {
        if (reply && reply->bytesAvailable() >= enough)
            Q_EMIT enoughOrOver.woken();
    });
    QObject::connect(reply, &QNetworkReply::finished, &enoughOrOver, &Waker::woken);
    QObject::connect(reply, &QObject::destroyed, &enoughOrOver, &Waker::woken);
    SignalWait woken(&enoughOrOver, &Waker::woken);
    co_await woken;
}

// The download as it lands: a temporary file in the cache folder and the digest so far.
// While pieces are queued, only the job's writer thread touches the file and its error and
// only its hasher thread the digest; both only read the buffers, which the job reuses only
// once both are done with them.
struct PartialFile
{
    explicit PartialFile(const QString &folder)
        : file(folder + QStringLiteral("/.download-XXXXXX.part"))
    {
    }

    // Unbuffered: every write reaches the system at once, so a full disk is reported by the
    // write that meets it, with the system's reason, and never later by a flush.
    bool open() { return static_cast<QFile &>(file).open(QIODevice::ReadWrite | QIODevice::Unbuffered); }

    // Pieces travel to the worker in these, reused in turn. They are made and touched here on
    // the worker: every fresh page costs a fault, and a few thousand of those on the GUI
    // thread would hold it up for tens of milliseconds. A small download gets small ones.
    void prepareBuffers(qint64 announced)
    {
        const qint64 size = announced >= 0 ? qBound<qint64>(64 << 10, announced, downloadChunk) : downloadChunk;
        const qint64 count = announced >= 0 ? qBound<qint64>(1, (announced + size - 1) / size, qint64(piecesInFlight))
                                            : piecesInFlight;
        buffers.clear();
        for (qint64 i = 0; i < count; ++i)
            buffers.emplace_back(size, '\0');
    }
    int bufferCount() const { return int(buffers.size()); }
    qint64 bufferSize() const { return buffers.front().size(); }
    char *buffer(int piece) { return buffers[piece % buffers.size()].data(); }

    bool write(int piece, qint64 length)
    {
        return FileWrite::all(file, buffers[piece % buffers.size()].constData(), length, &error);
    }
    void addToDigest(int piece, qint64 length)
    {
        hash.addData(QByteArrayView(buffers[piece % buffers.size()].constData(), length));
    }

    struct Written
    {
        QString digest;
        QString error;
    };
    // Once every write and every digest piece is done.
    Written finish() { return {hash.hexDigest(), error}; }

    QTemporaryFile file;
    Sha256 hash;
    QString error;
    std::vector<QByteArray> buffers;
};

void settle(QPromise<PublishedApk> &promise, const PublishedApk &result)
{
    if (promise.future().isFinished())
        return;
    promise.addResult(result);
    promise.finish();
}

} // namespace

// One version request and at most one download for everyone asking one server meanwhile.
class PublishedApkFetcher::Job
{
public:
    struct Waiter
    {
        LogSink log;
        QPromise<PublishedApk> promise;
        // Answered as soon as the server's version answer is accepted.
        bool versionOnly = false;
    };

    Job(PublishedApkFetcher *owner, QString key, QUrl endpoint)
        : m_owner(owner)
        , m_network(owner->m_network)
        , m_key(std::move(key))
        , m_endpoint(std::move(endpoint))
        , m_cacheFolder(owner->m_cacheFolder)
        , m_limits(owner->m_limits)
    {
        // One worker writes the pieces and another hashes them, each in the order they were
        // queued: the digest of one piece is computed while the next is written.
        m_writer.setMaxThreadCount(1);
        m_hasher.setMaxThreadCount(1);
    }

    ~Job()
    {
        for (const auto &waiter : m_waiters)
            settle(waiter->promise, PublishedApk::failure(Messages::downloadCancelled));
    }

    // A new caller hears every line logged so far, then the rest as it comes.
    std::shared_ptr<Waiter> join(LogSink log, bool versionOnly)
    {
        auto waiter = std::make_shared<Waiter>();
        waiter->log = std::move(log);
        waiter->versionOnly = versionOnly;
        waiter->promise.start();
        if (waiter->log) {
            for (const QString &line : std::as_const(m_lines))
                waiter->log(line);
        }
        if (versionOnly && m_acceptedVersion) {
            settle(waiter->promise, accepted(*m_acceptedVersion));
            return waiter;
        }
        m_waiters.push_back(waiter);
        return waiter;
    }

    // The caller gets its answer now; the work stops only when nobody else waits for it.
    void leave(const std::shared_ptr<Waiter> &waiter, const PublishedApk &answer)
    {
        const auto found = std::find(m_waiters.begin(), m_waiters.end(), waiter);
        if (found == m_waiters.end())
            return;
        m_waiters.erase(found);
        settle(waiter->promise, answer);
        if (m_waiters.empty())
            abandon();
    }

    // Everyone is answered "cancelled" and the work stops (the fetcher is going away).
    void dropAll()
    {
        const auto waiters = std::exchange(m_waiters, {});
        for (const auto &waiter : waiters)
            settle(waiter->promise, PublishedApk::failure(Messages::downloadCancelled));
        abandon();
    }

    static QCoro::Task<> run(std::shared_ptr<Job> job)
    {
        QCoro::Task<PublishedApk> working = job->work();
        const PublishedApk result = co_await working;
        job->forget();
        const auto waiters = std::exchange(job->m_waiters, {});
        for (const auto &waiter : waiters)
            settle(waiter->promise, result);
    }

private:
    QCoro::Task<PublishedApk> work();
    QCoro::Task<PublishedApk> download(QUrl url, QString destination, std::optional<QString> expected,
                                       QString version);

    // A piece on its way to disk and into the digest; its buffer is free once both are done.
    struct Piece
    {
        QFuture<bool> written;
        QFuture<void> hashed;
    };
    // The writer's verdict on the oldest piece, once the hasher is done with it too.
    static QCoro::Task<bool> settled(Piece piece)
    {
        const QFuture<void> hashed = piece.hashed;
        co_await hashed;
        const QFuture<bool> written = piece.written;
        co_return co_await written;
    }

    // Gives the request up as the server's silence, with `why` for the log.
    void giveUp(QNetworkReply *reply, const QString &why)
    {
        if (m_gaveUp || !reply || reply->isFinished())
            return;
        m_gaveUp = why;
        reply->abort();
    }

    static PublishedApk accepted(const QString &version)
    {
        PublishedApk apk;
        apk.version = version;
        return apk;
    }

    // The server answered and named an APK: whoever only asked that has its answer now.
    void accept(const QString &version)
    {
        m_acceptedVersion = version;
        std::vector<std::shared_ptr<Waiter>> answered;
        for (auto it = m_waiters.begin(); it != m_waiters.end();) {
            if ((*it)->versionOnly) {
                answered.push_back(*it);
                it = m_waiters.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto &waiter : answered)
            settle(waiter->promise, accepted(version));
        if (!answered.empty() && m_waiters.empty())
            abandon();
    }

    void abandon()
    {
        if (m_abandoned)
            return;
        m_abandoned = true;
        // A later fetch starts afresh instead of joining work that is winding down.
        forget();
        if (m_reply)
            m_reply->abort();
    }

    void forget()
    {
        if (m_owner && m_owner->m_jobs.value(m_key).get() == this)
            m_owner->m_jobs.remove(m_key);
    }

    void log(const QString &line)
    {
        m_lines << line;
        // A copy: a sink may cancel its own caller and so leave the list.
        const auto waiters = m_waiters;
        for (const auto &waiter : waiters) {
            if (waiter->log)
                waiter->log(line);
        }
    }

    QNetworkReply *get(const QUrl &url)
    {
        if (!m_network)
            return nullptr;
        QNetworkRequest request(url);
        // Counts from the last byte received, so a slow but moving download never trips it.
        request.setTransferTimeout(int(m_limits.silence.count()));
        // Every redirect is judged here by the rules of the APK address: Qt's default policy
        // would name no reason the operator could act on.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        m_gaveUp.reset();
        m_refused.reset();
        m_reply = m_network->get(request);
        QNetworkReply *reply = m_reply;
        QObject::connect(reply, &QNetworkReply::redirected, &m_context, [this, reply](const QUrl &target) {
            if (const std::optional<QString> refused = refusedRedirect(m_endpoint, target)) {
                log(QStringLiteral("Refused the redirect to ") + shown(target));
                m_refused = refused;
                reply->abort();
                return;
            }
            log(QStringLiteral("Redirected to ") + shown(target));
            Q_EMIT reply->redirectAllowed();
        });
        return m_reply;
    }

    // Why a finished request failed, in the operator's words; nothing when it did not.
    std::optional<PublishedApk> requestFailure(const QPointer<QNetworkReply> &reply, const QUrl &url)
    {
        if (m_abandoned || !reply)
            return PublishedApk::failure(Messages::downloadCancelled);
        if (m_refused)
            return PublishedApk::failure(*m_refused);
        // Qt ends a redirect to a scheme it will not follow (file:, ftp:) itself, without asking.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QByteArray location = reply->rawHeader("Location");
        if (status.toInt() >= 300 && status.toInt() < 400 && !location.isEmpty()) {
            const QUrl target = reply->url().resolved(QUrl::fromEncoded(location));
            if (const std::optional<QString> refused = refusedRedirect(m_endpoint, target)) {
                log(QStringLiteral("Refused the redirect to ") + shown(target));
                return PublishedApk::failure(*refused);
            }
        }
        if (m_gaveUp) {
            log(*m_gaveUp);
            return PublishedApk::failure(Messages::serverSilent);
        }
        if (!isTransportFailure(*reply))
            return std::nullopt;
        // Qt aborts a request whose transfer time-out ran out; other than giveUp() above, we
        // aborted nothing ourselves.
        if (reply->error() == QNetworkReply::OperationCanceledError
            || reply->error() == QNetworkReply::TimeoutError) {
            log(QStringLiteral("No answer from %1 for %2 s").arg(shown(url), seconds(m_limits.silence)));
            return PublishedApk::failure(Messages::serverSilent);
        }
        if (isDecodingFailure(*reply))
            return PublishedApk::failure(Messages::damagedCompression);
        // After a redirect Qt's text quotes where the request ended, not where it began.
        return PublishedApk::failure(withoutPassword(withoutPassword(reply->errorString(), url), reply->url()));
    }

    static QString seconds(std::chrono::milliseconds duration)
    {
        return QString::number(double(duration.count()) / 1000.0);
    }

    QPointer<PublishedApkFetcher> m_owner;
    QPointer<QNetworkAccessManager> m_network;
    const QString m_key;
    const QUrl m_endpoint;
    const QString m_cacheFolder;
    const Limits m_limits;
    QStringList m_lines;
    std::vector<std::shared_ptr<Waiter>> m_waiters;
    QPointer<QNetworkReply> m_reply;
    // Why the running request was given up as silent, for the log.
    std::optional<QString> m_gaveUp;
    // Why the running request's redirect was refused, for the operator.
    std::optional<QString> m_refused;
    // Holds the replies' connections to this job: they go with it.
    QObject m_context;
    // Set once the version answer named a usable APK.
    std::optional<QString> m_acceptedVersion;
    bool m_abandoned = false;
    QThreadPool m_writer;
    QThreadPool m_hasher;
};

QCoro::Task<PublishedApk> PublishedApkFetcher::Job::work()
{
    log(QStringLiteral("GET ") + shown(m_endpoint));
    const QPointer<QNetworkReply> versionReply = get(m_endpoint);
    const auto release = qScopeGuard([versionReply] {
        if (versionReply)
            versionReply->deleteLater();
    });
    // The no-byte limit alone lets a server that trickles a byte now and then hold the run
    // for ever: the whole answer has a deadline too.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &deadline, [this, versionReply] {
        giveUp(versionReply, QStringLiteral("No complete answer from %1 within %2 s")
                                 .arg(shown(m_endpoint), seconds(m_limits.versionAnswer)));
    });
    deadline.start(m_limits.versionAnswer);
    QCoro::Task<> answered = activity(versionReply, versionAnswerLimit + 1);
    co_await answered;
    deadline.stop();
    if (versionReply && !versionReply->isFinished() && !m_abandoned) {
        versionReply->abort();
        co_return PublishedApk::failure(
            QCoreApplication::translate("ApkDownload", "The server's version answer is larger than %1 bytes: that is no version record.")
                .arg(versionAnswerLimit));
    }
    if (const std::optional<PublishedApk> failed = requestFailure(versionReply, m_endpoint))
        co_return *failed;
    // The status is not checked here: a body that decodes is accepted as it is.
    const QByteArray body = versionReply->readAll();
    // A compressed body can also turn out damaged only as it is read.
    if (isDecodingFailure(*versionReply))
        co_return PublishedApk::failure(Messages::damagedCompression);
    QString decodeError;
    const std::optional<VersionInfo> info = decodeVersionInfo(body, &decodeError);
    if (!info)
        co_return PublishedApk::failure(decodeError);

    const std::optional<QString> location = info->url ? info->url : info->apkUrl;
    if (!location)
        co_return PublishedApk::failure(
            QCoreApplication::translate("ApkDownload", "The server's version answer names no APK file (no \"url\" or \"apkUrl\")."));
    const QString version = info->versionName.value_or(QStringLiteral("latest"));
    const QUrl apkUrl = resolveApkLocation(m_endpoint, *location);
    if (const std::optional<QString> refused = refusedLocation(m_endpoint, apkUrl))
        co_return PublishedApk::failure(*refused);
    if (!isUsableUrl(apkUrl))
        co_return PublishedApk::failure(
            QCoreApplication::translate("ApkDownload", "The APK location \"%1\" is not a valid URL.").arg(shown(apkUrl)));
    accept(version);
    if (m_abandoned)
        co_return PublishedApk::failure(Messages::downloadCancelled);

    std::error_code created;
    std::filesystem::create_directories(std::filesystem::path(m_cacheFolder.toStdU16String()), created);
    if (created)
        co_return PublishedApk::failure(QCoreApplication::translate("ApkDownload", "Could not create the folder %1: %2")
                                            .arg(m_cacheFolder, QString::fromStdString(created.message())));
    const std::optional<QString> expected =
        info->sha256 ? std::optional<QString>(info->sha256->toLower()) : std::nullopt;
    const QString destination =
        m_cacheFolder + QLatin1Char('/') + cacheFileName(version, expected.value_or(QString()));

    if (expected && QFileInfo::exists(destination)) {
        // Reading a large APK takes a while: on the worker, never on the GUI thread.
        const QFuture<std::optional<QString>> hashing = QtConcurrent::run(&m_hasher, &Sha256::ofFile, destination);
        const std::optional<QString> cached = co_await hashing;
        if (m_abandoned)
            co_return PublishedApk::failure(Messages::downloadCancelled);
        if (cached == expected) {
            log(QStringLiteral("Using cached ") + QFileInfo(destination).fileName());
            co_return PublishedApk{destination, version, *cached, {}, 0, {}, true, apkUrl};
        }
    }

    log(QStringLiteral("Downloading ") + shown(apkUrl));
    QCoro::Task<PublishedApk> downloading = download(apkUrl, destination, expected, version);
    co_return co_await downloading;
}

QCoro::Task<PublishedApk> PublishedApkFetcher::Job::download(QUrl url, QString destination,
                                                             std::optional<QString> expected, QString version)
{
    // Streamed beside its destination, so an APK of any size never sits in memory, and the
    // final rename stays on one file system. Until then it has no name (or, where the system
    // cannot do that, one nothing trusts), and it goes on every way out but success.
    auto partial = std::make_shared<PartialFile>(m_cacheFolder);
    if (!partial->open())
        co_return PublishedApk::failure(
            QCoreApplication::translate("ApkDownload", "Could not write in %1: %2").arg(m_cacheFolder, partial->file.errorString()));

    const QPointer<QNetworkReply> reply = get(url);
    const auto release = qScopeGuard([reply] {
        if (reply)
            reply->deleteLater();
    });
    if (!reply)
        co_return PublishedApk::failure(Messages::downloadCancelled);
    // A bounded buffer: while the workers are behind, the client stops reading the socket
    // instead of piling the rest of the APK up in memory.
    reply->setReadBufferSize(replyBuffer);

    // A server that sends a byte now and then never trips the no-byte limit; one that sends
    // too little in a whole window is given up like a silent one.
    auto arrived = std::make_shared<qint64>(0);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [arrived](qint64 bytesReceived, qint64) { *arrived = bytesReceived; });
    QTimer progress;
    qint64 arrivedBefore = 0;
    QObject::connect(&progress, &QTimer::timeout, &progress, [&, this] {
        if (*arrived - arrivedBefore < m_limits.minimumProgress)
            giveUp(reply, QStringLiteral("Fewer than %1 KiB from %2 in the last %3 s")
                              .arg(QString::number(double(m_limits.minimumProgress) / 1024.0), shown(url),
                                   seconds(m_limits.progressWindow)));
        arrivedBefore = *arrived;
    });
    progress.start(m_limits.progressWindow);

    // Oldest first; piece n travels in buffer n % bufferCount(), free again once it is both
    // written and hashed.
    std::deque<Piece> writes;
    int piece = 0;
    bool prepared = false;
    qint64 received = 0;
    bool writeFailed = false;
    const auto stopped = [&] { return m_abandoned || !reply || writeFailed; };
    while (!stopped()) {
        QCoro::Task<> arrived = activity(reply, downloadChunk / 2);
        co_await arrived;
        if (stopped())
            break;
        if (!prepared && reply->bytesAvailable() > 0) {
            // The headers are in by now, and with them the size to expect.
            const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
            const qint64 expectedSize = announced.isValid() ? announced.toLongLong() : -1;
            const QFuture<void> preparing =
                QtConcurrent::run(&m_writer, [partial, expectedSize] { partial->prepareBuffers(expectedSize); });
            co_await preparing;
            prepared = true;
            if (stopped())
                break;
        }
        // An error page is read and dropped: its status decides below.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const bool keep = !status.isValid() || status.toInt() == 200;
        while (!stopped() && reply->bytesAvailable() > 0) {
            if (writes.size() == std::size_t(partial->bufferCount())) {
                QCoro::Task<bool> oldest = settled(writes.front());
                writes.pop_front();
                const bool written = co_await oldest;
                writeFailed = !written;
                continue;
            }
            const qint64 length = reply->read(partial->buffer(piece), partial->bufferSize());
            if (length <= 0)
                break;
            received += length;
            if (!keep)
                continue;
            // Written and hashed side by side on the workers: the GUI thread only hands pieces over.
            writes.push_back({QtConcurrent::run(&m_writer, [partial, piece, length] { return partial->write(piece, length); }),
                              QtConcurrent::run(&m_hasher, [partial, piece, length] { partial->addToDigest(piece, length); })});
            ++piece;
        }
        if (!stopped() && reply->isFinished())
            break;
    }
    progress.stop();
    if (writeFailed && reply)
        reply->abort(); // no use fetching the rest of what cannot be saved
    // The workers must be done with the file before it is judged or removed.
    while (!writes.empty()) {
        QCoro::Task<bool> oldest = settled(writes.front());
        writes.pop_front();
        const bool written = co_await oldest;
        writeFailed = writeFailed || !written;
    }
    if (writeFailed)
        co_return PublishedApk::failure(
            QCoreApplication::translate("ApkDownload", "Could not save the download in %1: %2").arg(m_cacheFolder, partial->error));
    if (const std::optional<PublishedApk> failed = requestFailure(reply, url))
        co_return *failed;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200)
        co_return PublishedApk::failure(QCoreApplication::translate("ApkDownload", "Server returned HTTP %1").arg(status.toInt()),
                                        errorDomain, status.toInt());
    // Qt can resend a GET whose connection dropped mid-body and then finish the retry
    // without an error although it broke off too: the announced length is what tells.
    // A compressed answer announces its compressed length, so only plain bodies are compared.
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if ((encoding.isEmpty() || encoding == "identity") && announced.isValid() && announced.toLongLong() != received)
        co_return PublishedApk::failure(QCoreApplication::translate("ApkDownload", "The download broke off after %1 of %2 bytes.")
                                            .arg(received)
                                            .arg(announced.toLongLong()));

    // The digest took in every piece beside its write: finishing it is all that is left.
    const QFuture<PartialFile::Written> finishing =
        QtConcurrent::run(&m_hasher, [partial] { return partial->finish(); });
    const PartialFile::Written written = co_await finishing;
    if (m_abandoned)
        co_return PublishedApk::failure(Messages::downloadCancelled);
    if (!written.error.isEmpty())
        co_return PublishedApk::failure(
            QCoreApplication::translate("ApkDownload", "Could not save the download in %1: %2").arg(m_cacheFolder, written.error));
    if (expected && written.digest != *expected)
        co_return PublishedApk::failure(Messages::integrityCheckFailed, errorDomain, 1);

    // Only now does the file get its trusted name, replacing any older one in one step. No
    // sync to disk: a cached copy is trusted only after its digest is checked again.
    // Where the system allows, the temporary file has had no name so far (a crash leaves
    // nothing behind); asking for its name gives it one beside the destination.
    const QString partialName = partial->file.fileName();
    partial->file.close();
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(partialName.toStdU16String()),
                            std::filesystem::path(destination.toStdU16String()), error);
    if (error)
        co_return PublishedApk::failure(QCoreApplication::translate("ApkDownload", "Could not move the download to %1: %2")
                                            .arg(destination, QString::fromStdString(error.message())));
    partial->file.setAutoRemove(false);
    if (!expected)
        log(QStringLiteral("Not verified: the server published no SHA-256 for this APK, so nothing proves it is the "
                           "build the server meant."));
    co_return PublishedApk{destination, version, written.digest, {}, 0, {}, expected.has_value(), url};
}

PublishedApkFetcher::PublishedApkFetcher(QNetworkAccessManager *network, QString cacheFolder, QObject *parent)
    : PublishedApkFetcher(network, std::move(cacheFolder), Limits{}, parent)
{
}

PublishedApkFetcher::PublishedApkFetcher(QNetworkAccessManager *network, QString cacheFolder, Limits limits,
                                         QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_cacheFolder(std::move(cacheFolder))
    , m_limits(limits)
{
}

PublishedApkFetcher::~PublishedApkFetcher()
{
    const auto jobs = std::exchange(m_jobs, {});
    for (const auto &job : jobs)
        job->dropAll();
}

QUrl PublishedApkFetcher::versionEndpoint(const QString &serverURL)
{
    // A query or fragment in the address would swallow the endpoint's path.
    if (ServerAddress::problem(serverURL))
        return QUrl();
    const QUrl endpoint(serverBase(serverURL) + versionPath);
    return isUsableUrl(endpoint) ? endpoint : QUrl();
}

QString PublishedApkFetcher::serverName(const QString &serverURL)
{
    QUrl endpoint = versionEndpoint(serverURL);
    endpoint.setUserInfo({});
    return endpoint.authority();
}

QUrl PublishedApkFetcher::resolveApkLocation(const QUrl &endpoint, const QString &location)
{
    return endpoint.resolved(QUrl(location));
}

bool PublishedApkFetcher::isDowngrade(const QUrl &endpoint, const QUrl &apkUrl)
{
    // QUrl keeps schemes in lower case.
    return endpoint.scheme() == QStringLiteral("https") && apkUrl.scheme() == QStringLiteral("http");
}

QString PublishedApkFetcher::cacheFileName(const QString &version, const QString &sha256)
{
    // The version text must never reach another folder.
    QString name = QStringLiteral("Tessary-") + version + QStringLiteral(".apk");
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    static const QRegularExpression onlyDots(QStringLiteral("^\\.*$"));
    if (!onlyDots.match(version).hasMatch() && name.toUtf8().size() < fileNameLimit)
        return name;
    // Only a digest's hex digits go into the name, whatever the record held.
    static const QRegularExpression hexDigest(QStringLiteral("^[0-9a-f]{64}$"));
    if (hexDigest.match(sha256).hasMatch())
        return QStringLiteral("Tessary-sha256-") + sha256.left(16) + QStringLiteral(".apk");
    Sha256 hash;
    hash.addData(version.toUtf8());
    return QStringLiteral("Tessary-version-") + hash.hexDigest().left(16) + QStringLiteral(".apk");
}

QCoro::Task<PublishedApk> PublishedApkFetcher::fetch(QString serverURL, LogSink log, QPointer<Cancellation> cancel)
{
    return ask(std::move(serverURL), std::move(log), std::move(cancel), false);
}

QCoro::Task<PublishedApk> PublishedApkFetcher::checkServer(QString serverURL, LogSink log)
{
    return ask(std::move(serverURL), std::move(log), {}, true);
}

QCoro::Task<PublishedApk> PublishedApkFetcher::ask(QString serverURL, LogSink log, QPointer<Cancellation> cancel,
                                                   bool versionOnly)
{
    if (cancel && cancel->isCancelled())
        co_return PublishedApk::failure(Messages::downloadCancelled);
    const QUrl endpoint = versionEndpoint(serverURL);
    if (!endpoint.isValid())
        co_return PublishedApk::failure(
            QCoreApplication::translate("ApkDownload", "The Halvex server address \"%1\" can't be used. %2")
                .arg(ServerAddress::masked(serverBase(serverURL)),
                     ServerAddress::problem(serverURL).value_or(QString())));

    const QString key = endpoint.toString(QUrl::FullyEncoded);
    std::shared_ptr<Job> job = m_jobs.value(key);
    const bool starting = !job;
    if (starting) {
        job = std::make_shared<Job>(this, key, endpoint);
        m_jobs.insert(key, job);
    }
    const std::shared_ptr<Job::Waiter> waiter = job->join(std::move(log), versionOnly);
    const QFuture<PublishedApk> answer = waiter->promise.future();
    QObject listener;
    if (cancel) {
        connect(cancel.data(), &Cancellation::cancelled, &listener,
                [job, weak = std::weak_ptr<Job::Waiter>(waiter)] {
                    if (const std::shared_ptr<Job::Waiter> waiting = weak.lock())
                        job->leave(waiting, PublishedApk::failure(Messages::downloadCancelled));
                });
    }
    // Started only once its first caller listens, so even an instant failure reaches it.
    if (starting)
        Job::run(job);
    co_return co_await answer;
}
