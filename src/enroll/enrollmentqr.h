#pragma once

#include "enroll/enrollmentcheck.h"
#include "enroll/enrollmentoptions.h"
#include "enroll/enrollmentpayload.h"

struct ApkInfo;

// An APK read, checked and turned into the enrollment QR code's payload: what both front ends
// make and show. The payload is empty when the check refused the APK.
struct EnrollmentQr
{
    EnrollmentCheck check;
    EnrollmentPayload payload;

    // `apkAddress` is where the screens download the APK from; `ownerComponent` the admin
    // receiver the tool makes device owner (EnrollmentCheck::run()).
    static EnrollmentQr prepare(const ApkInfo &apk, const QString &apkAddress, const EnrollmentOptions &options,
                                const QString &ownerComponent);
};
