#include "support/avahisandbox.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

constexpr int readyTimeoutMs = 20000;
const QStringList toolFolders = {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin"),
                                 QStringLiteral("/bin")};

QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name, toolFolders);
}

// A system bus that lets anyone do anything, plus Avahi's own policy as Debian installs it.
QByteArray busConfiguration(const QString &socketPath)
{
    return QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
  <include ignore_missing="yes">/usr/share/dbus-1/system.d/avahi-dbus.conf</include>
</busconfig>
)")
        .arg(socketPath)
        .toUtf8();
}

QByteArray avahiConfiguration(bool ipv4)
{
    return QStringLiteral("[server]\n"
                          "host-name=tessary-test\n"
                          "domain-name=local\n"
                          "use-ipv4=%1\n"
                          "use-ipv6=yes\n"
                          "allow-interfaces=v0\n"
                          "enable-dbus=yes\n"
                          "ratelimit-interval-usec=1000000\n"
                          "ratelimit-burst=1000\n"
                          "[wide-area]\n"
                          "enable-wide-area=no\n"
                          "[publish]\n"
                          "publish-hinfo=no\n"
                          "publish-workstation=no\n")
        .arg(ipv4 ? QStringLiteral("yes") : QStringLiteral("no"))
        .toUtf8();
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace

AvahiSandbox::AvahiSandbox(Addresses addresses)
    : m_addresses(addresses)
{
}

AvahiSandbox::~AvahiSandbox()
{
    stop();
}

QString AvahiSandbox::skipReason()
{
    static const QString reason = [] {
        if (::geteuid() != 0)
            return QStringLiteral("needs root for network and mount namespaces");
        for (const char *name : {"ip", "unshare", "dbus-daemon", "avahi-daemon", "avahi-publish", "sh"}) {
            if (tool(QString::fromLatin1(name)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(name));
        }
        QProcess probe;
        probe.start(tool(QStringLiteral("unshare")), {QStringLiteral("--net"), QStringLiteral("--mount"),
                                                     tool(QStringLiteral("sh")), QStringLiteral("-c"),
                                                     QStringLiteral("mount -t tmpfs tmpfs /run")});
        if (!probe.waitForFinished(readyTimeoutMs) || probe.exitStatus() != QProcess::NormalExit
            || probe.exitCode() != 0) {
            probe.kill();
            probe.waitForFinished();
            return QStringLiteral("no network or mount namespaces here: ")
                   + QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
        }
        return QString();
    }();
    return reason;
}

bool AvahiSandbox::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(tool(program), arguments);
    if (!process.waitForFinished(readyTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        m_error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
                  + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

bool AvahiSandbox::ip(const QStringList &arguments)
{
    return run(QStringLiteral("ip"), QStringList{QStringLiteral("-n"), m_namespace} + arguments);
}

bool AvahiSandbox::start()
{
    static int count = 0;
    m_dir = std::make_unique<QTemporaryDir>();
    m_namespace = QStringLiteral("tessary-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count);
    const QString socketPath = m_dir->filePath(QStringLiteral("bus"));
    if (!writeFile(m_dir->filePath(QStringLiteral("bus.conf")), busConfiguration(socketPath))
        || !writeFile(m_dir->filePath(QStringLiteral("avahi.conf")),
                      avahiConfiguration(m_addresses == Addresses::ipv4AndIpv6))) {
        m_error = QStringLiteral("cannot write the configuration in %1").arg(m_dir->path());
        return false;
    }

    // Two ends of a veth pair: the kernel here has no dummy links, and a veth end has a peer,
    // so it comes up with a carrier and multicast.
    auto inNamespace = [this](const QStringList &arguments) { return ip(arguments); };
    if (!run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("add"), m_namespace}))
        return false;
    const bool networkReady =
        inNamespace({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")})
        && inNamespace({QStringLiteral("link"), QStringLiteral("add"), QStringLiteral("v0"), QStringLiteral("type"),
                        QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), QStringLiteral("v1")})
        && inNamespace({QStringLiteral("addr"), QStringLiteral("add"), ipv4Address() + QStringLiteral("/24"),
                        QStringLiteral("dev"), QStringLiteral("v0")})
        && inNamespace({QStringLiteral("addr"), QStringLiteral("add"), QStringLiteral("10.77.0.2/24"),
                        QStringLiteral("dev"), QStringLiteral("v1")})
        && inNamespace({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("v0"), QStringLiteral("up"),
                        QStringLiteral("multicast"), QStringLiteral("on")})
        && inNamespace({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("v1"), QStringLiteral("up"),
                        QStringLiteral("multicast"), QStringLiteral("on")});
    if (!networkReady)
        return false;

    m_bus = new QProcess;
    m_bus->setProcessChannelMode(QProcess::SeparateChannels);
    m_bus->start(tool(QStringLiteral("dbus-daemon")),
                 {QStringLiteral("--config-file=") + m_dir->filePath(QStringLiteral("bus.conf")),
                  QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!m_bus->waitForStarted(readyTimeoutMs)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_bus->errorString();
        return false;
    }
    m_processIds.append(m_bus->processId());
    // It prints its address once it listens.
    (void)QTest::qWaitFor([&] { return m_bus->canReadLine() || m_bus->state() != QProcess::Running; }, readyTimeoutMs);
    m_busAddress = QString::fromUtf8(m_bus->readLine()).trimmed();
    if (m_busAddress.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon gave no address: ")
                  + QString::fromLocal8Bit(m_bus->readAllStandardError()).trimmed();
        return false;
    }
    return startDaemon();
}

bool AvahiSandbox::startDaemon()
{
    if (m_daemon)
        return true;
    m_daemon = new QProcess;
    m_daemon->setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_busAddress);
    m_daemon->setProcessEnvironment(environment);
    // Each step execs the next, so the process started is avahi-daemon itself, and a signal to it
    // reaches the daemon.
    const QString daemon = tool(QStringLiteral("avahi-daemon")) + QStringLiteral(" -f '")
                           + m_dir->filePath(QStringLiteral("avahi.conf"))
                           + QStringLiteral("' --no-drop-root --no-chroot --no-rlimits");
    m_daemon->start(tool(QStringLiteral("ip")),
                    {QStringLiteral("netns"), QStringLiteral("exec"), m_namespace, tool(QStringLiteral("unshare")),
                     QStringLiteral("--mount"), tool(QStringLiteral("sh")), QStringLiteral("-c"),
                     QStringLiteral("mount -t tmpfs tmpfs /run && exec ") + daemon});
    if (!m_daemon->waitForStarted(readyTimeoutMs)) {
        m_error = QStringLiteral("avahi-daemon did not start: ") + m_daemon->errorString();
        return false;
    }
    m_processIds.append(m_daemon->processId());
    (void)QTest::qWaitFor([&] { return daemonRunning() || m_daemon->state() != QProcess::Running; }, readyTimeoutMs);
    if (!daemonRunning()) {
        m_error = QStringLiteral("avahi-daemon did not come up: ") + QString::fromLocal8Bit(m_daemon->readAll());
        return false;
    }
    return true;
}

bool AvahiSandbox::daemonRunning() const
{
    const QString name = QStringLiteral("avahi-sandbox-") + m_namespace;
    bool running = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(m_busAddress, name);
        QDBusMessage getState = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Avahi"), QStringLiteral("/"), QStringLiteral("org.freedesktop.Avahi.Server"),
            QStringLiteral("GetState"));
        getState.setAutoStartService(false);
        const QDBusMessage reply = bus.call(getState, QDBus::Block, 2000);
        // AVAHI_SERVER_RUNNING: the host name is established, so services can be published.
        running = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toInt() == 2;
    }
    QDBusConnection::disconnectFromBus(name);
    return running;
}

void AvahiSandbox::end(QProcess *process)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(readyTimeoutMs)) {
            process->kill();
            process->waitForFinished();
        }
    }
    delete process;
}

