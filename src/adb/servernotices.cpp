#include "adb/servernotices.h"

#include <QRegularExpression>
#include <QStringList>

namespace AdbText {

namespace {

// The texts of adb's client (adb_client.cpp, adb.cpp launch_server), current and older.
// A server socket address is one word (tcp:5037, tcp:localhost:5038, localfilesystem:/x).
const QRegularExpression &noticeLine()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?:"
                       "\\* daemon not running; starting now at \\S+"
                       "|\\* daemon not running\\. starting it now (?:at|on port) \\S+ \\*"
                       "|\\* daemon started successfully(?: \\*)?"
                       "|\\* daemon still not running"
                       "|\\* failed to start daemon(?: \\*)?"
                       "|\\* cannot start server on remote host"
                       "|adb server version \\(-?\\d+\\) doesn't match this client \\(\\d+\\); killing\\.\\.\\."
                       "|adb server is out of date\\.  killing\\.\\.\\."
                       "|(?:\\* )?ADB server didn't ACK(?: \\*)?"
                       "|Full server startup log: .+"
                       "|Server had pid: \\d+"
                       "|could not read ok from ADB Server(?:, errno = \\d+|: .+)?"
                       "|cannot bind 'tcp:\\d+': .+"
                       // Printed bare by kill-server, after "error: " or "adb: " elsewhere, and
                       // after "failed to check server version: " by the listings.
                       "|(?:(?:error|adb|adb\\.exe): )?(?:failed to check server version: )?"
                       "cannot connect to daemon(?: at \\S+: .+)?"
                       ")$"));
    return pattern;
}

// After "ADB server didn't ACK" adb copies the failed server's log from this header on,
// then says "* failed to start daemon".
const QRegularExpression &serverLogHeader()
{
    static const QRegularExpression pattern(QStringLiteral("^--- adb starting \\(pid \\d+\\) ---$"));
    return pattern;
}

const QRegularExpression &failedToStart()
{
    static const QRegularExpression pattern(QStringLiteral("^\\* failed to start daemon(?: \\*)?$"));
    return pattern;
}

// Windows adb ends its lines with CR LF.
QString withoutCarriageReturn(const QString &line)
{
    return line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
}

} // namespace

QString withoutServerNotices(const QString &output)
{
    const QStringList lines = output.split(QLatin1Char('\n'));
    QStringList kept;
    kept.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = withoutCarriageReturn(lines[i]);
        if (noticeLine().match(line).hasMatch())
            continue;
        if (serverLogHeader().match(line).hasMatch()) {
            // The log copy goes only when adb's own closing line follows it; otherwise the
            // header was not adb's and nothing is dropped.
            qsizetype end = i + 1;
            while (end < lines.size() && !failedToStart().match(withoutCarriageReturn(lines[end])).hasMatch())
                ++end;
            if (end < lines.size()) {
                i = end;
                continue;
            }
        }
        kept << lines[i];
    }
    return kept.join(QLatin1Char('\n'));
}

} // namespace AdbText
