#include "apk/ziparchive.h"

#include "apk/apkmessages.h"
#include "apk/bytereader.h"

#include <QSet>

#include <zlib.h>

#include <algorithm>

namespace {

constexpr quint32 centralSignature = 0x02014b50;
constexpr quint32 localSignature = 0x04034b50;
constexpr qint64 centralHeaderSize = 46;
constexpr qint64 localHeaderSize = 30;
constexpr qint64 streamPiece = 1 << 20;

ApkError damaged() { return {ApkError::Reason::Damaged, ApkMessages::entryDamaged}; }

} // namespace

ApkResult<ZipArchive> ZipArchive::open(const ByteSource &source)
{
    const qint64 tailSize = std::min(source.size(), ZipEndRecord::maximumSearch);
    const std::optional<QByteArray> tail = source.read(source.size() - tailSize, tailSize);
    if (!tail)
        return ApkError{ApkError::Reason::Unreadable, source.errorString()};
    ApkResult<ZipEndRecord> end = ZipEndRecord::find(*tail, source.size());
    if (!end)
        return end.error();
    if (end->centralDirectorySize > maximumDirectorySize)
        return ApkError{ApkError::Reason::Damaged, ApkMessages::directoryOutside};

    ZipArchive archive(source);
    archive.m_endRecord = end.value();
    const std::optional<QByteArray> directory =
        source.read(qint64(end->centralDirectoryOffset), qint64(end->centralDirectorySize));
    if (!directory)
        return ApkError{ApkError::Reason::Damaged, ApkMessages::directoryOutside};
    archive.m_centralDirectory = *directory;
    ApkResult<std::vector<ZipEntry>> entries =
        parseCentralDirectory(*directory, end->entryCount, end->centralDirectoryOffset);
    if (!entries)
        return entries.error();
    archive.m_entries = std::move(entries).value();
    return archive;
}

ApkResult<std::vector<ZipEntry>> ZipArchive::parseCentralDirectory(QByteArrayView directory, quint32 entryCount,
                                                                   quint64 entriesEnd)
{
    // Each record takes at least 46 bytes, so a lying count fails here before any allocation.
    if (qint64(entryCount) * centralHeaderSize > directory.size())
        return damaged();
    std::vector<ZipEntry> entries;
    entries.reserve(entryCount);
    QSet<QString> names;
    ByteReader reader(directory);
    for (quint32 i = 0; i < entryCount; ++i) {
        if (reader.u32() != centralSignature)
            return damaged();
        ZipEntry entry;
        reader.skip(4); // versions made by and needed
        entry.flags = reader.u16();
        entry.method = reader.u16();
        reader.skip(4); // time and date
        entry.crc32 = reader.u32();
        entry.compressedSize = reader.u32();
        entry.uncompressedSize = reader.u32();
        const quint16 nameLength = reader.u16();
        const quint16 extraLength = reader.u16();
        const quint16 commentLength = reader.u16();
        reader.skip(8); // disk, attributes
        entry.localHeaderOffset = reader.u32();
        const QByteArrayView name = reader.bytes(nameLength);
        reader.skip(qsizetype(extraLength) + commentLength);
        if (!reader.ok())
            return damaged();
        if (entry.compressedSize == 0xffffffff || entry.uncompressedSize == 0xffffffff
            || entry.localHeaderOffset == 0xffffffff)
            return ApkError{ApkError::Reason::Unsupported, ApkMessages::zip64};
        entry.name = QString::fromUtf8(name);
        // Two entries of one name make "which one is the manifest" a question an attacker answers.
        if (names.contains(entry.name))
            return damaged();
        names.insert(entry.name);
        entries.push_back(std::move(entry));
    }

    // Entries in file order: each one's header, name and data must end before the next begins.
    std::vector<ZipEntry *> byOffset;
    byOffset.reserve(entries.size());
    for (ZipEntry &entry : entries)
        byOffset.push_back(&entry);
    std::sort(byOffset.begin(), byOffset.end(),
              [](const ZipEntry *a, const ZipEntry *b) { return a->localHeaderOffset < b->localHeaderOffset; });
    for (size_t i = 0; i < byOffset.size(); ++i) {
        ZipEntry &entry = *byOffset[i];
        entry.spaceEnd = i + 1 < byOffset.size() ? byOffset[i + 1]->localHeaderOffset : entriesEnd;
        const quint64 smallest = entry.localHeaderOffset + localHeaderSize + quint64(entry.name.toUtf8().size())
            + entry.compressedSize;
        if (smallest > entry.spaceEnd)
            return damaged();
    }
    return entries;
}

