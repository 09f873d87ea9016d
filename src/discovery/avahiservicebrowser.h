#pragma once

#include "async/cancellation.h"
#include "discovery/servicebrowser.h"

#include <QCoro/QCoroTask>

#include <QDBusConnection>
#include <QHash>
#include <QMap>
#include <QSet>

#include <chrono>
#include <functional>
#include <optional>

class QDBusMessage;
class QDBusServiceWatcher;

// Finds adb's services through avahi-daemon's D-Bus API. The three browsers stay open for the
// browser's life: Avahi says "all for now" before a screen that announces itself late is heard.
// Every call is asynchronous, and answers that no longer fit (the daemon restarted, the instance
// went) are dropped.
class AvahiServiceBrowser : public ServiceBrowser
{
    Q_OBJECT

public:
    explicit AvahiServiceBrowser(const QDBusConnection &bus, QObject *parent = nullptr);
    // On the system bus, once its daemon has answered within `limit`: until then, and for ever
    // when it does not, screens are found through adb alone.
    static AvahiServiceBrowser *onSystemBus(std::chrono::milliseconds limit, QObject *parent = nullptr);
    ~AvahiServiceBrowser() override;

    void start() override;
    QList<MdnsService> services() const override;
    Availability availability() const override;

private Q_SLOTS:
    // QtDBus hands the whole message over, so answers of an unexpected shape are checked here
    // rather than silently never delivered.
    void itemNew(const QDBusMessage &message);
    void itemRemove(const QDBusMessage &message);
    void allForNow(const QDBusMessage &message);
    void browserFailure(const QDBusMessage &message);
    void daemonRegistered();
    void daemonUnregistered();

private:
    QCoro::Task<> reachSystemBus();
    void browseOnBus();

    // One place an instance was heard: Avahi reports it per interface and per IP protocol.
    struct Sighting
    {
        int interface = -1;
        int protocol = -1;
        bool operator==(const Sighting &) const = default;
    };
    struct Instance
    {
        QList<Sighting> sightings;
        std::optional<MdnsService> service; // set once resolved
        bool ipv6 = false;
        std::optional<Sighting> resolvedOn;
        std::optional<Sighting> resolvingOn;
        quint64 attempt = 0; // answers to an older attempt are stale
    };
    using Key = std::pair<int, QString>; // index into the adb types, instance name

    void browse();
    void prepareBrowser(int typeIndex);
    void createLegacyBrowser(int typeIndex);
    void browserCreated(int typeIndex, const QDBusMessage &reply, bool started);
    void browserFailed(int typeIndex, const QString &reason);
    void resolveIfNeeded(const Key &key);
    void resolve(const Key &key, Sighting on, quint64 attempt, int addressProtocol);
    void resolved(const Key &key, Sighting on, quint64 attempt, int addressProtocol, const QDBusMessage &reply);
    void settle(const Key &key, quint64 attempt, Sighting on, const QString &host, qint64 port, bool ipv6);
    void forget(bool daemonGone);
    void updateAvailability();
    void setAvailability(Availability availability);
    void freeBrowser(const QString &path);
    // Sends call and runs onAnswer with the reply (or the error) later, unless this epoch ended.
    void call(const QDBusMessage &call, int timeoutMs, std::function<void(const QDBusMessage &)> onAnswer);
    std::optional<Key> keyOf(const QDBusMessage &message, Sighting *sighting) const;

    QDBusConnection m_bus;
    // Set while the system bus has yet to be reached: how long its daemon may take to answer.
    std::optional<std::chrono::milliseconds> m_systemBusLimit;
    // Raised when the browser goes: ends a probe of the system bus.
    Cancellation m_stop;
    QDBusServiceWatcher *m_watcher = nullptr;
    bool m_started = false;
    // Bumped whenever the daemon's state is thrown away: a reply from an earlier epoch is stale.
    quint64 m_epoch = 0;
    QHash<QString, int> m_browsers; // object path -> index into the adb types
    QSet<int> m_running;
    bool m_failed = false;
    QMap<Key, Instance> m_instances;
    Availability m_availability = Availability::unknown;
};
