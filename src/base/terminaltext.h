#pragma once

#include <QString>

namespace TerminalText {

// One field of text from a screen or a server, made safe to print on a terminal: every
// control character but tab is shown escaped ("\n", "\r", "\x1b"), so no such text can
// move the cursor, clear the screen or forge a line of its own.
QString field(const QString &text);

} // namespace TerminalText
