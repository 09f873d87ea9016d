#pragma once

#include "setup/provisioningrun.h"
#include "setup/setupmodel.h"

// Reaches a run's primitives from tests: a run made without starting it, its steps and log
// set by hand, and its logging adb wrapper. Production code has no such access.
class RunProbe
{
public:
    // A run of `model` that is never started, selected so the model shows it.
    static ProvisioningRun *idleRun(SetupModel &model, const Screen &screen)
    {
        ProvisioningRun::Inputs inputs;
        inputs.screen = screen;
        auto *run = new ProvisioningRun(&model, inputs);
        run->m_state = ProvisioningRun::State::running;
        model.selectRun(run);
        return run;
    }
    static void setStep(ProvisioningRun *run, int position, StepState state, const QString &detail = {})
    {
        run->setStep(position, state, detail);
    }
    static void fail(ProvisioningRun *run, int position, const QString &message) { run->fail(position, message); }
    static void appendLog(ProvisioningRun *run, const QString &text) { run->appendLog(text); }
    static QCoro::Task<CommandResult> adb(ProvisioningRun *run, AdbCommand command)
    {
        return run->adb(std::move(command));
    }
};
