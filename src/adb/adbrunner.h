#pragma once

#include "adb/cancellation.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>

class QProcess;

#include <chrono>
#include <optional>

// Outcome of one adb run. Commands never fail by throwing: a launch failure or a
// time-out comes back in here, so callers read how it ended, the exit code and the output.
struct CommandResult
{
    enum class Ending {
        finished,     // the child exited by itself: exitCode is its status
        couldNotStart,
        timedOut,     // ended by the runner after its time limit
        cut,          // its owner went away while it ran
        cancelled,
    };

    Ending ending = Ending::finished;
    qint32 exitCode = 0;
    // Standard output and standard error as one cleaned text, with the runner's notes
    // ("(timed out after N s)", "(cancelled)") after it: what the transcript shows.
    QString output;
    // The limit that ran out, for an ending of timedOut.
    double timeLimitSeconds = 0;
    // The system's reason, for an ending of couldNotStart ("Permission denied"). The output
    // holds it in English for the transcript; notStartedText() says it to the operator.
    QString startError;

    static CommandResult exited(qint32 code, QString output) { return {Ending::finished, code, std::move(output), 0, {}}; }
    static CommandResult notStarted(QString why) { return {Ending::couldNotStart, -1, std::move(why), 0, {}}; }

    bool finished() const { return ending == Ending::finished; }
    bool succeeded() const { return ending == Ending::finished && exitCode == 0; }
    // Why the child could not start, in the operator's language: "Could not start adb: …".
    QString notStartedText() const;

    friend bool operator==(const CommandResult &, const CommandResult &) = default;
};

// How one run treats its child beyond the arguments and the time limit.
struct RunOptions
{
    // SIGTERM to SIGKILL, after a time-out or a cancellation.
    std::chrono::milliseconds killGrace{3000};
    // Written to stdin, which is then closed; when empty, stdin is the null device.
    QByteArray input;
    // Raised: SIGTERM at once, SIGKILL after killGrace; the run ends as cancelled.
    QPointer<Cancellation> cancellation;
    // The object the child works for: when it is destroyed, the child is killed at once and
    // the run ends as cut, so nothing stays suspended on its behalf.
    QPointer<QObject> owner;
    // Bytes of output kept; the rest is read and counted, never held.
    qint64 outputLimit = 1 << 20;
};

namespace Adb {

// The path of the first executable file among `candidates`, or nothing.
std::optional<QString> locate(const QStringList &candidates);
// locate(candidatePaths()).
std::optional<QString> locate();

// Where adb is looked for, in order: the application's bundled platform-tools, then
// sdkCandidatePaths(), the SDK's default home folder, then fixed system folders. PATH is
// deliberately not consulted: a stray old adb there is the usual cause of "no Wi-Fi
// pairing" trouble.
QStringList candidatePaths();
// Only the SDKs named by $ANDROID_HOME and $ANDROID_SDK_ROOT, in that order: the places a
// caller that must not pick up the machine's own adb (a test) looks in.
QStringList sdkCandidatePaths();

// Runs `path` with `arguments` (no shell, no quoting), stdout+stderr on one channel. After
// `timeoutSeconds` the process gets SIGTERM, and SIGKILL if it is still alive killGrace
// later, so no run can hang for ever. The result's output is the kept part of what the
// child wrote, cleaned, then "[output cut: N more bytes]" on a line of its own when the
// limit was reached, then the time-out or cancellation note.
QCoro::Task<CommandResult> run(QString path, QStringList arguments, double timeoutSeconds,
                               RunOptions options);
QCoro::Task<CommandResult> run(QString path, QStringList arguments, double timeoutSeconds,
                               std::chrono::milliseconds killGrace = std::chrono::seconds(3));

// What every adb child gets, whoever starts it: the environment the adb server must see.
void prepareEnvironment(QProcess &process);

// UTF-8 with U+FFFD for bad bytes, every CR dropped, white space trimmed at both ends.
QString cleanOutput(const QByteArray &bytes);

} // namespace Adb
