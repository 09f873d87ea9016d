#pragma once

#include <QString>
#include <QUuid>

#include <chrono>

enum class StepState { pending, running, done, warning, failed };

QString stepStateName(StepState state); // "pending", "running", ...

// One line of the progress list.
struct Step
{
    QUuid id;
    QString title;
    StepState state = StepState::pending;
    QString detail;
    // When the step last began running, on the monotonic clock (the window counts from it).
    std::chrono::steady_clock::time_point runningSince{};

    friend bool operator==(const Step &, const Step &) = default;
};
