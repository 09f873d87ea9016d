#include "ui/runselection.h"

namespace {
const QList<Step> noSteps;
const QString noLog;
const std::optional<QString> noResult;
} // namespace

RunSelection::RunSelection(SetupModel *model, QObject *parent)
    : QObject(parent)
{
    connect(model, &SetupModel::runStarted, this, &RunSelection::selectRun);
}

RunSelection::~RunSelection()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
}

void RunSelection::selectRun(ProvisioningRun *run)
{
    if (m_selected == run)
        return;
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
    const std::optional<QString> label = m_selected ? std::optional(m_selected->heading()) : std::nullopt;
    if (m_activeScreenLabel == label)
        return;
    m_activeScreenLabel = label;
    Q_EMIT activeScreenLabelChanged();
}

const QList<Step> &RunSelection::steps() const { return m_selected ? m_selected->steps() : noSteps; }

const QString &RunSelection::log() const { return m_selected ? m_selected->log() : noLog; }

bool RunSelection::busy() const { return m_selected && !m_selected->isFinished(); }

const std::optional<QString> &RunSelection::resultMessage() const
{
    return m_selected ? m_selected->resultMessage() : noResult;
}

bool RunSelection::resultIsSuccess() const { return m_selected && m_selected->succeeded(); }

bool RunSelection::wasCancelled() const { return m_selected && m_selected->isFinished() && m_selected->wasCancelled(); }
