#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The signer trusted for one Halvex server's published builds.
struct SignerPin
{
    // How the key came to be trusted.
    enum class Origin {
        firstUse, // the signer of the first published build set up successfully from the server
        accepted, // the operator accepted it (Preferences, --accept-signer)
        rotated,  // a build's verified v3 key rotation led to it from the key trusted before
    };

    QString server;  // SignerPins::serverKey(): the address without its password
    QString sha256;  // lower-case hex of the SHA-256 of the signer's certificate
    QString subject; // the certificate's subject, when known
    QDateTime since; // when it became trusted, UTC
    QString from;    // the APK address it was first seen at, when known
    QString version; // the build it was first seen in ("2.3.1 (231)"), when known
    Origin origin = Origin::firstUse;
    QString previousSha256; // accepted or rotated: the key trusted before, if any

    // A published build signed by another key and refused for it: kept until the operator
    // accepts that key or forgets the pin, so that Preferences can offer exactly that key.
    struct Refused
    {
        QString sha256;
        QString subject;
        QDateTime at;
        QString from;
        QString version;
    };
    std::optional<Refused> refused;
};
