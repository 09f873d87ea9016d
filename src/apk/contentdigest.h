#pragma once

#include "apk/apkresult.h"
#include "apk/bytesource.h"
#include "apk/signaturealgorithm.h"

#include <QByteArray>
#include <QByteArrayView>

#include <map>
#include <set>

// The digest that scheme v2 and v3 signatures cover: the entries, the central directory and the
// end record (with the directory's offset as if the signing block were absent), each cut into
// 1 MiB chunks; every chunk hashed on its own, then the chunk digests together.
namespace ContentDigest {

using Kind = SignatureAlgorithm::ContentDigest;

constexpr qint64 chunkSize = 1 << 20;

// One pass over the entries in 1 MiB reads per thread, so memory stays a few MiB whatever the
// size of the APK. entriesEnd is the signing block's offset; endRecord is the record and its
// comment as in the file, its directory offset is replaced here.
ApkResult<std::map<Kind, QByteArray>> compute(const ByteSource &source, qint64 entriesEnd,
                                              QByteArrayView centralDirectory, QByteArrayView endRecord,
                                              const std::set<Kind> &kinds, int threads = 2);

} // namespace ContentDigest
