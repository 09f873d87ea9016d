#include "base/terminaltext.h"

namespace TerminalText {

QString field(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control || c == QLatin1Char('\t')) {
            safe += c;
        } else if (c == QLatin1Char('\n')) {
            safe += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\r')) {
            safe += QStringLiteral("\\r");
        } else {
            safe += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        }
    }
    return safe;
}

} // namespace TerminalText
