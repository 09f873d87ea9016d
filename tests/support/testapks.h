#pragma once

#include "support/apkbuilder.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Signed test APKs made in the test process: an EC key and its self-signed certificate from
// OpenSSL's library, and an APK Signature Scheme v2 block written as apksigner writes one.
// Fast and without Java, so that every run test installs a real, verifiable Tessary build;
// the tests that compare with apksigner itself use support/apksignertool.h.
namespace TestApks {

// A P-256 key and its self-signed certificate.
class Key
{
public:
    // The same key for the same name, for the whole test process.
    static const Key &named(const QString &name);

    const QByteArray &certificateDer() const { return m_certificateDer; }
    // SHA-256 of the certificate DER in lower-case hex, as apksigner prints it.
    QString sha256() const;
    QString commonName() const { return m_commonName; }

    // The v2 signature of `data` with this key (ECDSA over SHA-256, DER).
    QByteArray sign(const QByteArray &data) const;
    const QByteArray &publicKeyDer() const { return m_publicKeyDer; }

private:
    explicit Key(const QString &commonName);

    QString m_commonName;
    std::shared_ptr<void> m_key; // EVP_PKEY
    QByteArray m_certificateDer;
    QByteArray m_publicKeyDer;
};

// `unsignedApk` (a ZIP without a signing block) signed with `key` by scheme v2.
QByteArray signV2(const QByteArray &unsignedApk, const Key &key);

// How a test's Tessary build differs from a healthy one.
struct Build
{
    QString packageName = QStringLiteral("com.tessary.app");
    QString versionName = QStringLiteral("2.3.1");
    quint32 versionCode = 231;
    int minSdk = 24;
    int targetSdk = 34;
    bool adminReceiver = true;         // .AdminReceiver with BIND_DEVICE_ADMIN and its action
    bool provisioningActivities = true; // GET_PROVISIONING_MODE and ADMIN_POLICY_COMPLIANCE
    bool testOnly = false;
    bool debuggable = false;
    QString key = QStringLiteral("tessary"); // Key::named()
    bool sign = true;
    qsizetype padding = 0; // bytes of a stored asset, for a larger file
};

// The build's manifest, zipped with a small classes.dex, signed unless build.sign is false;
// the same bytes for the same build throughout the test process.
QByteArray apk(const Build &build = {});
// The same, never signed.
QByteArray zipped(const Build &build = {});
ApkBuilder::XmlElement manifest(const Build &build = {});
// apk(build) written to `path`; false when it could not be.
bool write(const QString &path, const Build &build = {});
bool writeBytes(const QString &path, const QByteArray &bytes);

} // namespace TestApks
