#include "apk/zipendrecord.h"

#include "apk/apkmessages.h"
#include "apk/bytereader.h"

ApkResult<ZipEndRecord> ZipEndRecord::find(QByteArrayView tail, qint64 fileSize)
{
    const qint64 tailOffset = fileSize - tail.size();
    for (qint64 at = tail.size() - minimumSize; at >= 0; --at) {
        if (ByteReader::u32At(tail, at) != 0x06054b50)
            continue;
        ByteReader reader(tail.sliced(at));
        reader.skip(4);
        const quint16 disk = reader.u16();
        const quint16 directoryDisk = reader.u16();
        const quint16 entriesHere = reader.u16();
        const quint16 entries = reader.u16();
        const quint32 directorySize = reader.u32();
        const quint32 directoryOffset = reader.u32();
        const quint16 commentLength = reader.u16();
        if (!reader.ok() || at + minimumSize + commentLength != tail.size())
            continue;
        if (entries == 0xffff || entriesHere == 0xffff || directorySize == 0xffffffff
            || directoryOffset == 0xffffffff)
            return ApkError{ApkError::Reason::Unsupported, ApkMessages::zip64};
        // Split archives never are APKs.
        if (disk != 0 || directoryDisk != 0 || entries != entriesHere)
            return ApkError{ApkError::Reason::Unsupported, ApkMessages::zip64};
        ZipEndRecord record;
        record.offset = tailOffset + at;
        record.centralDirectoryOffset = directoryOffset;
        record.centralDirectorySize = directorySize;
        record.entryCount = entries;
        // An APK's central directory ends exactly where this record begins; the signing block
        // is found and the digest is computed on that promise.
        if (quint64(record.offset) < directorySize
            || directoryOffset != quint64(record.offset) - directorySize)
            return ApkError{ApkError::Reason::Damaged, ApkMessages::directoryOutside};
        return record;
    }
    return ApkError{ApkError::Reason::NotZip, ApkMessages::notZip};
}
