#pragma once

#include <QString>

#include <optional>

// One Android display the tool knows of. Identified across discovery passes by id.
struct Screen
{
    QString id;
    QString label;
    std::optional<QString> pairingAddress;
    std::optional<QString> connectAddress;
    std::optional<QString> adbSerial;
    bool isUSB = false;
    // What tells the physical screen apart: its serial number (the USB serial, or the one
    // inside an mDNS-named serial "adb-SERIAL-…") and, over USB, its port ("1-4").
    std::optional<QString> serialNumber = std::nullopt;
    std::optional<QString> usbPort = std::nullopt;

    friend bool operator==(const Screen &, const Screen &) = default;
};
