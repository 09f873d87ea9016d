#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// A little-endian cursor over bytes that never reads past their end: a read beyond it
// returns zero or nothing and leaves the reader failed, so a parser checks ok() once after
// a group of reads instead of before each one.
class ByteReader
{
public:
    explicit ByteReader(QByteArrayView data)
        : m_data(data)
    {
    }

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_position >= m_data.size(); }
    qsizetype position() const { return m_position; }
    qsizetype remaining() const { return m_ok ? m_data.size() - m_position : 0; }

    bool seek(qsizetype position);
    bool skip(qsizetype count) { return seek(m_position + count); }
    quint8 u8();
    quint16 u16();
    quint32 u32();
    quint64 u64();
    QByteArrayView bytes(qsizetype count);
    // A uint32 length, then that many bytes: the signing block's nesting.
    QByteArrayView lengthPrefixed() { return bytes(qsizetype(u32())); }

    static quint16 u16At(QByteArrayView data, qsizetype offset);
    static quint32 u32At(QByteArrayView data, qsizetype offset);

private:
    QByteArrayView m_data;
    qsizetype m_position = 0;
    bool m_ok = true;
};
