#include "apk/schemesigner.h"

#include "apk/apkmessages.h"
#include "apk/bytereader.h"
#include "apk/certificate.h"

#include <openssl/crypto.h>
#include <openssl/x509.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

ApkError bad() { return {ApkError::Reason::BadSigningBlock, ApkMessages::badSigningBlock}; }

bool isV3(ApkSigner::Scheme scheme) { return scheme == ApkSigner::Scheme::V3 || scheme == ApkSigner::Scheme::V31; }

// A sequence of length-prefixed (id, length-prefixed bytes) records: digests and signatures.
bool readIdValues(QByteArrayView bytes, std::vector<std::pair<quint32, QByteArray>> *out)
{
    ByteReader reader(bytes);
    while (reader.ok() && !reader.atEnd()) {
        ByteReader record(reader.lengthPrefixed());
        const quint32 id = record.u32();
        const QByteArrayView value = record.lengthPrefixed();
        if (!reader.ok() || !record.ok())
            return false;
        out->emplace_back(id, value.toByteArray());
    }
    return reader.ok();
}

// The certificates of a v3 key-rotation lineage, oldest first, each link's signature checked
// with the key before it (the format apksig's V3SigningCertificateLineage writes). Nothing
// when the record is malformed or a link doesn't verify.
std::optional<std::vector<Certificate>> readLineage(QByteArrayView proof)
{
    ByteReader reader(proof);
    if (reader.u32() != 1) // the only version there is
        return std::nullopt;
    std::vector<Certificate> lineage;
    quint32 previousAlgorithm = 0;
    while (reader.ok() && !reader.atEnd()) {
        ByteReader node(reader.lengthPrefixed());
        const QByteArrayView signedData = node.lengthPrefixed();
        node.u32(); // flags: what the platform lets the older key still do
        const quint32 algorithm = node.u32();
        const QByteArrayView signature = node.lengthPrefixed();
        ByteReader inner(signedData);
        const QByteArrayView der = inner.lengthPrefixed();
        const quint32 signedAlgorithm = inner.u32();
        if (!reader.ok() || !node.ok() || !inner.ok())
            return std::nullopt;
        std::optional<Certificate> certificate = Certificate::fromDer(der);
        if (!certificate)
            return std::nullopt;
        if (!lineage.empty()) {
            // Each certificate is vouched for by the one before it, with the algorithm that
            // one names, which the signed data repeats.
            const QByteArray previousKey = [&] {
                unsigned char *bytes = nullptr;
                const int size = i2d_PUBKEY(X509_get0_pubkey(lineage.back().handle()), &bytes);
                QByteArray key(reinterpret_cast<const char *>(bytes), std::max(size, 0));
                OPENSSL_free(bytes);
                return key;
            }();
            if (signedAlgorithm != previousAlgorithm
                || !SignatureAlgorithm::verify(previousAlgorithm, previousKey, signedData, signature))
                return std::nullopt;
        }
        lineage.push_back(std::move(*certificate));
        previousAlgorithm = algorithm;
    }
    if (!reader.ok() || lineage.empty())
        return std::nullopt;
    return lineage;
}

} // namespace

ApkResult<std::vector<SchemeSigner>> SchemeSigner::parseAll(QByteArrayView schemeValue, ApkSigner::Scheme scheme)
{
    ByteReader outer(schemeValue);
    ByteReader sequence(outer.lengthPrefixed());
    if (!outer.ok())
        return bad();
    std::vector<SchemeSigner> signers;
    while (!sequence.atEnd()) {
        ByteReader reader(sequence.lengthPrefixed());
        SchemeSigner signer;
        signer.scheme = scheme;
        signer.signedData = reader.lengthPrefixed().toByteArray();
        if (isV3(scheme)) {
            signer.minSdk = reader.u32();
            signer.maxSdk = reader.u32();
        }
        const QByteArrayView signatures = reader.lengthPrefixed();
        signer.publicKey = reader.lengthPrefixed().toByteArray();
        if (!sequence.ok() || !reader.ok() || !readIdValues(signatures, &signer.signatures))
            return bad();

        ByteReader data(signer.signedData);
        const QByteArrayView digests = data.lengthPrefixed();
        ByteReader certificates(data.lengthPrefixed());
        if (isV3(scheme)) {
            signer.signedMinSdk = data.u32();
            signer.signedMaxSdk = data.u32();
        }
        ByteReader attributes(data.lengthPrefixed());
        if (!data.ok() || !readIdValues(digests, &signer.digests))
            return bad();
        while (certificates.ok() && !certificates.atEnd())
            signer.certificates.push_back(certificates.lengthPrefixed().toByteArray());
        while (attributes.ok() && !attributes.atEnd()) {
            ByteReader attribute(attributes.lengthPrefixed());
            const quint32 id = attribute.u32();
            if (id == proofOfRotationId && isV3(scheme))
                signer.proofOfRotation = attribute.bytes(attribute.remaining()).toByteArray();
        }
        if (!certificates.ok() || !attributes.ok())
            return bad();
        signers.push_back(std::move(signer));
    }
    if (signers.empty())
        return bad();
    return signers;
}

