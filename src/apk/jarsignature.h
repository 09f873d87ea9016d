#pragma once

#include "apk/ziparchive.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

// The v1 (JAR) signature of an APK without a signing block.
//
// Checked: each META-INF/*.RSA, *.DSA or *.EC is a PKCS#7 signature over its .SF file by the
// certificate it carries (the certificate itself is trusted as it is, as Android does: there is
// no chain); the .SF's digest of the whole MANIFEST.MF; and every entry's digest in MANIFEST.MF
// against its contents, every entry that must be signed being listed.
// Read only without a signing block, so a .SF whose X-Android-APK-Signed names scheme 2 or
// later fails: its block was stripped.
// Not checked: a .SF without the whole-manifest digest (old jarsigner output that signs each
// manifest section instead) is refused rather than checked section by section; the
// certificate's validity dates and the chain, which Android ignores too.
struct JarSignature
{
    std::vector<QByteArray> certificates; // each signer's certificate DER, as stored
    QStringList problems;                 // empty when everything above verifies

    static JarSignature verify(const ZipArchive &archive);
};
