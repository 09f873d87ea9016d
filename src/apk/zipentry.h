#pragma once

#include <QString>

// One file of the archive as its central directory records it.
struct ZipEntry
{
    QString name;
    quint16 flags = 0;
    quint16 method = 0; // 0 stored, 8 deflated
    quint32 crc32 = 0;
    quint64 compressedSize = 0;
    quint64 uncompressedSize = 0;
    quint64 localHeaderOffset = 0;
    // Where the next entry's local header (or the end of the entries) begins: the entry's
    // local header, name, extra field and data must fit before it.
    quint64 spaceEnd = 0;
};
