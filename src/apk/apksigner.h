#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One signer of an APK as the operator sees it: which scheme, which certificate.
struct ApkSigner
{
    enum class Scheme { V1, V2, V3, V31 };

    Scheme scheme = Scheme::V2;
    QByteArray certificateDer; // exactly as stored in the APK
    QString certificateSha256; // lower-case hex of the DER, as apksigner prints it
    QString subject;
    // The SDK range a v3 or v3.1 signer applies to; 0 for v1 and v2.
    int minSdk = 0;
    int maxSdk = 0;
    // A v3 signer with a rotated key: the certificates' SHA-256, oldest first, ending with
    // this signer's own. Empty without rotation.
    QStringList lineageSha256;

    QString schemeName() const;

    // The digest as Android's enrollment QR wants it: URL-safe base64 with padding.
    static QString qrChecksum(const QString &sha256Hex);
    // The digest for reading aloud or comparing by eye: upper-case hex pairs with colons.
    static QString fingerprint(const QString &sha256Hex);
};
