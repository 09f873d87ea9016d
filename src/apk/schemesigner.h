#pragma once

#include "apk/apkresult.h"
#include "apk/apksigner.h"
#include "apk/signaturealgorithm.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <map>
#include <set>
#include <utility>
#include <vector>

// One signer of an APK Signature Scheme v2, v3 or v3.1 block, as stored.
struct SchemeSigner
{
    static constexpr quint32 proofOfRotationId = 0x3ba06f8c;

    ApkSigner::Scheme scheme = ApkSigner::Scheme::V2;
    QByteArray signedData; // the bytes the signatures are over
    std::vector<std::pair<quint32, QByteArray>> digests;
    std::vector<QByteArray> certificates;
    std::vector<std::pair<quint32, QByteArray>> signatures;
    QByteArray publicKey; // DER SubjectPublicKeyInfo
    // v3: the range beside the signed data and the one inside it, which must agree.
    quint32 minSdk = 0;
    quint32 maxSdk = 0;
    quint32 signedMinSdk = 0;
    quint32 signedMaxSdk = 0;
    QByteArray proofOfRotation; // v3 attribute: the key's lineage, if it was rotated

    // The signers of one scheme's value in the signing block; an error when any length lies.
    static ApkResult<std::vector<SchemeSigner>> parseAll(QByteArrayView schemeValue, ApkSigner::Scheme scheme);

    // The content digests the signer's checkable signatures need.
    std::set<SignatureAlgorithm::ContentDigest> neededDigests() const;
    // What fails, as sentences for the operator; empty when the signer verifies. number counts
    // from 1 within its scheme.
    QStringList verify(const std::map<SignatureAlgorithm::ContentDigest, QByteArray> &contentDigests,
                       int number) const;
    // The signer as the operator sees it; the lineage only when it verified.
    ApkSigner info() const;
};
