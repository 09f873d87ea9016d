#pragma once

#include <QString>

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
    // The system's reason, for a child that could not be launched ("Permission denied"). The
    // output holds it in English for the transcript; shownOutput() says it to the operator.
    QString startError;

    static CommandResult exited(qint32 code, QString output) { return {Ending::finished, code, std::move(output), 0, {}}; }
    static CommandResult notStarted(QString why) { return {Ending::couldNotStart, -1, std::move(why), 0, {}}; }
    // The child could not be launched, for the system's `reason`.
    static CommandResult launchFailed(QString reason)
    {
        return {Ending::couldNotStart, -1, QStringLiteral("Could not start adb: ") + reason, 0, std::move(reason)};
    }

    bool finished() const { return ending == Ending::finished; }
    bool succeeded() const { return ending == Ending::finished && exitCode == 0; }
    // The output as the operator reads it: for a child that could not be launched, "Could not
    // start adb: …" in the operator's language.
    QString shownOutput() const;

    friend bool operator==(const CommandResult &, const CommandResult &) = default;
};
