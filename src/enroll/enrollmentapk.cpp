#include "enroll/enrollmentapk.h"

#include "apk/apkreader.h"
#include "base/sha256.h"
#include "server/publishedapkfetcher.h"
#include "server/serveraddress.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace {

struct Read
{
    std::optional<ApkInfo> info;
    QString error;
    QString sha256;
};

// On a pool thread: the reader and the digest block for as long as the disk takes.
QCoro::Task<Read> readOffThread(QString filePath, bool withDigest)
{
    const QFuture<Read> reading = QtConcurrent::run([filePath, withDigest] {
        Read read;
        ApkResult<ApkInfo> result = ApkReader::read(filePath);
        if (result)
            read.info = std::move(result).value();
        else
            read.error = result.error().message;
        if (read.info && withDigest)
            read.sha256 = Sha256::ofFile(filePath).value_or(QString());
        Sha256::releaseThreadState();
        return read;
    });
    co_return co_await reading;
}

QString tr(const char *text) { return QCoreApplication::translate("EnrollmentApk", text); }

} // namespace

QCoro::Task<EnrollmentApk> EnrollmentApk::published(PublishedApkFetcher *fetcher, QString serverURL,
                                                    QPointer<Cancellation> cancel)
{
    EnrollmentApk apk;
    apk.fromServer = true;
    apk.server = ServerAddress::masked(ServerAddress::base(serverURL));
    QCoro::Task<PublishedApk> fetching = fetcher->fetch(serverURL, {}, cancel);
    const PublishedApk fetched = co_await fetching;
    if (!fetched.ok()) {
        apk.error = fetched.errorDescription;
        co_return apk;
    }
    apk.filePath = fetched.filePath;
    apk.sha256 = fetched.sha256;
    apk.version = fetched.version;
    QUrl location = fetched.location;
    // The screens download it as anyone would: a sign-in of the server address would only
    // print its password into the code.
    if (!location.userInfo().isEmpty()) {
        location.setUserInfo(QString());
        apk.warnings << tr("The screens download the APK without the Halvex server's user name and password: "
                           "the download address must be open to them.");
    }
    apk.location = location.toString(QUrl::FullyEncoded);
    if (!fetched.verified)
        apk.warnings << tr("The Halvex server published no SHA-256 for this APK, so nothing proves it is the build "
                           "the server meant. The QR code names the signer of the file downloaded now.");
    QCoro::Task<Read> reading = readOffThread(apk.filePath, false);
    const Read read = co_await reading;
    if (!read.info)
        apk.error = read.error;
    else
        apk.info = *read.info;
    co_return apk;
}

QCoro::Task<EnrollmentApk> EnrollmentApk::local(QString filePath, QString location)
{
    EnrollmentApk apk;
    apk.filePath = filePath;
    apk.location = location.trimmed();
    QCoro::Task<Read> reading = readOffThread(filePath, true);
    const Read read = co_await reading;
    if (!read.info)
        apk.error = read.error;
    else
        apk.info = *read.info;
    apk.sha256 = read.sha256;
    co_return apk;
}
