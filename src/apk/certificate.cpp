#include "apk/certificate.h"

#include <QCryptographicHash>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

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
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!bio)
        return {};
    const unsigned long flags = ((XN_FLAG_RFC2253 & ~XN_FLAG_SEP_MASK) | XN_FLAG_SEP_CPLUS_SPC) & ~ASN1_STRFLGS_ESC_MSB;
    if (X509_NAME_print_ex(bio.get(), X509_get_subject_name(m_x509.get()), 0, flags) < 0)
        return {};
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QString::fromUtf8(data, qsizetype(size));
}

bool Certificate::hasPublicKey(QByteArrayView subjectPublicKeyInfo) const
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(subjectPublicKeyInfo.data());
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        d2i_PUBKEY(nullptr, &bytes, long(subjectPublicKeyInfo.size())), &EVP_PKEY_free);
    return key && EVP_PKEY_eq(key.get(), X509_get0_pubkey(m_x509.get())) == 1;
}