void AvahiSandbox::stopDaemon()
{
    for (QProcess *publisher : std::as_const(m_publishers))
        end(publisher);
    for (QProcess *&publisher : m_publishers)
        publisher = nullptr;
    end(m_daemon);
    m_daemon = nullptr;
}

int AvahiSandbox::publish(const QString &name, const QString &type, quint16 port)
{
    auto *publisher = new QProcess;
    publisher->setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_busAddress);
    publisher->setProcessEnvironment(environment);
    publisher->start(tool(QStringLiteral("avahi-publish")),
                     {QStringLiteral("-s"), name, type, QString::number(port), QStringLiteral("v=1")});
    m_publishers.append(publisher);
    const int handle = int(m_publishers.size()) - 1;
    if (!publisher->waitForStarted(readyTimeoutMs)) {
        m_error = QStringLiteral("avahi-publish did not start: ") + publisher->errorString();
        return -1;
    }
    m_processIds.append(publisher->processId());
    QByteArray said;
    (void)QTest::qWaitFor(
        [&] {
            said += publisher->readAll();
            return said.contains("Established under name") || publisher->state() != QProcess::Running;
        },
        readyTimeoutMs);
    if (!said.contains("Established under name")) {
        m_error = QStringLiteral("avahi-publish failed: ") + QString::fromLocal8Bit(said + publisher->readAll());
        return -1;
    }
    return handle;
}

void AvahiSandbox::unpublish(int handle)
{
    if (handle < 0 || handle >= m_publishers.size())
        return;
    end(m_publishers[handle]);
    m_publishers[handle] = nullptr;
}

void AvahiSandbox::stop()
{
    stopDaemon();
    qDeleteAll(m_publishers);
    m_publishers.clear();
    end(m_bus);
    m_bus = nullptr;
    if (!m_namespace.isEmpty() && namespaceExists(m_namespace))
        run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("delete"), m_namespace});
    m_dir.reset();
}

bool AvahiSandbox::namespaceExists(const QString &name)
{
    return QFile::exists(QStringLiteral("/run/netns/") + name);
}
