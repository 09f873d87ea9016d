#pragma once

#include "apk/apkresult.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// What provisioning needs from a compiled AndroidManifest.xml.
struct AndroidManifest
{
    QString packageName;
    qint64 versionCode = 0;
    QString versionName;
    int minSdk = 1;    // Android's default when <uses-sdk> names none
    int targetSdk = 0; // 0: not stated, Android then takes minSdk
    bool testOnly = false;
    bool debuggable = false;
    // Fully qualified class names: receivers that can be a device admin (protected by
    // BIND_DEVICE_ADMIN, with the device_admin meta-data and the DEVICE_ADMIN_ENABLED action).
    QStringList adminReceivers;
    // Activities answering GET_PROVISIONING_MODE and ADMIN_POLICY_COMPLIANCE, which QR
    // enrollment needs from Android 12 on.
    QStringList provisioningModeActivities;
    QStringList policyComplianceActivities;

    static ApkResult<AndroidManifest> parse(QByteArrayView binaryXml);
    // ".Admin" and "Admin" are relative to the package, as Android reads them.
    static QString qualifiedClassName(const QString &packageName, const QString &className);
};
