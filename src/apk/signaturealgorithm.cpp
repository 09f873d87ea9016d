#include "apk/signaturealgorithm.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

namespace SignatureAlgorithm {

namespace {

enum : quint32 {
    RsaPssSha256 = 0x0101,
    RsaPssSha512 = 0x0102,
    RsaPkcs1Sha256 = 0x0103,
    RsaPkcs1Sha512 = 0x0104,
    EcdsaSha256 = 0x0201,
    EcdsaSha512 = 0x0202,
    DsaSha256 = 0x0301,
};

} // namespace

ContentDigest contentDigestOf(quint32 id)
{
    switch (id) {
    case RsaPssSha256:
    case RsaPkcs1Sha256:
    case EcdsaSha256:
    case DsaSha256:
        return ContentDigest::ChunkedSha256;
    case RsaPssSha512:
    case RsaPkcs1Sha512:
    case EcdsaSha512:
        return ContentDigest::ChunkedSha512;
    default:
        return ContentDigest::None;
    }
}

bool isSupported(quint32 id) { return contentDigestOf(id) != ContentDigest::None; }

bool verify(quint32 id, QByteArrayView publicKey, QByteArrayView data, QByteArrayView signature)
{
    if (!isSupported(id))
        return false;
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(publicKey.data());
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(d2i_PUBKEY(nullptr, &keyBytes, long(publicKey.size())),
                                                            &EVP_PKEY_free);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    const bool sha512 = contentDigestOf(id) == ContentDigest::ChunkedSha512;
    const EVP_MD *md = sha512 ? EVP_sha512() : EVP_sha256();
    EVP_PKEY_CTX *keyContext = nullptr;
    if (!context || EVP_DigestVerifyInit(context.get(), &keyContext, md, nullptr, key.get()) != 1)
        return false;
    const int keyType = EVP_PKEY_base_id(key.get());
    const bool rsa = id == RsaPssSha256 || id == RsaPssSha512 || id == RsaPkcs1Sha256 || id == RsaPkcs1Sha512;
    // The key must be of the algorithm's kind: a DSA id with an RSA key is not a signature.
    if ((rsa && keyType != EVP_PKEY_RSA) || ((id == EcdsaSha256 || id == EcdsaSha512) && keyType != EVP_PKEY_EC)
        || (id == DsaSha256 && keyType != EVP_PKEY_DSA))
        return false;
    if (id == RsaPssSha256 || id == RsaPssSha512) {
        // Scheme v2's PSS: MGF1 with the same digest, salt as long as the digest.
        if (EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PSS_PADDING) != 1
            || EVP_PKEY_CTX_set_rsa_mgf1_md(keyContext, md) != 1
            || EVP_PKEY_CTX_set_rsa_pss_saltlen(keyContext, sha512 ? 64 : 32) != 1)
            return false;
    } else if (rsa && EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) != 1) {
        return false;
    }
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.data()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.data()),
                            size_t(data.size()))
        == 1;
}

} // namespace SignatureAlgorithm
