#include "apk/certificate.h"

#include <QCryptographicHash>
#include <QHash>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <algorithm>

std::optional<Certificate> Certificate::fromDer(QByteArrayView der)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(der.data());
    X509 *x509 = d2i_X509(nullptr, &bytes, long(der.size()));
    if (!x509)
        return std::nullopt;
    Certificate certificate;
    certificate.m_x509.reset(x509, &X509_free);
    certificate.m_der = der.toByteArray();
    return certificate;
}

QString Certificate::sha256() const
{
    return QString::fromLatin1(QCryptographicHash::hash(m_der, QCryptographicHash::Sha256).toHex());
}

QString Certificate::subject() const
{
    // Java's X500Principal.toString(), which apksigner prints: the last attribute first, ", "
    // between RDNs, " + " within a multi-valued RDN, and a value with special characters
    // in quotes (OpenSSL would escape them one by one instead).
    static const QHash<QString, QString> javaKeywords = {
        {QStringLiteral("emailAddress"), QStringLiteral("EMAILADDRESS")},
        {QStringLiteral("serialNumber"), QStringLiteral("SERIALNUMBER")},
        {QStringLiteral("title"), QStringLiteral("T")},
        {QStringLiteral("GN"), QStringLiteral("GIVENNAME")},
        {QStringLiteral("SN"), QStringLiteral("SURNAME")},
        {QStringLiteral("initials"), QStringLiteral("INITIALS")},
        {QStringLiteral("generationQualifier"), QStringLiteral("GENERATION")},
        {QStringLiteral("dnQualifier"), QStringLiteral("DNQUALIFIER")},
    };
    const X509_NAME *name = X509_get_subject_name(m_x509.get());
    QString text;
    int previousSet = -1;
    for (int i = X509_NAME_entry_count(name) - 1; i >= 0; --i) {
        const X509_NAME_ENTRY *entry = X509_NAME_get_entry(name, i);
        const ASN1_OBJECT *object = X509_NAME_ENTRY_get_object(entry);
        const int nid = OBJ_obj2nid(object);
        QString keyword;
        if (nid != NID_undef) {
            keyword = QString::fromLatin1(OBJ_nid2sn(nid));
            keyword = javaKeywords.value(keyword, keyword.toUpper());
        } else {
            char oid[128];
            OBJ_obj2txt(oid, sizeof oid, object, 1);
            keyword = QStringLiteral("OID.") + QString::fromLatin1(oid);
        }
        unsigned char *utf8 = nullptr;
        const int size = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(entry));
        QString value = size >= 0 ? QString::fromUtf8(reinterpret_cast<const char *>(utf8), size) : QString();
        OPENSSL_free(utf8);
        static const QString special = QStringLiteral(",+=\n<>#;\\\"");
        const bool quote = std::any_of(value.cbegin(), value.cend(), [](QChar c) { return special.contains(c); })
            || value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' '))
            || value.contains(QLatin1String("  "));
        if (quote) {
            value.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
            value = QLatin1Char('"') + value + QLatin1Char('"');
        }
        const int set = X509_NAME_ENTRY_set(entry);
        if (!text.isEmpty())
            text += set == previousSet ? QStringLiteral(" + ") : QStringLiteral(", ");
        previousSet = set;
        text += keyword + QLatin1Char('=') + value;
    }
    return text;
}

bool Certificate::hasPublicKey(QByteArrayView subjectPublicKeyInfo) const
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(subjectPublicKeyInfo.data());
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        d2i_PUBKEY(nullptr, &bytes, long(subjectPublicKeyInfo.size())), &EVP_PKEY_free);
    return key && EVP_PKEY_eq(key.get(), X509_get0_pubkey(m_x509.get())) == 1;
}
