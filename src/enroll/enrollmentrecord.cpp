#include "enroll/enrollmentrecord.h"

#include "apk/apkinfo.h"
#include "enroll/enrollmentpayload.h"
#include "enroll/enrollmentqr.h"

namespace EnrollmentRecord {

QJsonObject make(const EnrollmentQr &qr, const ApkInfo &apk, const Source &source, const QDateTime &made)
{
    const QJsonObject payload = qr.payload.masked();
    const QString ssid = payload.value(EnrollmentPayload::ssidKey).toString();
    QJsonObject entry{
        {kindKey, kind},
        {QStringLiteral("finished"), made.toUTC().toString(Qt::ISODateWithMs)},
        // Words for an older reader, which shows these columns; ours shows its own.
        {QStringLiteral("screen"), QStringLiteral("Enrollment QR code")},
        {QStringLiteral("success"), true},
        {QStringLiteral("outcome"), QStringLiteral("succeeded")},
        {QStringLiteral("message"), ssid.isEmpty() ? QStringLiteral("Enrollment QR code made, without Wi-Fi")
                                                   : QString(QStringLiteral("Enrollment QR code made for the Wi-Fi ") + ssid)},
        {QStringLiteral("apkPackage"), apk.packageName},
        {QStringLiteral("apkVersion"), apk.versionName},
        {QStringLiteral("apkVersionCode"), QString::number(apk.versionCode)},
        {QStringLiteral("apkSha256"), source.apkSha256},
        {QStringLiteral("apkSource"), source.fromServer ? QStringLiteral("published") : QStringLiteral("local")},
        {QStringLiteral("apkLocation"), payload.value(EnrollmentPayload::locationKey).toString()},
        {QStringLiteral("adminComponent"), qr.check.component},
        {QStringLiteral("signerSha256"), qr.check.signerSha256},
        {QStringLiteral("wifiSsid"), ssid},
        {QStringLiteral("wifiSecurity"), payload.value(EnrollmentPayload::securityKey).toString()},
        {QStringLiteral("locale"), payload.value(EnrollmentPayload::localeKey).toString()},
        {QStringLiteral("timeZone"), payload.value(EnrollmentPayload::timeZoneKey).toString()},
        // An older reader shows this as the run's log: what the code holds, without the password.
        {QStringLiteral("log"), qr.payload.maskedText()},
    };
    if (source.fromServer)
        entry.insert(QStringLiteral("server"), source.server);
    return entry;
}

bool is(const QJsonObject &entry) { return entry.value(kindKey).toString() == kind; }

} // namespace EnrollmentRecord
