#pragma once

#include <QString>

#include <optional>

// The APK the run chose (published or local), once known.
struct ApkFacts
{
    // Published builds: the version the server named; local files: the APK's versionName.
    std::optional<QString> version;
    QString fileName;
    std::optional<QString> sha256;
    // Published builds only: whether the file matched the digest the server published.
    std::optional<bool> verified;
    // What the APK says of itself, once it was read (before anything is installed).
    std::optional<QString> packageName;
    std::optional<qint64> versionCode;
    std::optional<QString> signerSha256; // the current signer's certificate, lower-case hex
    std::optional<bool> signatureVerified;
};
