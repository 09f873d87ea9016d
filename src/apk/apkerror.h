#pragma once

#include <QString>

// Why an APK could not be read, with a sentence for the operator. Callers decide on the reason,
// never on the text.
struct ApkError
{
    enum class Reason {
        Unreadable,  // the file could not be opened or read
        NotZip,      // no ZIP directory at all
        Damaged,     // a ZIP structure lies, overlaps or points outside the file
        Unsupported, // ZIP64, encryption or a compression method an APK never uses
        BadManifest, // AndroidManifest.xml missing or not valid binary XML
        BadSigningBlock,
    };

    Reason reason = Reason::Damaged;
    QString message;
};
