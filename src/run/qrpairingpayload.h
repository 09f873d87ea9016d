#pragma once

#include <QString>

// Pairing by QR code: the screen scans "WIFI:T:ADB;S:<name>;P:<password>;;" and then
// advertises an _adb-tls-pairing service whose instance name is <name>.
struct QrPairingPayload
{
    QString serviceName; // "tessary-" + 10 characters of [A-Za-z0-9]
    QString password;    // 12 characters of [A-Za-z0-9]

    QString text() const;
    // From a cryptographically secure source; a new one for every attempt.
    static QrPairingPayload generate();
};
