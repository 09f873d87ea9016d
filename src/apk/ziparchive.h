#pragma once

#include "apk/apkresult.h"
#include "apk/bytesource.h"
#include "apk/zipendrecord.h"
#include "apk/zipentry.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <vector>

// The ZIP side of an APK: its end record and central directory, read whole, and any entry's
// contents, read on demand after its local header is checked against the directory.
class ZipArchive
{
public:
    // Far beyond any real APK (Android's own limit is 65,535 entries), small enough to hold.
    static constexpr quint64 maximumDirectorySize = 32 << 20;

    static ApkResult<ZipArchive> open(const ByteSource &source);
    // The central directory's entries, each lying before entriesEnd and none overlapping.
    static ApkResult<std::vector<ZipEntry>> parseCentralDirectory(QByteArrayView directory, quint32 entryCount,
                                                                  quint64 entriesEnd);

    const ByteSource &source() const { return m_source; }
    const ZipEndRecord &endRecord() const { return m_endRecord; }
    const QByteArray &centralDirectory() const { return m_centralDirectory; }
    const std::vector<ZipEntry> &entries() const { return m_entries; }
    const ZipEntry *find(const QString &name) const;
    // Moves the end of the entries back to end (where a signing block starts); false when an
    // entry would then reach past it.
    bool endEntriesAt(quint64 end);

    // The entry's uncompressed bytes, refused when they would exceed limit bytes.
    ApkResult<QByteArray> contents(const ZipEntry &entry, qint64 limit) const;
    // The entry's uncompressed bytes piece by piece, in bounded memory, checked against the
    // recorded size and CRC at the end (so a sink must not trust them before success).
    ApkResult<bool> stream(const ZipEntry &entry, const std::function<void(QByteArrayView)> &sink) const;

private:
    explicit ZipArchive(ByteSource source)
        : m_source(std::move(source))
    {
    }

    ByteSource m_source;
    ZipEndRecord m_endRecord;
    QByteArray m_centralDirectory;
    std::vector<ZipEntry> m_entries;
};
