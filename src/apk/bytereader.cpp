#include "apk/bytereader.h"

#include <QtEndian>

bool ByteReader::seek(qsizetype position)
{
    if (!m_ok || position < 0 || position > m_data.size()) {
        m_ok = false;
        return false;
    }
    m_position = position;
    return true;
}

QByteArrayView ByteReader::bytes(qsizetype count)
{
    if (!m_ok || count < 0 || count > m_data.size() - m_position) {
        m_ok = false;
        return {};
    }
    const QByteArrayView slice = m_data.sliced(m_position, count);
    m_position += count;
    return slice;
}

quint8 ByteReader::u8()
{
    const QByteArrayView b = bytes(1);
    return b.isEmpty() ? 0 : quint8(b[0]);
}

quint16 ByteReader::u16()
{
    const QByteArrayView b = bytes(2);
    return b.isEmpty() ? 0 : qFromLittleEndian<quint16>(b.data());
}

quint32 ByteReader::u32()
{
    const QByteArrayView b = bytes(4);
    return b.isEmpty() ? 0 : qFromLittleEndian<quint32>(b.data());
}

quint64 ByteReader::u64()
{
    const QByteArrayView b = bytes(8);
    return b.isEmpty() ? 0 : qFromLittleEndian<quint64>(b.data());
}

quint16 ByteReader::u16At(QByteArrayView data, qsizetype offset)
{
    ByteReader reader(data);
    reader.seek(offset);
    return reader.u16();
}

quint32 ByteReader::u32At(QByteArrayView data, qsizetype offset)
{
    ByteReader reader(data);
    reader.seek(offset);
    return reader.u32();
}
