#pragma once

#include "base/reason.h"
#include "run/step.h"

#include <QString>

// What a step made of adb's answer: its state, why, and the operator's message (the run's
// result when it failed), or the step's detail when it did not.
struct Verdict
{
    StepState state = StepState::done;
    QString message;
    Reason reason = Reason::none;

    bool failed() const { return state == StepState::failed; }
    static Verdict done(QString detail = {}) { return {StepState::done, std::move(detail), Reason::none}; }
    static Verdict warning(Reason reason, QString message) { return {StepState::warning, std::move(message), reason}; }
    static Verdict failure(Reason reason, QString message) { return {StepState::failed, std::move(message), reason}; }
};
