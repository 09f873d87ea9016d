#include "apk/apksigner.h"

QString ApkSigner::schemeName() const
{
    switch (scheme) {
    case Scheme::V1:
        return QStringLiteral("v1");
    case Scheme::V2:
        return QStringLiteral("v2");
    case Scheme::V3:
        return QStringLiteral("v3");
    case Scheme::V31:
        return QStringLiteral("v3.1");
    }
    return {};
}

QString ApkSigner::qrChecksum(const QString &sha256Hex)
{
    // Android decodes the checksum with Base64.URL_SAFE, which expects the padding.
    return QString::fromLatin1(QByteArray::fromHex(sha256Hex.toLatin1()).toBase64(QByteArray::Base64UrlEncoding));
}

QString ApkSigner::fingerprint(const QString &sha256Hex)
{
    return QString::fromLatin1(QByteArray::fromHex(sha256Hex.toLatin1()).toHex(':').toUpper());
}
