#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QProcess;

// A private avahi-daemon for tests: its own system-type dbus-daemon, and the daemon in a network
// namespace of its own (two veth ends, mDNS on v0 only) with a tmpfs over /run for its fixed PID
// file and socket. Nothing reaches the machine's network or its own Avahi; the test process
// stays where it is and talks to the private bus by its address. Needs root.
class AvahiSandbox
{
public:
    enum class Addresses { ipv4AndIpv6, ipv6Only };

    explicit AvahiSandbox(Addresses addresses = Addresses::ipv4AndIpv6);
    ~AvahiSandbox();
    AvahiSandbox(const AvahiSandbox &) = delete;
    AvahiSandbox &operator=(const AvahiSandbox &) = delete;

    // Why no sandbox can run on this machine (no root, a missing tool, no namespaces), or empty.
    static QString skipReason();

    // Namespace, bus and daemon; false with error() when one could not be set up.
    bool start();
    // Ends every process it started (waiting for each), deletes the namespace. Also on destruction.
    void stop();
    QString error() const { return m_error; }

    // The private bus, for QDBusConnection::connectToBus or DBUS_SYSTEM_BUS_ADDRESS.
    QString busAddress() const { return m_busAddress; }
    // The daemon's interface and the IPv4 address that services resolve to.
    static QString interfaceName() { return QStringLiteral("v0"); }
    static QString ipv4Address() { return QStringLiteral("10.77.0.1"); }
    QString namespaceName() const { return m_namespace; }

    // avahi-daemon alone, for tests of the daemon leaving and coming back; the bus stays.
    // Services published before the daemon stopped are gone for good.
    bool startDaemon();
    void stopDaemon();

    // Announces NAME of TYPE on PORT with TXT "v=1" (as Android does) through avahi-publish;
    // returns a handle once Avahi has established it, or -1 with error().
    int publish(const QString &name, const QString &type, quint16 port);
    void unpublish(int handle);

    // Runs `ip -n NAMESPACE ARGUMENTS`, to change the daemon's network under it; false with error().
    bool ip(const QStringList &arguments);

    // Every process it started, still running or not: stop() must leave none alive.
    QList<qint64> processIds() const { return m_processIds; }
    static bool namespaceExists(const QString &name);

private:
    bool run(const QString &program, const QStringList &arguments);
    bool daemonRunning() const;
    void end(QProcess *process);

    Addresses m_addresses;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_namespace;
    QString m_busAddress;
    QString m_error;
    QProcess *m_bus = nullptr;
    QProcess *m_daemon = nullptr;
    QList<QProcess *> m_publishers;
    QList<qint64> m_processIds;
};
