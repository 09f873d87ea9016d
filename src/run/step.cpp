#include "run/step.h"

QString stepStateName(StepState state)
{
    switch (state) {
    case StepState::pending: return QStringLiteral("pending");
    case StepState::running: return QStringLiteral("running");
    case StepState::done: return QStringLiteral("done");
    case StepState::warning: return QStringLiteral("warning");
    case StepState::failed: return QStringLiteral("failed");
    }
    return {};
}

