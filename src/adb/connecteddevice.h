#pragma once

#include <QList>
#include <QString>

#include <optional>

// One attached, ready device from `adb devices -l`.
struct ConnectedDevice
{
    QString serial;
    std::optional<QString> model;
    // The USB port adb names the device by ("1-4" of "usb:1-4"), for devices attached by USB.
    std::optional<QString> usbPort;
    // The host of a device attached over the network: one that adb lists without a "usb:"
    // field under an address as its serial (AdbText::addressHost()). Nothing otherwise: a
    // USB device, or one named after its mDNS service.
    std::optional<QString> networkHost;

    static QList<ConnectedDevice> parse(const QString &output);
};
