#include "apk/apksigningblock.h"

#include "apk/apkmessages.h"
#include "apk/bytereader.h"

namespace {

constexpr char magic[] = "APK Sig Block 42";
constexpr qint64 magicSize = 16;
// The size field, then the magic.
constexpr qint64 footerSize = 8 + magicSize;

ApkError bad() { return {ApkError::Reason::BadSigningBlock, ApkMessages::badSigningBlock}; }

} // namespace

QByteArray ApkSigningBlock::value(quint32 id) const
{
    for (const auto &[key, bytes] : values) {
        if (key == id)
            return bytes;
    }
    return {};
}

ApkResult<std::optional<ApkSigningBlock>> ApkSigningBlock::find(const ByteSource &source,
                                                                qint64 centralDirectoryOffset)
{
    if (centralDirectoryOffset < footerSize)
        return std::optional<ApkSigningBlock>();
    const std::optional<QByteArray> footer = source.read(centralDirectoryOffset - footerSize, footerSize);
    if (!footer)
        return ApkError{ApkError::Reason::Unreadable, source.errorString()};
    if (QByteArrayView(*footer).sliced(8) != QByteArrayView(magic, magicSize))
        return std::optional<ApkSigningBlock>();
    // The size counts everything after the first size field.
    const quint64 size = ByteReader(*footer).u64();
    if (size < footerSize || size > quint64(maximumSize) || qint64(size) + 8 > centralDirectoryOffset)
        return bad();
    const qint64 offset = centralDirectoryOffset - qint64(size) - 8;
    const std::optional<QByteArray> block = source.read(offset, qint64(size) + 8);
    if (!block)
        return bad();
    ApkResult<ApkSigningBlock> parsed = parse(*block, offset);
    if (!parsed)
        return parsed.error();
    return std::optional<ApkSigningBlock>(std::move(parsed).value());
}

ApkResult<ApkSigningBlock> ApkSigningBlock::parse(QByteArrayView block, qint64 offset)
{
    if (block.size() < 8 + footerSize)
        return bad();
    ByteReader reader(block);
    const quint64 leadingSize = reader.u64();
    const quint64 trailingSize = ByteReader(block.sliced(block.size() - footerSize)).u64();
    if (leadingSize != trailingSize || leadingSize != quint64(block.size() - 8)
        || block.sliced(block.size() - magicSize) != QByteArrayView(magic, magicSize))
        return bad();

    ApkSigningBlock result;
    result.offset = offset;
    ByteReader pairs(block.sliced(8, block.size() - 8 - footerSize));
    while (!pairs.atEnd()) {
        const quint64 length = pairs.u64();
        if (!pairs.ok() || length < 4 || length > quint64(pairs.remaining()))
            return bad();
        const quint32 id = pairs.u32();
        result.values.emplace_back(id, pairs.bytes(qsizetype(length) - 4).toByteArray());
    }
    return result;
}
