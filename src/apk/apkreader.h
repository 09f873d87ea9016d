#pragma once

#include "apk/apkinfo.h"
#include "apk/apkresult.h"
#include "apk/bytesource.h"

#include <QByteArray>
#include <QString>

// Reads an APK: its manifest's facts and its signers, with the signatures verified as
// `apksigner verify` does. Only the central directory, the manifest and the signing block are
// parsed; the content digest is one streaming pass, so memory stays small for any size.
// Blocks for as long as the disk takes: call it off the GUI thread.
class ApkReader
{
public:
    // The manifest decompresses to at most this; real ones are a few KiB to a few hundred.
    static constexpr qint64 manifestLimit = 4 << 20;

    struct Options
    {
        int digestThreads = 2;
    };

    static ApkResult<ApkInfo> read(const QString &path) { return read(path, Options()); }
    static ApkResult<ApkInfo> read(const QString &path, const Options &options);
    // The same over bytes in memory; the error names the APK as label.
    static ApkResult<ApkInfo> readBytes(const QByteArray &bytes, const QString &label = QString());
    static ApkResult<ApkInfo> readSource(const ByteSource &source, const QString &label, const Options &options);
};
