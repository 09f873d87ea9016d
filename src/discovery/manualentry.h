#pragma once

#include "discovery/screen.h"

#include <QString>

#include <optional>

// How typed input becomes a run: shared by the sheets and the command line.
namespace ManualEntry {

// The decimal digits of a typed code as ASCII, in order: a digit of any script counts as
// that digit; everything else (letters, spaces, superscripts, fractions) is dropped.
QString codeDigits(const QString &text);

// What is wrong with a typed "host:port" (cleaned as cleanAddress() does), in one
// sentence for the operator; nothing when it will do. The host is non-empty and has no
// spaces (an IPv6 literal goes in brackets), the port is 1 to 65535.
std::optional<QString> addressProblem(const QString &address);

// Spaces and tabs (Unicode space separators and U+0009) removed from both ends; line
// breaks and inner spaces stay.
QString trimSpacesAndTabs(const QString &text);

// A typed address as the run takes it: trimmed, without a leading "http://" or "https://"
// (any letter case) and without one trailing "/", as when it was copied from a browser.
QString cleanAddress(const QString &text);

// The manual completion: the label is the connect address (else the pairing address) up
// to its first colon, leading colons skipped; "screen" when nothing is left.
struct Request
{
    Screen screen;
    QString code;
    std::optional<QString> pairAddress;
    std::optional<QString> connectAddress;
};
Request fromTypedAddresses(const QString &pairAddress, const QString &code, const QString &connectAddress);

} // namespace ManualEntry
