#pragma once

#include "qr/qrmatrix.h"

#include <QString>

#include <cstdio>

namespace TerminalQr {

// Whether the code goes to a terminal, whose colours render() must pin.
bool isTerminal(FILE *stream);

// The code as lines of half-block characters (two module rows per line) with its quiet
// zone. With `forceColours`, ANSI colours pin it to dark on light, which phones need and
// a dark terminal would otherwise invert; without, a dark module is the glyph itself.
QString render(const QrMatrix &matrix, bool forceColours);

} // namespace TerminalQr
