#pragma once

#include "adb/adbcommands.h"
#include "adb/adbrunner.h"
#include "async/cancellation.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// The one way the workflow runs adb: the located adb, its time limits scaled, its children
// owned by whoever asked, and each command echoed into a transcript with its secrets masked.
// A plain value: runs and discovery each take a copy when they start.
class AdbChannel
{
public:
    using LogSink = std::function<void(const QString &text)>;

    AdbChannel() = default;
    AdbChannel(std::optional<QString> adbPath, std::chrono::milliseconds killGrace, double timeLimitScale = 1.0)
        : m_adbPath(std::move(adbPath))
        , m_killGrace(killGrace)
        , m_timeLimitScale(timeLimitScale)
    {
    }

    const std::optional<QString> &adbPath() const { return m_adbPath; }
    std::chrono::milliseconds killGrace() const { return m_killGrace; }

    // Runs `command` on behalf of `owner` (its child dies with it) until `cancellation` is
    // raised. With a `log`, the command's echo and its output go there; once `owner` has gone,
    // nothing more does, so a log that writes into the owner needs no guard of its own.
    QCoro::Task<CommandResult> run(AdbCommand command, QObject *owner, Cancellation *cancellation,
                                   LogSink log = {}) const;

    // "$ adb " and the arguments, secret input shown as asterisks only.
    static QString echoLine(const AdbCommand &command);

private:
    std::optional<QString> m_adbPath;
    std::chrono::milliseconds m_killGrace{3000};
    double m_timeLimitScale = 1.0;
};
