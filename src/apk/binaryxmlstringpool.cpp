#include "apk/binaryxmlstringpool.h"

#include "apk/bytereader.h"

std::optional<BinaryXmlStringPool> BinaryXmlStringPool::parse(QByteArrayView chunk)
{
    ByteReader reader(chunk);
    reader.skip(2);
    const quint16 headerSize = reader.u16();
    const quint32 chunkSize = reader.u32();
    const quint32 stringCount = reader.u32();
    reader.u32(); // style count: styles are for resources, never the manifest
    const quint32 flags = reader.u32();
    const quint32 stringsStart = reader.u32();
    if (!reader.ok() || headerSize < 28 || chunkSize != quint32(chunk.size()))
        return std::nullopt;
    if (quint64(headerSize) + quint64(stringCount) * 4 > chunkSize)
        return std::nullopt;
    if (stringCount > 0 && (stringsStart < headerSize || stringsStart > chunkSize))
        return std::nullopt;
    BinaryXmlStringPool pool;
    pool.m_chunk = chunk;
    pool.m_count = stringCount;
    pool.m_offsetsStart = headerSize;
    pool.m_stringsStart = stringsStart;
    pool.m_utf8 = flags & 0x100;
    return pool;
}

std::optional<QString> BinaryXmlStringPool::at(quint32 index) const
{
    if (index >= m_count)
        return std::nullopt;
    const quint64 offset = quint64(m_stringsStart) + ByteReader::u32At(m_chunk, m_offsetsStart + qsizetype(index) * 4);
    if (offset >= quint64(m_chunk.size()))
        return std::nullopt;
    ByteReader reader(m_chunk);
    reader.seek(qsizetype(offset));
    if (m_utf8) {
        // Two lengths, each one byte or two with the high bit set: UTF-16 units, then bytes.
        auto length = [&reader]() -> quint32 {
            const quint8 first = reader.u8();
            return (first & 0x80) ? ((quint32(first & 0x7f) << 8) | reader.u8()) : first;
        };
        length();
        const QByteArrayView bytes = reader.bytes(qsizetype(length()));
        if (!reader.ok())
            return std::nullopt;
        return QString::fromUtf8(bytes);
    }
    const quint16 first = reader.u16();
    const quint32 units = (first & 0x8000) ? ((quint32(first & 0x7fff) << 16) | reader.u16()) : first;
    const QByteArrayView bytes = reader.bytes(qsizetype(units) * 2);
    if (!reader.ok())
        return std::nullopt;
    QString text(qsizetype(units), Qt::Uninitialized);
    for (quint32 i = 0; i < units; ++i)
        text[qsizetype(i)] = QChar(ByteReader::u16At(bytes, qsizetype(i) * 2));
    return text;
}
