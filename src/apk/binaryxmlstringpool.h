#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The string pool chunk of Android binary XML (UTF-8 or UTF-16), read lazily: only the
// strings an element refers to are decoded.
class BinaryXmlStringPool
{
public:
    BinaryXmlStringPool() = default;
    // The whole chunk, header included; nothing when its counts or offsets lie.
    static std::optional<BinaryXmlStringPool> parse(QByteArrayView chunk);

    quint32 count() const { return m_count; }
    // Nothing for an index outside the pool or a string running past the chunk.
    std::optional<QString> at(quint32 index) const;

private:
    QByteArrayView m_chunk;
    quint32 m_count = 0;
    quint32 m_offsetsStart = 0;
    quint32 m_stringsStart = 0;
    bool m_utf8 = false;
};
