#pragma once

#include "adb/adbabilities.h"
#include "adb/adbchannel.h"
#include "adb/devicetracker.h"
#include "adb/listingparsers.h"
#include "async/cancellation.h"
#include "discovery/screen.h"
#include "discovery/servicebrowser.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>

// The screens adb can see now: a pass lists adb's mDNS services and attached devices, adds
// what the desktop's DNS-SD service (Avahi) announces, and merges them; the loop runs a pass,
// then waits, and a change that adb's server reports (`adb track-devices`) or a service that
// appears or goes away brings the next pass forward. Never writes to a transcript.
class Discovery : public QObject
{
    Q_OBJECT
public:
    explicit Discovery(AdbChannel channel, std::chrono::milliseconds passDelay, QObject *parent = nullptr);
    ~Discovery() override;

    // The adb to list with from the next command on; a loop that ended for want of one starts.
    void setChannel(AdbChannel channel);
    const AdbChannel &channel() const { return m_channel; }
    // The desktop's DNS-SD browser (taken; nullptr for none). Started with the loop, or by
    // startBrowsing().
    void setServiceBrowser(ServiceBrowser *browser);
    ServiceBrowser *serviceBrowser() const { return m_browser; }
    void startBrowsing();
    // Resumes once the browser has answered and then gone `quiet` without a change (at most
    // `limit` in all): what a one-shot listing waits for so that it sees the network's screens.
    QCoro::Task<> settleBrowsing(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);
    // What the located adb can do, read at its first pass (and again for another adb).
    const std::optional<AdbAbilities> &abilities() const { return m_abilities; }
    // False once this adb showed it cannot pair; a screen's addresses typed by hand need no more.
    bool adbCanPair() const { return !(m_listingSaysOld || (m_abilities && !m_abilities->canPair)); }
    void setPassDelay(std::chrono::milliseconds delay) { m_passDelay = delay; }
    // For the tracker started from now on.
    void setTrackerDelays(DeviceTracker::Delays delays) { m_trackerDelays = delays; }
    // The loop's `adb track-devices` child, while the loop runs with an adb.
    DeviceTracker *deviceTracker() const { return m_tracker; }

    // Starts the loop (once): a pass, then passDelay, until the object goes; and the device
    // tracker beside it.
    void start();
    // One pass; asking for one while a pass runs joins that pass.
    QCoro::Task<> refresh();
    // `adb start-server`, which the first mDNS listing needs; its result is returned.
    QCoro::Task<CommandResult> startServer();
    // A fresh pass, then the screen with that id as it looks now. Takes a guarded pointer:
    // the discovery may go while the pass runs.
    static QCoro::Task<std::optional<Screen>> lookUp(QPointer<Discovery> discovery, QString screenId);

    const QList<Screen> &screens() const { return m_screens; }
    std::optional<Screen> screen(const QString &id) const;
    // Set when adb cannot do Wi-Fi (no pair, or no mDNS of its own while Avahi does not
    // answer either); cleared when that changes.
    const QString &adbWarning() const { return m_adbWarning; }
    // The last pass's own adb failure ("error: ..." or a non-zero status, or a time-out), if it
    // had one; the screens are then those of the last good read.
    const std::optional<QString> &listingError() const { return m_listingError; }
    // What the operator should know about finding screens: the desktop's browser did not
    // answer, or adb failed to list several passes in a row. Empty otherwise.
    const QString &notice() const { return m_notice; }
    static constexpr int failedPassesBeforeNotice = 3;

    // One pass's screens from the two listings, built from scratch and sorted by label.
    // USB devices never merge with network entries; network entries merge by host, and
    // devices named after an mDNS instance merge with that service's host.
    static QList<Screen> merge(const QList<MdnsService> &services, const QList<ConnectedDevice> &devices);
    // adb's own services, then the browser's that adb did not list (by instance and kind).
    static QList<MdnsService> combine(const QList<MdnsService> &fromAdb, const QList<MdnsService> &fromBrowser);
    // The warning for the operator: an adb that cannot pair, or one that cannot find screens
    // while the desktop's DNS-SD service does not answer either; empty when Wi-Fi works.
    static QString warningFor(bool listingSaysOld, const std::optional<AdbAbilities> &abilities,
                              ServiceBrowser::Availability browser);

Q_SIGNALS:
    void screensChanged();
    void adbWarningChanged();
    void noticeChanged();
    // Every pass's parsed mDNS services (the QR pairing watcher needs instance names).
    void mdnsServicesListed(const QList<MdnsService> &services);
    // The pass now running is over; those who joined it go on.
    void passFinished();

private:
    QCoro::Task<> loop();
    QCoro::Task<> pass();
    void setScreens(const QList<Screen> &screens);
    void setAdbWarning(const QString &warning);
    void updateWarning();
    void setListingError(const std::optional<QString> &error);
    void updateNotice();
    void startTracker();

    AdbChannel m_channel;
    std::chrono::milliseconds m_passDelay;
    QList<Screen> m_screens;
    QString m_adbWarning;
    std::optional<QString> m_listingError;
    int m_failedPasses = 0;
    QString m_notice;
    // The last good read of each of adb's listings.
    QList<ConnectedDevice> m_devices;
    QList<MdnsService> m_adbServices;
    bool m_started = false;
    bool m_looping = false;
    bool m_browsing = false;
    bool m_passRunning = false;
    bool m_listingSaysOld = false;
    // The device tracker reported a change while a pass ran.
    bool m_passAgain = false;
    ServiceBrowser *m_browser = nullptr;
    DeviceTracker *m_tracker = nullptr;
    DeviceTracker::Delays m_trackerDelays;
    std::optional<AdbAbilities> m_abilities;
    // Raised when the object goes: wakes the loop's wait and ends a listing in progress.
    Cancellation m_stop;
};
