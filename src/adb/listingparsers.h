#pragma once

#include "adb/connecteddevice.h"
#include "adb/mdnsservice.h"
#include "adb/trackeddevicelists.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Pure parsers of adb's two listings. Lenient: a line that does not fit is skipped
// without a word; neither ever fails.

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
