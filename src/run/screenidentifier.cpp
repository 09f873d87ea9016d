#include "run/screenidentifier.h"

#include "discovery/identify.h"
#include "run/provisioningrun.h"
#include "run/runqueue.h"

#include <QPointer>

ScreenIdentifier::ScreenIdentifier(RunQueue *runs, Channel channel, QObject *parent)
    : QObject(parent)
    , m_runs(runs)
    , m_channel(std::move(channel))
{
}

bool ScreenIdentifier::identify(const Screen &screen, const QString &label)
{
    const AdbChannel adb = m_channel();
    if (!screen.adbSerial || !adb.adbPath() || m_identifying.contains(screen.id))
        return false;
    const QString id = screen.id;
    m_identifying.insert(id);
    Q_EMIT identifyingChanged(id);
    // The screen's transcript is its newest run's, as the window shows it; a run that goes
    // meanwhile leaves the rest to the screen's own. The adb children belong to the
    // identifier, so the log never outlives it.
    QPointer<ProvisioningRun> run = m_runs->latestRun(id);
    AdbChannel::LogSink log = [this, run, id](const QString &text) {
        if (run)
            run->appendToLog(text);
        else
            appendToScreenLog(id, text);
    };
    QCoro::connect(Identify::run(adb, *screen.adbSerial, label, this, std::move(log)), this,
                   [this, id](Identify::Outcome) {
                       m_identifying.remove(id);
                       Q_EMIT identifyingChanged(id);
                   });
    return true;
}

void ScreenIdentifier::appendToScreenLog(const QString &screenId, const QString &text)
{
    QString &screenLog = m_screenLogs[screenId];
    screenLog += text;
    if (!text.endsWith(QLatin1Char('\n')))
        screenLog += QLatin1Char('\n');
    Q_EMIT screenLogChanged(screenId);
}
