#pragma once

#include <QString>
#include <QUrl>

// What a fetch hands back: the cached APK, its version and digest, or an error with a
// one-sentence description (domain "TessarySetup" for our own errors).
struct PublishedApk
{
    QString filePath;
    QString version;
    QString sha256; // lower-case hex of the file at filePath
    QString errorDomain;
    int errorCode = 0;
    QString errorDescription;
    // The file's digest matched the one the server published; false when it published none.
    bool verified = false;
    // Where the server said the APK lies, the version endpoint's address resolved against it
    // (password included when the server address had one); also set for a cached copy.
    QUrl location;

    bool ok() const { return errorDescription.isEmpty(); }
    static PublishedApk failure(QString description, QString domain = {}, int code = 0)
    {
        return {{}, {}, {}, std::move(domain), code, std::move(description), false, {}};
    }
};
