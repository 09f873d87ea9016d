#pragma once

#include "apk/apkresult.h"

#include <QByteArrayView>

// The End of Central Directory record: where the central directory lies and how many entries
// it holds.
struct ZipEndRecord
{
    static constexpr qint64 minimumSize = 22;
    // The record's fixed fields plus the longest comment a ZIP can have.
    static constexpr qint64 maximumSearch = 0xffff + minimumSize;

    qint64 offset = 0;
    quint64 centralDirectoryOffset = 0;
    quint64 centralDirectorySize = 0;
    quint32 entryCount = 0;

    // The record within tail, the last bytes of a file of fileSize bytes. As apksig does, a
    // candidate counts only if its comment ends exactly at the end of the file.
    static ApkResult<ZipEndRecord> find(QByteArrayView tail, qint64 fileSize);
};