std::set<SignatureAlgorithm::ContentDigest> SchemeSigner::neededDigests() const
{
    std::set<SignatureAlgorithm::ContentDigest> kinds;
    for (const auto &[id, signature] : signatures) {
        if (SignatureAlgorithm::isSupported(id))
            kinds.insert(SignatureAlgorithm::contentDigestOf(id));
    }
    return kinds;
}

QStringList SchemeSigner::verify(const std::map<SignatureAlgorithm::ContentDigest, QByteArray> &contentDigests,
                                 int number) const
{
    ApkSigner named;
    named.scheme = this->scheme;
    const QString scheme = named.schemeName();
    const QString index = QString::number(number);
    auto problem = [&](const ApkMessages::Text &text) { return QStringList{QString(text).arg(scheme, index)}; };

    bool anySupported = false;
    for (const auto &[id, signature] : signatures) {
        if (!SignatureAlgorithm::isSupported(id))
            continue;
        anySupported = true;
        if (!SignatureAlgorithm::verify(id, publicKey, signedData, signature))
            return problem(ApkMessages::signatureInvalid);
    }
    if (!anySupported)
        return problem(ApkMessages::noKnownAlgorithm);
    // The signed digests must name the same algorithms as the signatures, in order, or a
    // signature could be moved onto a digest it never covered.
    std::vector<quint32> signatureIds, digestIds;
    for (const auto &entry : signatures)
        signatureIds.push_back(entry.first);
    for (const auto &entry : digests)
        digestIds.push_back(entry.first);
    if (signatureIds != digestIds)
        return problem(ApkMessages::signatureInvalid);

    const std::optional<Certificate> certificate =
        certificates.empty() ? std::nullopt : Certificate::fromDer(certificates.front());
    if (!certificate)
        return problem(ApkMessages::badCertificate);
    if (!certificate->hasPublicKey(publicKey))
        return problem(ApkMessages::keyMismatch);
    if (isV3(this->scheme) && (minSdk != signedMinSdk || maxSdk != signedMaxSdk))
        return problem(ApkMessages::sdkRangeMismatch);

    for (const auto &[id, digest] : digests) {
        const auto computed = contentDigests.find(SignatureAlgorithm::contentDigestOf(id));
        if (computed == contentDigests.end())
            continue; // an algorithm not checked here (verity)
        if (computed->second != digest)
            return {ApkMessages::contentChanged};
    }

    if (!proofOfRotation.isEmpty()) {
        const std::optional<std::vector<Certificate>> lineage = readLineage(proofOfRotation);
        // The newest certificate of the lineage is the one that signed.
        if (!lineage || lineage->back().der() != certificate->der())
            return problem(ApkMessages::lineageInvalid);
    }
    return {};
}

ApkSigner SchemeSigner::info() const
{
    ApkSigner signer;
    signer.scheme = scheme;
    if (!certificates.empty()) {
        signer.certificateDer = certificates.front();
        if (const std::optional<Certificate> certificate = Certificate::fromDer(certificates.front())) {
            signer.certificateSha256 = certificate->sha256();
            signer.subject = certificate->subject();
        }
    }
    if (isV3(scheme)) {
        signer.minSdk = int(minSdk);
        signer.maxSdk = int(std::min<quint32>(maxSdk, quint32(std::numeric_limits<int>::max())));
    }
    if (!proofOfRotation.isEmpty()) {
        if (const std::optional<std::vector<Certificate>> lineage = readLineage(proofOfRotation)) {
            for (const Certificate &certificate : *lineage)
                signer.lineageSha256.append(certificate.sha256());
        }
    }
    return signer;
}
