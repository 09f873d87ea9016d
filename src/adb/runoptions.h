#pragma once

#include "async/cancellation.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <chrono>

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
