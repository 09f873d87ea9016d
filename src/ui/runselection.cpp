#include "ui/runselection.h"

#include "discovery/screennames.h"

namespace {
const QList<Step> noSteps;
const QString noLog;
} // namespace

RunSelection::RunSelection(SetupModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    connect(model->runQueue(), &RunQueue::runAdded, this, [this](ProvisioningRun *run) {
        if (m_followsNewRuns || run->screen().id == m_screenId)
            selectRun(run);
    });
    // Discovery may name a screen anew (its model once it is connected): the heading follows.
    connect(model->discovery(), &Discovery::screensChanged, this, &RunSelection::updateActiveScreenLabel);
    // A screen without a run shows its own transcript (Identify's commands).
    connect(model->identifier(), &ScreenIdentifier::screenLogChanged, this, [this](const QString &screenId) {
        if (!m_selected && screenId == m_screenId) {
            m_screenLog = m_model->identifier()->screenLog(screenId);
            Q_EMIT logChanged();
        }
    });
}

RunSelection::~RunSelection()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
}

void RunSelection::selectScreen(const QString &screenId)
{
    if (ProvisioningRun *run = m_model->runQueue()->latestRun(screenId)) {
        selectRun(run);
        return;
    }
    const bool changed = m_selected || m_screenId != screenId;
    selectRun(nullptr);
    m_screenId = screenId;
    m_screenLog = m_model->identifier()->screenLog(screenId);
    if (changed) {
        Q_EMIT selectedRunChanged();
        Q_EMIT logChanged();
    }
    updateActiveScreenLabel();
}

void RunSelection::selectRun(ProvisioningRun *run)
{
    if (m_selected == run && m_screenId == (run ? run->screen().id : QString()))
        return;
    m_screenId = run ? run->screen().id : QString();
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_selected = run;
    if (run) {
        m_connections << connect(run, &ProvisioningRun::stepsChanged, this, &RunSelection::stepsChanged)
                      << connect(run, &ProvisioningRun::logChanged, this, &RunSelection::logChanged)
                      << connect(run, &ProvisioningRun::resultChanged, this, [this] {
                             Q_EMIT resultMessageChanged();
                             Q_EMIT resultIsSuccessChanged();
                         })
                      << connect(run, &ProvisioningRun::stateChanged, this, &RunSelection::busyChanged)
                      << connect(run, &ProvisioningRun::headingChanged, this, &RunSelection::updateActiveScreenLabel)
                      // The facts behind the details arrive with the step that learned them.
                      << connect(run, &ProvisioningRun::stepsChanged, this, &RunSelection::updateActiveScreenLabel)
                      << connect(run, &QObject::destroyed, this, [this] { selectRun(nullptr); });
    }
    Q_EMIT selectedRunChanged();
    Q_EMIT busyChanged();
    Q_EMIT resultMessageChanged();
    Q_EMIT resultIsSuccessChanged();
    Q_EMIT logChanged();
    Q_EMIT stepsChanged();
    updateActiveScreenLabel();
}

void RunSelection::updateActiveScreenLabel()
{
    std::optional<Screen> screen = m_screenId.isEmpty() ? std::nullopt : m_model->discovery()->screen(m_screenId);
    // A screen no longer found keeps the name it was set up under.
    if (!screen && m_selected)
        screen = m_selected->screen();
    // Named as everywhere else: with its serial while another screen bears its label.
    const std::optional<QString> label =
        screen ? std::optional(ScreenNames::distinct(*screen, m_model->discovery()->screens())) : std::nullopt;
    std::optional<QString> details;
    if (m_selected && m_selected->facts().model && m_selected->facts().android)
        details = tr("%1 • Android %2").arg(*m_selected->facts().model, *m_selected->facts().android);
    if (m_activeScreenLabel == label && m_activeScreenDetails == details)
        return;
    m_activeScreenLabel = label;
    m_activeScreenDetails = details;
    Q_EMIT activeScreenLabelChanged();
}

const QList<Step> &RunSelection::steps() const { return m_selected ? m_selected->steps() : noSteps; }

const QString &RunSelection::log() const
{
    if (m_selected)
        return m_selected->log();
    return m_screenId.isEmpty() ? noLog : m_screenLog;
}

bool RunSelection::busy() const { return m_selected && !m_selected->isFinished(); }

std::optional<QString> RunSelection::resultMessage() const
{
    return m_selected ? m_selected->resultMessage() : std::nullopt;
}

std::optional<int> RunSelection::resultStep() const
{
    return m_selected ? m_selected->resultStep() : std::nullopt;
}

bool RunSelection::resultIsSuccess() const { return m_selected && m_selected->succeeded(); }

bool RunSelection::wasCancelled() const { return m_selected && m_selected->isFinished() && m_selected->wasCancelled(); }
