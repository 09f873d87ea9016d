#pragma once

#include "apk/apksigner.h"

#include <QList>
#include <QString>
#include <QStringList>

// What an APK says about itself and who signed it.
struct ApkInfo
{
    QString packageName;
    qint64 versionCode = 0;
    QString versionName;
    int minSdk = 1;
    int targetSdk = 0;
    bool testOnly = false;
    bool debuggable = false;
    // Component names, "package/fully.qualified.Class".
    QStringList adminReceivers;
    QStringList provisioningModeActivities;
    QStringList policyComplianceActivities;

    // Every scheme's signers, v1 first, then v2, v3 and v3.1 as the block holds them.
    QList<ApkSigner> signers;
    // Every signature present checked out, and there was one.
    bool verified = false;
    // Why not, one sentence each, for the operator.
    QStringList problems;

    // The signer a current Android device sees: the newest scheme's first signer, which after
    // a key rotation is the new key.
    const ApkSigner *currentSigner() const;
};
