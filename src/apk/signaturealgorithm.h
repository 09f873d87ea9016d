#pragma once

#include <QByteArrayView>

// The signature algorithms of APK Signature Scheme v2 and v3, by their ids in the block.
namespace SignatureAlgorithm {

// The content digest an algorithm's signed digest is over.
enum class ContentDigest { None, ChunkedSha256, ChunkedSha512 };

// ChunkedSha256 or ChunkedSha512 for the algorithms checked here; None for the rest (the
// verity ones, whose digest is over a Merkle tree, and unknown ids), which are passed over
// as apksigner passes over what it doesn't know, an APK always carries a checkable one too.
ContentDigest contentDigestOf(quint32 id);
bool isSupported(quint32 id);

// Whether signature is a valid signature of data under the DER SubjectPublicKeyInfo key.
bool verify(quint32 id, QByteArrayView publicKey, QByteArrayView data, QByteArrayView signature);

} // namespace SignatureAlgorithm
