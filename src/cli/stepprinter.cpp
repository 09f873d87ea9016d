#include "cli/stepprinter.h"

#include "base/terminaltext.h"
#include "cli/standardoutput.h"
#include "run/provisioningrun.h"

#include <QCoreApplication>

namespace {

// Each with its context spelled out, which lupdate reads: a tr() outside a class has none.
QString stateWord(StepState state)
{
    switch (state) {
    case StepState::pending: return QCoreApplication::translate("CommandLine", "pending");
    case StepState::running: return QCoreApplication::translate("CommandLine", "running");
    case StepState::done: return QCoreApplication::translate("CommandLine", "done");
    case StepState::warning: return QCoreApplication::translate("CommandLine", "warning");
    case StepState::failed: return QCoreApplication::translate("CommandLine", "failed");
    }
    return {};
}

// Wide enough for the longest state word and a space.
qsizetype stateColumnWidth()
{
    qsizetype width = 0;
    for (StepState state : {StepState::pending, StepState::running, StepState::done, StepState::warning, StepState::failed})
        width = qMax(width, stateWord(state).size());
    return width + 1;
}

} // namespace

using CommandLine::out;

StepPrinter::StepPrinter(ProvisioningRun *run, QString prefix)
    : m_run(run)
    , m_prefix(std::move(prefix))
{
    connect(run, &ProvisioningRun::stepsChanged, this, [this] {
        if (!m_pending) {
            m_pending = true;
            QMetaObject::invokeMethod(this, &StepPrinter::flush, Qt::QueuedConnection);
        }
    });
}

void StepPrinter::flush()
{
    m_pending = false;
    const QList<Step> &steps = m_run->steps();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step &step = steps[i];
        if (i < m_shown.size() && m_shown[i] == step)
            continue;
        if (step.state != StepState::pending) {
            out() << m_prefix << stateWord(step.state).leftJustified(stateColumnWidth()) << step.title;
            if (!step.detail.isEmpty())
                out() << ": " << TerminalText::field(step.detail);
            out() << '\n';
        }
    }
    out() << Qt::flush;
    m_shown = steps;
}

void StepPrinter::printResult()
{
    flush();
    out() << (m_prefix.isEmpty() ? QStringLiteral("\n") : m_prefix)
          << TerminalText::field(m_run->resultMessage().value_or(QString())) << '\n'
          << Qt::flush;
}
