#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// Outcome of one adb run. Commands never fail by throwing: a launch failure or a
// time-out comes back in here, so callers only ever read status and output.
struct CommandResult
{
    // Exit status; -1 when adb could not start (or none is known); -2 after a time-out.
    qint32 status = 0;
    // Standard output and standard error as one cleaned text.
    QString output;

    static constexpr qint32 launchFailed = -1;
    static constexpr qint32 timedOut = -2;

    friend bool operator==(const CommandResult &, const CommandResult &) = default;
};

namespace Adb {

// The path of an executable adb, or nothing. Candidates in order: the application's
// bundled platform-tools, $ANDROID_HOME, $ANDROID_SDK_ROOT, the SDK's default home folder,
// then fixed system folders. PATH is deliberately not consulted: a stray old adb there is
// the usual cause of "no Wi-Fi pairing" trouble.
std::optional<QString> locate();

// The candidates locate() tests, in order; exposed for the README and for tests.
QStringList candidatePaths();

// Runs `path` with `arguments` (no shell, no quoting), stdin from the null device and
// stdout+stderr on one channel. After `timeoutSeconds` the process gets SIGTERM, and
// SIGKILL if it is still alive `killGrace` later, so no run can hang for ever.
QCoro::Task<CommandResult> run(QString path, QStringList arguments, double timeoutSeconds,
                               std::chrono::milliseconds killGrace = std::chrono::seconds(3));

// UTF-8 with U+FFFD for bad bytes, every CR dropped, white space trimmed at both ends.
QString cleanOutput(const QByteArray &bytes);

} // namespace Adb
