#include "adb/devicetracker.h"

#include "adb/adbcommands.h"
#include "adb/adbrunner.h"
#include "adb/childreaper.h"

#include <QLoggingCategory>
#include <QProcess>

#include <algorithm>

Q_LOGGING_CATEGORY(lcTracker, "tessary.adb.track", QtWarningMsg)

namespace {

constexpr qsizetype errorsKept = 4096;

// Builds without the command say so in one of these words; any other ending is worth a retry.
bool sayUnknown(const QByteArray &text)
{
    return text.contains("unknown command") || text.contains("unknown host service");
}

} // namespace

DeviceTracker::DeviceTracker(QString adbPath, Delays delays, QObject *parent)
    : QObject(parent)
    , m_adbPath(std::move(adbPath))
    , m_delays(delays)
    , m_delay(delays.first)
{
    m_restart.setSingleShot(true);
    connect(&m_restart, &QTimer::timeout, this, &DeviceTracker::launch);
}

DeviceTracker::~DeviceTracker()
{
    m_restart.stop();
    ChildReaper::release(m_process);
}

void DeviceTracker::start()
{
    if (!m_process && !m_restart.isActive() && !m_unsupported)
        launch();
}

void DeviceTracker::launch()
{
    ChildReaper::release(m_process);
    m_process = new QProcess(this);
    m_process->setProgram(m_adbPath);
    m_process->setArguments(AdbCommands::trackDevices().arguments);
    Adb::prepareEnvironment(*m_process);
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_stream = {};
    m_errors.clear();
    m_childSawList = false;
    m_childBroken = false;
    m_childEnded = false;
    connect(m_process, &QProcess::readyReadStandardOutput, this, &DeviceTracker::readLists);
    connect(m_process, &QProcess::readyReadStandardError, this, [this] {
        m_errors += m_process->readAllStandardError();
        if (m_errors.size() > errorsKept)
            m_errors = m_errors.right(errorsKept);
    });
    // errorOccurred covers a child that never started; finished, one that ran. Either ends it.
    connect(m_process, &QProcess::finished, this, &DeviceTracker::childEnded);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            childEnded();
    });
    ++m_starts;
    m_process->start(QIODevice::ReadOnly);
}

void DeviceTracker::readLists()
{
    const QByteArray bytes = m_process->readAllStandardOutput();
    if (bytes.isEmpty())
        return;
    const std::optional<QList<QByteArray>> lists = m_stream.feed(bytes);
    if (!lists) {
        // Kept with the errors: an adb without the command may say so here as well.
        m_errors += bytes.left(errorsKept);
        if (!m_childBroken) {
            m_childBroken = true;
            qCWarning(lcTracker) << "adb track-devices wrote something other than device lists; starting it again";
            m_process->kill();
        }
        return;
    }
    for (const QByteArray &list : *lists) {
        m_childSawList = true;
        if (m_sawList && list == m_lastList)
            continue;
        m_sawList = true;
        m_lastList = list;
        Q_EMIT devicesChanged();
    }
}

void DeviceTracker::childEnded()
{
    // A child that failed to start may report both ways.
    if (!m_process || m_childEnded)
        return;
    m_childEnded = true;
    readLists();
    m_errors += m_process->readAllStandardError();
    if (!m_childSawList && sayUnknown(m_errors)) {
        qCDebug(lcTracker) << "this adb has no track-devices:" << m_errors;
        m_unsupported = true;
        return;
    }
    if (m_childSawList)
        m_delay = m_delays.first;
    qCDebug(lcTracker) << "adb track-devices ended; again in" << m_delay.count() << "ms";
    m_restart.start(m_delay);
    m_delay = std::min(m_delay * 2, m_delays.longest);
}
