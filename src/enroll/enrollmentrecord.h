#pragma once

#include "history/record.h"

#include <QDateTime>
#include <QString>

struct ApkInfo;
struct EnrollmentQr;

// An enrollment QR code made, as a line of the history: when, which APK and signer, which
// Wi-Fi, never its password. A record of its own kind (History::Record::enrollmentQrKind)
// beside the runs, whose lines have no kind. It also carries the fields an older reader of the
// history shows for a run, so that one lists it as a line of its own rather than as a failure,
// and no serial number, so that it is never taken for a screen's run.
namespace EnrollmentRecord {

struct Source
{
    QString apkSha256;    // of the file read, lower-case hex; empty when unknown
    bool fromServer = false;
    QString server;       // the Halvex server as it may be shown, for a published APK
};

History::Record make(const EnrollmentQr &qr, const ApkInfo &apk, const Source &source, const QDateTime &made);

} // namespace EnrollmentRecord
