#include "enroll/enrollmentqr.h"

#include "apk/apkinfo.h"
#include "enroll/enrollmentmessages.h"

EnrollmentQr EnrollmentQr::prepare(const ApkInfo &apk, const QString &apkAddress, const EnrollmentOptions &options,
                                   const QString &ownerComponent)
{
    EnrollmentQr qr;
    qr.check = EnrollmentCheck::run(apk, apkAddress, ownerComponent);
    if (options.wifi && options.wifi->security == WifiSecurity::eap)
        qr.check.warnings << EnrollmentCheck::Note{EnrollmentCheck::Finding::eapWithoutMethod,
                                                   EnrollmentMessages::eapWithoutMethod};
    if (!qr.check.refused())
        qr.payload = EnrollmentPayload(qr.check.component, apkAddress.trimmed(), qr.check.signerChecksum, options);
    return qr;
}
