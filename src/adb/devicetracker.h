#pragma once

#include "adb/listingparsers.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class QProcess;

// One `adb track-devices` child kept open: adb's server writes its device list again each
// time it changes, so a screen plugged in or unplugged is known at once rather than at the
// next poll. When the child ends it is started again after a wait that doubles from
// `Delays::first` up to `Delays::longest` (back to the first once a child has worked), and
// never again for an adb that does not know the command. Writes to no transcript.
class DeviceTracker : public QObject
{
    Q_OBJECT
public:
    struct Delays
    {
        std::chrono::milliseconds first{1000};
        std::chrono::milliseconds longest{30000};
    };

    DeviceTracker(QString adbPath, Delays delays, QObject *parent = nullptr);
    // Kills and reaps the child: nothing outlives the tracker.
    ~DeviceTracker() override;

    void start();
    // adb said it has no such command: no child is started any more.
    bool unsupported() const { return m_unsupported; }
    // Children started so far, the first one included.
    int starts() const { return m_starts; }
    // The wait before the next start, should the running child end now.
    std::chrono::milliseconds nextDelay() const { return m_delay; }

Q_SIGNALS:
    // The server's device list differs from the last one this tracker saw.
    void devicesChanged();

private:
    void launch();
    void readLists();
    void childEnded();

    QString m_adbPath;
    Delays m_delays;
    std::chrono::milliseconds m_delay;
    QProcess *m_process = nullptr;
    QTimer m_restart;
    TrackedDeviceLists m_stream;
    QByteArray m_lastList;
    bool m_sawList = false;
    bool m_childSawList = false;
    bool m_childBroken = false;
    bool m_childEnded = false;
    // The child's standard error, for telling an adb without the command; kept short.
    QByteArray m_errors;
    bool m_unsupported = false;
    int m_starts = 0;
};
