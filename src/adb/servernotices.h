#pragma once

#include <QString>

namespace AdbText {

// `output` without the lines adb prints about its own server rather than about the screen:
// starting it ("* daemon not running; starting now at tcp:5037", "* daemon started
// successfully"), replacing one of another version ("adb server version (40) doesn't match
// this client (41); killing..."), failing to ("ADB server didn't ACK", the copy of the
// server's start-up log that follows it, "* failed to start daemon", "cannot connect to
// daemon ..."), also in the older wordings. Only whole lines of exactly those shapes go, so
// a screen's line that merely mentions a daemon stays; every other line is kept as it was.
QString withoutServerNotices(const QString &output);

} // namespace AdbText
