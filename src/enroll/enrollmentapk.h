#pragma once

#include "apk/apkinfo.h"
#include "async/cancellation.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>

class PublishedApkFetcher;

// The APK an enrollment QR code names, read: the published build fetched and verified as for
// a run, or a local file with the address the screens will download it from. The download and
// the reading happen off the GUI thread.
struct EnrollmentApk
{
    ApkInfo info;
    QString filePath;
    QString sha256;       // of the file, lower-case hex
    QString location;     // where the screens download it: no user name or password
    bool fromServer = false;
    QString server;       // the Halvex server as it may be shown, for a published APK
    QString version;      // the server's version text, for a published APK
    QStringList warnings; // about where it comes from, for the operator
    QString error;        // why there is no APK to read; empty when there is

    bool ok() const { return error.isEmpty(); }

    // Fetches the published APK of `serverURL` through `fetcher` (sharing any fetch of the same
    // server under way), then reads it.
    static QCoro::Task<EnrollmentApk> published(PublishedApkFetcher *fetcher, QString serverURL,
                                                QPointer<Cancellation> cancel = {});
    // Reads a local APK that the screens will download from `location`.
    static QCoro::Task<EnrollmentApk> local(QString filePath, QString location);
};
