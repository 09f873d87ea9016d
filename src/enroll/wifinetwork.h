#pragma once

#include <QString>

#include <optional>

enum class WifiSecurity { none, wpa, wep, eap };

// The Wi-Fi an enrolled screen joins to download the APK.
struct WifiNetwork
{
    QString ssid;
    WifiSecurity security = WifiSecurity::wpa;
    QString password; // never shown, logged or stored outside the secret store
    bool hidden = false;

    // "NONE", "WPA", "WEP", "EAP": the words Android's payload takes.
    static QString securityName(WifiSecurity security);
    // The same words in any letter case; nothing for any other.
    static std::optional<WifiSecurity> securityFromName(const QString &name);
    // Why these values can't go into a QR code; nothing when they can.
    std::optional<QString> problem() const;
};
