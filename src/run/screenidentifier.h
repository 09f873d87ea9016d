#pragma once

#include "adb/adbchannel.h"
#include "discovery/screen.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>

class RunQueue;

// Identify for the window: a connected screen shows itself, one at a time per screen. What it
// ran goes to the screen's newest run's transcript, or to the screen's own transcript when it
// has had no run, which is kept here for the session.
class ScreenIdentifier : public QObject
{
    Q_OBJECT
public:
    // The adb to use, as it is when Identify starts.
    using Channel = std::function<AdbChannel()>;

    // `runs` outlives the identifier.
    ScreenIdentifier(RunQueue *runs, Channel channel, QObject *parent = nullptr);

    // Refused (false) for a screen adb has not connected, without an adb, or while the screen
    // is being identified already. `label` is the name the screen is shown under.
    bool identify(const Screen &screen, const QString &label);
    bool isIdentifying(const QString &screenId) const { return m_identifying.contains(screenId); }
    // A screen's own transcript: what ran on it outside any run.
    QString screenLog(const QString &screenId) const { return m_screenLogs.value(screenId); }

Q_SIGNALS:
    void screenLogChanged(const QString &screenId);
    // Identify started or ended on the screen.
    void identifyingChanged(const QString &screenId);

private:
    void appendToScreenLog(const QString &screenId, const QString &text);

    RunQueue *m_runs;
    Channel m_channel;
    QSet<QString> m_identifying;
    QHash<QString, QString> m_screenLogs;
};
