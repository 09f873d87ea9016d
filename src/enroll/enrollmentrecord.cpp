#include "enroll/enrollmentrecord.h"

#include "apk/apkinfo.h"
#include "enroll/enrollmentpayload.h"
#include "enroll/enrollmentqr.h"

namespace EnrollmentRecord {

History::Record make(const EnrollmentQr &qr, const ApkInfo &apk, const Source &source, const QDateTime &made)
{
    const QJsonObject payload = qr.payload.masked();
    History::Record record;
    record.kind = History::Record::enrollmentQrKind;
    record.finished = made;
    record.wifiSsid = payload.value(EnrollmentPayload::ssidKey).toString();
    // Words for an older reader, which shows these columns; ours shows its own.
    record.screen = QStringLiteral("Enrollment QR code");
    record.outcome = Outcome::success(
        record.wifiSsid.isEmpty() ? QStringLiteral("Enrollment QR code made, without Wi-Fi")
                                  : QString(QStringLiteral("Enrollment QR code made for the Wi-Fi ") + record.wifiSsid));
    record.apkPackage = apk.packageName;
    record.apkVersion = apk.versionName;
    record.apkVersionCode = apk.versionCode;
    record.apkSha256 = source.apkSha256;
    record.apkPublished = source.fromServer;
    record.apkLocation = payload.value(EnrollmentPayload::locationKey).toString();
    record.adminComponent = qr.check.component;
    record.signerSha256 = qr.check.signerSha256;
    record.wifiSecurity = payload.value(EnrollmentPayload::securityKey).toString();
    record.locale = payload.value(EnrollmentPayload::localeKey).toString();
    record.timeZone = payload.value(EnrollmentPayload::timeZoneKey).toString();
    // An older reader shows this as the run's log: what the code holds, without the password.
    record.log = qr.payload.maskedText();
    if (source.fromServer)
        record.server = source.server;
    return record;
}

} // namespace EnrollmentRecord
