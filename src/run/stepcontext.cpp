#include "run/stepcontext.h"

StepContext::StepContext(RunInputs inputs, RunEnvironment environment)
    : m_inputs(std::move(inputs))
    , m_environment(std::move(environment))
{
    facts.adbSerial = m_inputs.screen.adbSerial;
}

StepContext::~StepContext() = default;

QCoro::Task<CommandResult> StepContext::adb(AdbCommand command)
{
    if (!m_children)
        co_return CommandResult{CommandResult::Ending::cut, -1, {}, 0, {}};
    // The context outlives every command it runs: the step awaiting it holds it.
    AdbChannel::LogSink log = [this](const QString &text) { Q_EMIT logged(text); };
    // Named locals: GCC 12 mishandles temporaries inside a co_await expression.
    QCoro::Task<CommandResult> running =
        m_environment.adb.run(std::move(command), m_children.get(), &m_cancellation, std::move(log));
    co_return co_await running;
}

void StepContext::cut()
{
    m_children.reset();
    m_cancellation.cancel();
}
