#pragma once

#include "setup/records.h"

#include <QString>

// How typed input becomes a run: shared by the sheets and the command line.
namespace ManualEntry {

// Every character with a Unicode numeric type, in order (full-width digits count).
QString codeDigits(const QString &text);

// Spaces and tabs (Unicode space separators and U+0009) removed from both ends; line
// breaks and inner spaces stay.
QString trimSpacesAndTabs(const QString &text);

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