const ZipEntry *ZipArchive::find(const QString &name) const
{
    for (const ZipEntry &entry : m_entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

bool ZipArchive::endEntriesAt(quint64 end)
{
    for (ZipEntry &entry : m_entries) {
        entry.spaceEnd = std::min(entry.spaceEnd, end);
        const quint64 smallest = entry.localHeaderOffset + localHeaderSize + quint64(entry.name.toUtf8().size())
            + entry.compressedSize;
        if (smallest > entry.spaceEnd)
            return false;
    }
    return true;
}

ApkResult<QByteArray> ZipArchive::contents(const ZipEntry &entry, qint64 limit) const
{
    if (entry.uncompressedSize > quint64(limit))
        return ApkError{ApkError::Reason::Damaged, QString(ApkMessages::entryTooLarge).arg(
                                                       entry.name, QString::number(limit >> 20))};
    QByteArray bytes;
    bytes.reserve(qsizetype(entry.uncompressedSize));
    ApkResult<bool> streamed = stream(entry, [&bytes](QByteArrayView piece) { bytes.append(piece); });
    if (!streamed)
        return streamed.error();
    return bytes;
}

ApkResult<bool> ZipArchive::stream(const ZipEntry &entry, const std::function<void(QByteArrayView)> &sink) const
{
    const std::optional<QByteArray> header = m_source.read(qint64(entry.localHeaderOffset), localHeaderSize);
    if (!header)
        return damaged();
    ByteReader reader(*header);
    const quint32 signature = reader.u32();
    reader.skip(2);
    const quint16 flags = reader.u16();
    const quint16 method = reader.u16();
    reader.skip(4);
    const quint32 crc = reader.u32();
    const quint32 compressedSize = reader.u32();
    const quint32 uncompressedSize = reader.u32();
    const quint16 nameLength = reader.u16();
    const quint16 extraLength = reader.u16();
    const ApkError mismatch{ApkError::Reason::Damaged, QString(ApkMessages::localHeaderMismatch).arg(entry.name)};
    if (signature != localSignature || method != entry.method)
        return mismatch;
    // With a data descriptor (flag bit 3) the local sizes may be zero; the directory decides.
    if (!(flags & 0x08)
        && (crc != entry.crc32 || compressedSize != entry.compressedSize || uncompressedSize != entry.uncompressedSize))
        return mismatch;
    const std::optional<QByteArray> name =
        m_source.read(qint64(entry.localHeaderOffset) + localHeaderSize, nameLength);
    if (!name || QString::fromUtf8(*name) != entry.name)
        return mismatch;
    const quint64 dataStart = entry.localHeaderOffset + localHeaderSize + nameLength + extraLength;
    if (dataStart + entry.compressedSize > entry.spaceEnd)
        return damaged();
    if ((entry.flags & 0x01) || (flags & 0x01) || (entry.method != 0 && entry.method != 8)
        || (entry.method == 0 && entry.compressedSize != entry.uncompressedSize))
        return ApkError{ApkError::Reason::Unsupported, QString(ApkMessages::unsupportedMethod).arg(entry.name)};

    const ApkError corrupt{ApkError::Reason::Damaged, QString(ApkMessages::inflateFailed).arg(entry.name)};
    quint32 actualCrc = ::crc32(0, nullptr, 0);
    quint64 produced = 0;
    auto deliver = [&](const char *data, qint64 size) {
        actualCrc = ::crc32_z(actualCrc, reinterpret_cast<const Bytef *>(data), size_t(size));
        produced += quint64(size);
        sink(QByteArrayView(data, size));
    };

    QByteArray input(qsizetype(std::min<quint64>(entry.compressedSize, streamPiece)), Qt::Uninitialized);
    if (entry.method == 0) {
        for (quint64 done = 0; done < entry.compressedSize;) {
            const qint64 size = qint64(std::min<quint64>(entry.compressedSize - done, streamPiece));
            if (!m_source.readInto(qint64(dataStart + done), input.data(), size))
                return damaged();
            deliver(input.constData(), size);
            done += quint64(size);
        }
    } else {
        z_stream zip{};
        if (inflateInit2(&zip, -MAX_WBITS) != Z_OK)
            return corrupt;
        struct End
        {
            z_stream *zip;
            ~End() { inflateEnd(zip); }
        } end{&zip};
        QByteArray output(streamPiece, Qt::Uninitialized);
        quint64 consumed = 0;
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            if (zip.avail_in == 0) {
                if (consumed == entry.compressedSize)
                    return corrupt; // the data ends before the deflate stream does
                const qint64 size = qint64(std::min<quint64>(entry.compressedSize - consumed, streamPiece));
                if (!m_source.readInto(qint64(dataStart + consumed), input.data(), size))
                    return damaged();
                consumed += quint64(size);
                zip.next_in = reinterpret_cast<Bytef *>(input.data());
                zip.avail_in = uInt(size);
            }
            zip.next_out = reinterpret_cast<Bytef *>(output.data());
            zip.avail_out = uInt(output.size());
            status = inflate(&zip, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END)
                return corrupt;
            const qint64 got = output.size() - qint64(zip.avail_out);
            // A stream that inflates past its recorded size is refused as it grows, so a
            // deflate bomb costs one piece of memory and the time of its recorded size.
            if (produced + quint64(got) > entry.uncompressedSize)
                return corrupt;
            deliver(output.constData(), got);
        }
    }
    if (produced != entry.uncompressedSize || actualCrc != entry.crc32)
        return corrupt;
    return true;
}
