#include "support/testapks.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QtEndian>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace TestApks {

namespace {

using namespace ApkBuilder;

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void put64(QByteArray &out, quint64 value)
{
    char bytes[8];
    qToLittleEndian(value, bytes);
    out.append(bytes, 8);
}

QByteArray prefixed(const QByteArray &bytes)
{
    QByteArray out;
    put32(out, quint32(bytes.size()));
    return out + bytes;
}

constexpr quint32 ecdsaSha256 = 0x0201;
constexpr quint32 v2BlockId = 0x7109871a;
constexpr qint64 chunk = 1 << 20;

// Scheme v2's content digest: each section in 1 MiB chunks, each chunk hashed behind 0xa5 and
// its length, then the chunk digests behind 0x5a and their count.
QByteArray contentDigest(const QList<QByteArray> &sections)
{
    QByteArray digests;
    quint32 count = 0;
    for (const QByteArray &section : sections) {
        for (qint64 at = 0; at < section.size(); at += chunk) {
            const QByteArray piece = section.mid(at, chunk);
            QByteArray head(1, char(0xa5));
            put32(head, quint32(piece.size()));
            digests += QCryptographicHash::hash(head + piece, QCryptographicHash::Sha256);
            ++count;
        }
    }
    QByteArray head(1, char(0x5a));
    put32(head, count);
    return QCryptographicHash::hash(head + digests, QCryptographicHash::Sha256);
}

ApkBuilder::XmlElement named(const QString &element, const QString &name)
{
    return {element, {XmlAttribute::string(QStringLiteral("name"), 0x01010003, name)}, {}};
}

ApkBuilder::XmlElement filter(const QString &action)
{
    return {QStringLiteral("intent-filter"), {}, {named(QStringLiteral("action"), action)}};
}

} // namespace

Key::Key(const QString &commonName)
    : m_commonName(commonName)
{
    EVP_PKEY *key = EVP_EC_gen("P-256");
    m_key = std::shared_ptr<void>(key, [](void *k) { EVP_PKEY_free(static_cast<EVP_PKEY *>(k)); });
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), &X509_free);
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), long(qHash(commonName) & 0x7fffffff) + 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3650L * 86400);
    X509_set_pubkey(certificate.get(), key);
    X509_NAME *name = X509_get_subject_name(certificate.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn.constData()), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("Tessary Tests"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    X509_sign(certificate.get(), key, EVP_sha256());

    unsigned char *der = nullptr;
    int length = i2d_X509(certificate.get(), &der);
    m_certificateDer = QByteArray(reinterpret_cast<const char *>(der), length);
    OPENSSL_free(der);
    der = nullptr;
    length = i2d_PUBKEY(key, &der);
    m_publicKeyDer = QByteArray(reinterpret_cast<const char *>(der), length);
    OPENSSL_free(der);
}

const Key &Key::named(const QString &name)
{
    static QMutex lock;
    static QHash<QString, std::shared_ptr<Key>> keys;
    const QMutexLocker locked(&lock);
    std::shared_ptr<Key> &key = keys[name];
    if (!key)
        key.reset(new Key(QStringLiteral("Tessary Test ") + name));
    return *key;
}

QString Key::sha256() const
{
    return QString::fromLatin1(QCryptographicHash::hash(m_certificateDer, QCryptographicHash::Sha256).toHex());
}

QByteArray Key::sign(const QByteArray &data) const
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, static_cast<EVP_PKEY *>(m_key.get()));
    size_t length = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    EVP_DigestSign(context.get(), nullptr, &length, bytes, size_t(data.size()));
    QByteArray signature(qsizetype(length), '\0');
    EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length, bytes, size_t(data.size()));
    signature.resize(qsizetype(length));
    return signature;
}

QByteArray signV2(const QByteArray &unsignedApk, const Key &key)
{
    // The end record without a comment, as ApkBuilder::zip writes it.
    const qsizetype endRecord = unsignedApk.size() - 22;
    const quint32 directory = qFromLittleEndian<quint32>(unsignedApk.constData() + endRecord + 16);
    const QByteArray entries = unsignedApk.left(directory);
    const QByteArray centralDirectory = unsignedApk.mid(directory, endRecord - directory);
    QByteArray end = unsignedApk.mid(endRecord);

    QByteArray digest;
    put32(digest, ecdsaSha256);
    digest += prefixed(contentDigest({entries, centralDirectory, end}));
    const QByteArray signedData = prefixed(prefixed(digest)) + prefixed(prefixed(key.certificateDer())) + prefixed({});
    QByteArray signature;
    put32(signature, ecdsaSha256);
    signature += prefixed(key.sign(signedData));
    const QByteArray signer = prefixed(signedData) + prefixed(prefixed(signature)) + prefixed(key.publicKeyDer());
    const QByteArray value = prefixed(prefixed(signer));

    QByteArray pair;
    put32(pair, v2BlockId);
    pair += value;
    QByteArray pairs;
    put64(pairs, quint64(pair.size()));
    pairs += pair;
    const quint64 blockSize = quint64(pairs.size()) + 8 + 16;
    QByteArray block;
    put64(block, blockSize);
    block += pairs;
    put64(block, blockSize);
    block += "APK Sig Block 42";

    qToLittleEndian<quint32>(directory + quint32(block.size()), end.data() + 16);
    return entries + block + centralDirectory + end;
}

