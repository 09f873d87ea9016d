#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Pure parsers of adb's two listings. Lenient: a line that does not fit is skipped
// without a word; neither ever fails.

// One advertised adb service from `adb mdns services`.
struct MdnsService
{
    enum class Kind { pairing, connect, legacy };

    QString instance;
    Kind kind = Kind::connect;
    QString host;
    qint64 port = 0;

    static QList<MdnsService> parse(const QString &output);
};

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

// The stream `adb track-devices` writes: each time the server's device list changes, the
// whole list again, as four hexadecimal digits giving its length in bytes, then the list
// ("SERIAL\tSTATE\n" lines). Bytes go in as they arrive; whole lists come out.
class TrackedDeviceLists
{
public:
    // The lists completed by `bytes`, oldest first; nothing when the stream does not
    // follow that form (from then on every call returns nothing).
    std::optional<QList<QByteArray>> feed(const QByteArray &bytes);

private:
    QByteArray m_pending;
    bool m_broken = false;
};

namespace AdbText {

// Lines split at line feeds with empty lines dropped; tokens split at runs of spaces and tabs.
QList<QStringView> lines(QStringView text);
QList<QStringView> tokens(QStringView line);

// True when the first character has a Unicode numeric value: how an address token
// (or a network serial) is told apart from an instance name or a USB serial.
bool startsWithNumeric(QStringView text);

// The host of a serial that is a network address, as adb names a device it reached over the
// network: "192.168.1.50:41567", "screen.local:5555", "[fd00::5]:5555", or an IPv6 address
// and port without brackets ("fd00::5:5555", as some adb builds and tools write it). IPv6
// hosts come without brackets, a zone kept ("fe80::1%wlan0"). Nothing for any other serial.
std::optional<QString> addressHost(QStringView serial);

// Base-10 signed 64-bit: an optional "+" or "-" then ASCII digits only.
std::optional<qint64> parseSignedInteger(QStringView text);

// The output of `adb pair HOST:PORT` without the "Enter pairing code: " prompt adb prints
// before it reads the code: lines that begin with it lose it, and a line left empty goes.
QString withoutPairingPrompt(const QString &output);

} // namespace AdbText
