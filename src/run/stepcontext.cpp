#include "run/stepcontext.h"

#include "run/provisioningrun.h"

StepContext::StepContext(ProvisioningRun *run, RunInputs inputs, RunEnvironment environment,
                         Cancellation *cancellation)
    : m_run(run)
    , m_inputs(std::move(inputs))
    , m_environment(std::move(environment))
    , m_cancellation(cancellation)
{
}

QCoro::Task<CommandResult> StepContext::adb(AdbCommand command)
{
    if (!m_run)
        co_return CommandResult{CommandResult::Ending::cut, -1, {}, 0, {}};
    QPointer<ProvisioningRun> run = m_run;
    AdbChannel::LogSink log = [run](const QString &text) {
        if (run)
            run->appendLog(text);
    };
    // Named locals: GCC 12 mishandles temporaries inside a co_await expression.
    QCoro::Task<CommandResult> running = m_environment.adb.run(std::move(command), run, m_cancellation, std::move(log));
    co_return co_await running;
}

void StepContext::log(const QString &text)
{
    if (m_run)
        m_run->appendLog(text);
}

void StepContext::setHeading(const QString &heading)
{
    if (m_run)
        m_run->setHeading(heading);
}

void StepContext::setStep(int position, StepState state, const QString &detail)
{
    if (m_run)
        m_run->setStep(position, state, detail);
}
