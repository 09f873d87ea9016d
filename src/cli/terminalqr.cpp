#include "cli/terminalqr.h"

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace TerminalQr {

bool isTerminal(FILE *stream)
{
#if defined(Q_OS_UNIX)
    return isatty(fileno(stream));
#else
    Q_UNUSED(stream)
    return false;
#endif
}

QString render(const QrMatrix &matrix, bool forceColours)
{
    const int margin = QrMatrix::quietZone;
    const int extent = matrix.size() + 2 * margin;
    auto dark = [&](int x, int y) {
        x -= margin;
        y -= margin;
        return x >= 0 && y >= 0 && x < matrix.size() && y < matrix.size() && matrix.dark(x, y);
    };

    QString text;
    for (int y = 0; y < extent; y += 2) {
        if (forceColours)
            text += QStringLiteral("\x1b[30;107m"); // black on bright white
        for (int x = 0; x < extent; ++x) {
            const bool top = dark(x, y);
            const bool bottom = y + 1 < extent && dark(x, y + 1);
            if (top && bottom)
                text += QChar(0x2588); // full block
            else if (top)
                text += QChar(0x2580); // upper half
            else if (bottom)
                text += QChar(0x2584); // lower half
            else
                text += QLatin1Char(' ');
        }
        if (forceColours)
            text += QStringLiteral("\x1b[0m");
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace TerminalQr
