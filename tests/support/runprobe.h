#pragma once

#include "run/provisioningrun.h"
#include "setup/setupmodel.h"

// Reaches a run's primitives from tests: a run made without starting it, its steps and log
// set by hand, and its logging adb channel. Production code has no such access.
class RunProbe
{
    static constexpr const char *idleMark = "tessaryIdleTestRun";

public:
    // A run in `model`'s queue that never starts by itself: the newest run the model has.
    static ProvisioningRun *idleRun(SetupModel &model, const Screen &screen)
    {
        RunInputs inputs;
        inputs.screen = screen;
        RunEnvironment environment;
        environment.adb = AdbChannel(model.adbChoice()->path(), model.timings().killGrace, model.timings().timeLimitScale);
        auto *run = new ProvisioningRun(inputs, environment);
        run->m_state = ProvisioningRun::State::running;
        run->setProperty(idleMark, true);
        model.runQueue()->add(run);
        return run;
    }
    // Made by idleRun(): nothing but cancelNow() ends it.
    static bool isIdle(const ProvisioningRun *run) { return run->property(idleMark).toBool(); }
    static void setStep(ProvisioningRun *run, int position, StepState state, const QString &detail = {})
    {
        run->setStep(position, state, detail);
    }
    static void fail(ProvisioningRun *run, int position, const QString &message)
    {
        run->fail(position, Verdict{StepState::failed, message, Reason::none});
    }
    static void appendLog(ProvisioningRun *run, const QString &text) { run->appendLog(text); }
    static QCoro::Task<CommandResult> adb(ProvisioningRun *run, AdbCommand command)
    {
        QPointer<ProvisioningRun> guarded(run);
        AdbChannel::LogSink log = [guarded](const QString &text) {
            if (guarded)
                guarded->appendLog(text);
        };
        return run->m_context->environment().adb.run(std::move(command), run, run->m_context->cancellation(), std::move(log));
    }
};
