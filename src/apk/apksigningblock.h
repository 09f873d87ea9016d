#pragma once

#include "apk/apkresult.h"
#include "apk/bytesource.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <utility>
#include <vector>

// The APK Signing Block that lies just before the central directory: its ID-value pairs.
struct ApkSigningBlock
{
    static constexpr quint32 v2Id = 0x7109871a;
    static constexpr quint32 v3Id = 0xf05368c0;
    static constexpr quint32 v31Id = 0x1b93ad61;
    // Real blocks hold a few certificates and signatures, padded to 4 KiB.
    static constexpr qint64 maximumSize = 16 << 20;

    qint64 offset = 0; // where the block starts, which is where the ZIP entries end
    std::vector<std::pair<quint32, QByteArray>> values;

    // The value of the first pair with this ID; empty when there is none.
    QByteArray value(quint32 id) const;

    // Nothing without the block's magic before the central directory (an APK signed with v1
    // only); an error when the magic is there but the sizes lie.
    static ApkResult<std::optional<ApkSigningBlock>> find(const ByteSource &source, qint64 centralDirectoryOffset);
    // The block's bytes from its first size field up to the central directory.
    static ApkResult<ApkSigningBlock> parse(QByteArrayView block, qint64 offset);
};