ApkBuilder::XmlElement manifest(const Build &build)
{
    QList<XmlElement> components;
    if (build.adminReceiver) {
        components << XmlElement{QStringLiteral("receiver"),
                                 {XmlAttribute::string(QStringLiteral("name"), 0x01010003, QStringLiteral(".AdminReceiver")),
                                  XmlAttribute::string(QStringLiteral("permission"), 0x01010006,
                                                       QStringLiteral("android.permission.BIND_DEVICE_ADMIN"))},
                                 {named(QStringLiteral("meta-data"), QStringLiteral("android.app.device_admin")),
                                  filter(QStringLiteral("android.app.action.DEVICE_ADMIN_ENABLED"))}};
    }
    if (build.provisioningActivities) {
        XmlElement mode = named(QStringLiteral("activity"), QStringLiteral(".ProvisioningModeActivity"));
        mode.children = {filter(QStringLiteral("android.app.action.GET_PROVISIONING_MODE"))};
        XmlElement compliance = named(QStringLiteral("activity"), QStringLiteral(".PolicyComplianceActivity"));
        compliance.children = {filter(QStringLiteral("android.app.action.ADMIN_POLICY_COMPLIANCE"))};
        components << mode << compliance;
    }
    QList<XmlAttribute> application{XmlAttribute::boolean(QStringLiteral("debuggable"), 0x0101000f, build.debuggable)};
    if (build.testOnly)
        application << XmlAttribute::boolean(QStringLiteral("testOnly"), 0x01010272, true);
    const XmlAttribute package{QStringLiteral("package"), 0, XmlAttribute::String, build.packageName, 0, false};
    return XmlElement{
        QStringLiteral("manifest"),
        {XmlAttribute::integer(QStringLiteral("versionCode"), 0x0101021b, build.versionCode),
         XmlAttribute::string(QStringLiteral("versionName"), 0x0101021c, build.versionName), package},
        {XmlElement{QStringLiteral("uses-sdk"),
                    {XmlAttribute::integer(QStringLiteral("minSdkVersion"), 0x0101020c, quint32(build.minSdk)),
                     XmlAttribute::integer(QStringLiteral("targetSdkVersion"), 0x01010270, quint32(build.targetSdk))},
                    {}},
         XmlElement{QStringLiteral("application"), application, components}}};
}

QByteArray apk(const Build &build)
{
    // ECDSA signs with a fresh random number each time: the same build comes back as the same
    // bytes, so that a test can compare digests.
    static QMutex lock;
    static QHash<QString, QByteArray> made;
    const QString key = QStringList{build.packageName, build.versionName, QString::number(build.versionCode),
                                    QString::number(build.minSdk), QString::number(build.targetSdk),
                                    QString::number(build.adminReceiver), QString::number(build.provisioningActivities),
                                    QString::number(build.testOnly), QString::number(build.debuggable), build.key,
                                    QString::number(build.sign), QString::number(build.padding)}
                            .join(QLatin1Char('|'));
    const QMutexLocker locked(&lock);
    QByteArray &bytes = made[key];
    if (bytes.isEmpty())
        bytes = build.sign ? signV2(zipped(build), Key::named(build.key)) : zipped(build);
    return bytes;
}

QByteArray zipped(const Build &build)
{
    QList<ZipFile> files{{QStringLiteral("AndroidManifest.xml"), binaryXml(manifest(build)), true},
                         {QStringLiteral("classes.dex"), QByteArray(4096, 'd'), true}};
    if (build.padding > 0)
        files << ZipFile{QStringLiteral("assets/padding.bin"), QByteArray(build.padding, 'p'), false};
    return zip(files);
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool write(const QString &path, const Build &build) { return writeBytes(path, apk(build)); }

} // namespace TestApks
