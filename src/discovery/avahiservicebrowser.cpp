#include "discovery/avahiservicebrowser.h"

#include "discovery/systembusprobe.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QPointer>

#include <iterator>

// Quiet unless something is wrong: most desktops without Avahi are fine with adb alone.
Q_LOGGING_CATEGORY(lcMdns, "tessary.mdns", QtWarningMsg)

namespace {

const QString avahiService = QStringLiteral("org.freedesktop.Avahi");
const QString serverInterface = QStringLiteral("org.freedesktop.Avahi.Server");
const QString server2Interface = QStringLiteral("org.freedesktop.Avahi.Server2");
const QString browserInterface = QStringLiteral("org.freedesktop.Avahi.ServiceBrowser");
const QString localDomain = QStringLiteral("local");

// Avahi's AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AVAHI_PROTO_INET and AVAHI_PROTO_INET6.
constexpr int anyInterface = -1;
constexpr int anyProtocol = -1;
constexpr int inet = 0;
constexpr int inet6 = 1;

// Creating a browser answers at once from a running daemon (one that takes longer is not
// waited for: screens are then found through adb); a resolve waits for the screen,
// and Avahi gives up on its own after about 5 seconds.
constexpr int browserCallTimeoutMs = 2000;
constexpr int resolveCallTimeoutMs = 15000;

struct AdbType
{
    const char *name;
    MdnsService::Kind kind;
};
constexpr AdbType adbTypes[] = {
    {"_adb-tls-pairing._tcp", MdnsService::Kind::pairing},
    {"_adb-tls-connect._tcp", MdnsService::Kind::connect},
    {"_adb._tcp", MdnsService::Kind::legacy},
};
constexpr int adbTypeCount = int(std::size(adbTypes));

QString typeName(int index)
{
    return QString::fromLatin1(adbTypes[index].name);
}

bool daemonAbsent(const QDBusError &error)
{
    return error.type() == QDBusError::ServiceUnknown
           || error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

} // namespace

AvahiServiceBrowser::AvahiServiceBrowser(const QDBusConnection &bus, QObject *parent)
    : ServiceBrowser(parent)
    , m_bus(bus)
{
}

AvahiServiceBrowser *AvahiServiceBrowser::onSystemBus(std::chrono::milliseconds limit, QObject *parent)
{
    // Not connected yet: QDBusConnection::systemBus() would block on a daemon that never answers.
    auto *browser = new AvahiServiceBrowser(QDBusConnection(QStringLiteral("tessary-no-bus-yet")), parent);
    browser->m_systemBusLimit = limit;
    return browser;
}

AvahiServiceBrowser::~AvahiServiceBrowser()
{
    m_stop.cancel();
    // The shared system bus connection outlives this object, and with it Avahi's browsers.
    for (auto it = m_browsers.cbegin(); it != m_browsers.cend(); ++it)
        freeBrowser(it.key());
}

void AvahiServiceBrowser::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_systemBusLimit)
        reachSystemBus();
    else
        browseOnBus();
}

QCoro::Task<> AvahiServiceBrowser::reachSystemBus()
{
    QPointer<AvahiServiceBrowser> self(this);
    const QString address = SystemBusProbe::systemBusAddress();
    QCoro::Task<SystemBusProbe::Answer> probing = SystemBusProbe::probe(address, *m_systemBusLimit, &m_stop);
    const SystemBusProbe::Answer answer = co_await probing;
    if (!self || m_stop.isCancelled())
        co_return;
    m_systemBusLimit.reset();
    if (answer == SystemBusProbe::Answer::silent) {
        qCWarning(lcMdns) << "The system bus at" << address << "did not answer; screens are found through adb only.";
        setFault(tr("The desktop's network browser (the system bus, for Avahi) did not answer, so screens on the "
                    "network are found through adb only."));
        setAvailability(Availability::unavailable);
        co_return;
    }
    m_bus = QDBusConnection::systemBus();
    browseOnBus();
}

void AvahiServiceBrowser::browseOnBus()
{
    if (!m_bus.isConnected()) {
        qCDebug(lcMdns) << "No system D-Bus, so no Avahi: screens are found through adb only."
                       << m_bus.lastError().message();
        setAvailability(Availability::unavailable);
        return;
    }
    m_watcher = new QDBusServiceWatcher(avahiService, m_bus,
                                        QDBusServiceWatcher::WatchForRegistration
                                            | QDBusServiceWatcher::WatchForUnregistration,
                                        this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &AvahiServiceBrowser::daemonRegistered);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &AvahiServiceBrowser::daemonUnregistered);

    // One subscription for every browser, whatever its path: the path is only known once the
    // browser exists, and its first items may follow at once. Items of paths that are not ours
    // are ignored.
    const QString path;
    m_bus.connect(avahiService, path, browserInterface, QStringLiteral("ItemNew"), this,
                  SLOT(itemNew(QDBusMessage)));
    m_bus.connect(avahiService, path, browserInterface, QStringLiteral("ItemRemove"), this,
                  SLOT(itemRemove(QDBusMessage)));
    m_bus.connect(avahiService, path, browserInterface, QStringLiteral("AllForNow"), this,
                  SLOT(allForNow(QDBusMessage)));
    m_bus.connect(avahiService, path, browserInterface, QStringLiteral("Failure"), this,
                  SLOT(browserFailure(QDBusMessage)));
    browse();
}

QList<MdnsService> AvahiServiceBrowser::services() const
{
    QList<MdnsService> found;
    for (const Instance &instance : m_instances) {
        if (instance.service)
            found.append(*instance.service);
    }
    return found;
}

ServiceBrowser::Availability AvahiServiceBrowser::availability() const
{
    return m_availability;
}

void AvahiServiceBrowser::browse()
{
    for (int index = 0; index < adbTypeCount; ++index)
        prepareBrowser(index);
}

void AvahiServiceBrowser::prepareBrowser(int typeIndex)
{
    // Prepare, then Start once subscribed (Avahi 0.8): ServiceBrowserNew starts at once, and
    // what it finds in the cache can come before a client has subscribed.
    QDBusMessage prepare = QDBusMessage::createMethodCall(avahiService, QStringLiteral("/"), server2Interface,
                                                          QStringLiteral("ServiceBrowserPrepare"));
    prepare << anyInterface << anyProtocol << typeName(typeIndex) << localDomain << 0u;
    call(prepare, browserCallTimeoutMs, [this, typeIndex](const QDBusMessage &reply) {
        if (reply.type() == QDBusMessage::ErrorMessage) {
            const QDBusError error(reply);
            if (error.type() == QDBusError::UnknownMethod || error.type() == QDBusError::UnknownInterface)
                createLegacyBrowser(typeIndex);
            else if (daemonAbsent(error))
                daemonUnregistered();
            else
                browserFailed(typeIndex, error.message());
            return;
        }
        browserCreated(typeIndex, reply, false);
    });
}

void AvahiServiceBrowser::createLegacyBrowser(int typeIndex)
{
    QDBusMessage create = QDBusMessage::createMethodCall(avahiService, QStringLiteral("/"), serverInterface,
                                                         QStringLiteral("ServiceBrowserNew"));
    create << anyInterface << anyProtocol << typeName(typeIndex) << localDomain << 0u;
    call(create, browserCallTimeoutMs, [this, typeIndex](const QDBusMessage &reply) {
        if (reply.type() == QDBusMessage::ErrorMessage)
            browserFailed(typeIndex, QDBusError(reply).message());
        else
            browserCreated(typeIndex, reply, true);
    });
}

void AvahiServiceBrowser::browserCreated(int typeIndex, const QDBusMessage &reply, bool started)
{
    const QList<QVariant> arguments = reply.arguments();
    if (reply.signature() != QLatin1String("o") || arguments.size() != 1) {
        browserFailed(typeIndex, QStringLiteral("unexpected answer of signature \"%1\"").arg(reply.signature()));
        return;
    }
    const QString path = arguments.constFirst().value<QDBusObjectPath>().path();
    m_browsers.insert(path, typeIndex);
    if (started) {
        m_running.insert(typeIndex);
        updateAvailability();
        return;
    }
    const QDBusMessage startCall = QDBusMessage::createMethodCall(avahiService, path, browserInterface,
                                                                  QStringLiteral("Start"));
    call(startCall, browserCallTimeoutMs, [this, typeIndex](const QDBusMessage &startReply) {
        if (startReply.type() == QDBusMessage::ErrorMessage) {
            browserFailed(typeIndex, QDBusError(startReply).message());
            return;
        }
        m_running.insert(typeIndex);
        updateAvailability();
    });
}

void AvahiServiceBrowser::browserFailed(int typeIndex, const QString &reason)
{
    const bool first = !m_failed;
    m_failed = true;
    if (first && m_availability != Availability::unavailable)
        qCWarning(lcMdns) << "Avahi cannot browse" << typeName(typeIndex) << "services:" << reason
                          << "- screens are found through adb only.";
    else
        qCDebug(lcMdns) << "Avahi cannot browse" << typeName(typeIndex) << "services:" << reason;

    // What was found of that type is no longer watched, so it may be stale.
    bool dropped = false;
    for (auto it = m_instances.begin(); it != m_instances.end();) {
        if (it.key().first == typeIndex) {
            dropped = dropped || it->service.has_value();
            it = m_instances.erase(it);
        } else {
            ++it;
        }
    }
    m_running.remove(typeIndex);
    for (auto it = m_browsers.begin(); it != m_browsers.end();) {
        if (it.value() == typeIndex) {
            freeBrowser(it.key());
            it = m_browsers.erase(it);
        } else {
            ++it;
        }
    }
    updateAvailability();
    if (dropped)
        Q_EMIT servicesChanged();
}

std::optional<AvahiServiceBrowser::Key> AvahiServiceBrowser::keyOf(const QDBusMessage &message,
                                                                   Sighting *sighting) const
{
    // ItemNew and ItemRemove: interface, protocol, name, type, domain, flags.
    const auto browser = m_browsers.constFind(message.path());
    if (browser == m_browsers.cend() || message.signature() != QLatin1String("iisssu"))
        return std::nullopt;
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 6)
        return std::nullopt;
    const QString name = arguments.at(2).toString();
    if (name.isEmpty())
        return std::nullopt;
    *sighting = Sighting{arguments.at(0).toInt(), arguments.at(1).toInt()};
    return Key{*browser, name};
}

void AvahiServiceBrowser::itemNew(const QDBusMessage &message)
{
    Sighting sighting;
    const std::optional<Key> key = keyOf(message, &sighting);
    if (!key)
        return;
    Instance &instance = m_instances[*key];
    if (!instance.sightings.contains(sighting))
        instance.sightings.append(sighting);
    resolveIfNeeded(*key);
}

void AvahiServiceBrowser::itemRemove(const QDBusMessage &message)
{
    Sighting sighting;
    const std::optional<Key> key = keyOf(message, &sighting);
    if (!key)
        return;
    const auto it = m_instances.find(*key);
    if (it == m_instances.end())
        return;
    it->sightings.removeAll(sighting);
    if (it->sightings.isEmpty()) {
        const bool wasListed = it->service.has_value();
        m_instances.erase(it);
        if (wasListed)
            Q_EMIT servicesChanged();
        return;
    }
    if (it->resolvingOn == sighting) {
        it->resolvingOn.reset();
        ++it->attempt;
    }
    resolveIfNeeded(*key);
}

void AvahiServiceBrowser::allForNow(const QDBusMessage &message)
{
    // Not an end: a screen that announces itself later still arrives as ItemNew.
    if (m_browsers.contains(message.path()))
        qCDebug(lcMdns) << "Avahi listed what it knows of" << typeName(m_browsers.value(message.path()));
}

void AvahiServiceBrowser::browserFailure(const QDBusMessage &message)
{
    const auto browser = m_browsers.constFind(message.path());
    if (browser == m_browsers.cend())
        return;
    const QList<QVariant> arguments = message.arguments();
    const QString reason = arguments.isEmpty() ? QStringLiteral("unknown failure") : arguments.constFirst().toString();
    browserFailed(*browser, reason);
}

void AvahiServiceBrowser::resolveIfNeeded(const Key &key)
{
    Instance &instance = m_instances[key];
    if (instance.sightings.isEmpty())
        return;
    // IPv4 first: it is what `adb mdns services` lists and what adb connects to most surely.
    Sighting best = instance.sightings.constFirst();
    for (const Sighting &sighting : std::as_const(instance.sightings)) {
        if (sighting.protocol == inet) {
            best = sighting;
            break;
        }
    }
    const bool sourceHeard = instance.resolvedOn && instance.sightings.contains(*instance.resolvedOn);
    if (instance.service && sourceHeard && (!instance.ipv6 || best.protocol != inet))
        return;
    if (instance.resolvingOn == best)
        return;
    instance.resolvingOn = best;
    resolve(key, best, ++instance.attempt, inet);
}

void AvahiServiceBrowser::resolve(const Key &key, Sighting on, quint64 attempt, int addressProtocol)
{
    QDBusMessage request = QDBusMessage::createMethodCall(avahiService, QStringLiteral("/"), serverInterface,
                                                          QStringLiteral("ResolveService"));
    request << on.interface << on.protocol << key.second << typeName(key.first) << localDomain << addressProtocol
            << 0u;
    call(request, resolveCallTimeoutMs, [this, key, on, attempt, addressProtocol](const QDBusMessage &reply) {
        resolved(key, on, attempt, addressProtocol, reply);
    });
}

void AvahiServiceBrowser::resolved(const Key &key, Sighting on, quint64 attempt, int addressProtocol,
                                   const QDBusMessage &reply)
{
    const auto it = m_instances.find(key);
    if (it == m_instances.end() || it->attempt != attempt)
        return;

    // interface, protocol, name, type, domain, host, aprotocol, address, port, txt, flags
    const QList<QVariant> arguments = reply.arguments();
    const bool wellFormed = reply.type() == QDBusMessage::ReplyMessage
                            && reply.signature() == QLatin1String("iissssisqaayu") && arguments.size() == 11;
    const QHostAddress address(wellFormed ? arguments.at(7).toString() : QString());
    const qint64 port = wellFormed ? arguments.at(8).value<quint16>() : 0;
    if (address.isNull() || port == 0) {
        if (addressProtocol == inet) {
            // No IPv4 address within Avahi's time: an IPv6-only screen.
            resolve(key, on, attempt, inet6);
            return;
        }
        it->resolvingOn.reset();
        qCDebug(lcMdns) << "Avahi could not resolve" << key.second << ":"
                        << (reply.type() == QDBusMessage::ErrorMessage ? reply.errorMessage()
                                                                        : QStringLiteral("malformed answer"));
        return;
    }

    const bool ipv6 = address.protocol() == QAbstractSocket::IPv6Protocol;
    // A link-local IPv6 address needs its interface to be reachable; the index is Avahi's, so
    // Avahi names it.
    if (ipv6 && address.isLinkLocal() && address.scopeId().isEmpty()) {
        QDBusMessage nameCall = QDBusMessage::createMethodCall(avahiService, QStringLiteral("/"), serverInterface,
                                                               QStringLiteral("GetNetworkInterfaceNameByIndex"));
        nameCall << arguments.at(0).toInt();
        const QString bare = address.toString();
        call(nameCall, browserCallTimeoutMs, [this, key, attempt, on, bare, port](const QDBusMessage &nameReply) {
            const QList<QVariant> nameArguments = nameReply.arguments();
            QString host = bare;
            if (nameReply.signature() == QLatin1String("s") && !nameArguments.constFirst().toString().isEmpty())
                host += QLatin1Char('%') + nameArguments.constFirst().toString();
            settle(key, attempt, on, host, port, true);
        });
        return;
    }
    settle(key, attempt, on, address.toString(), port, ipv6);
}

void AvahiServiceBrowser::settle(const Key &key, quint64 attempt, Sighting on, const QString &host, qint64 port,
                                 bool ipv6)
{
    const auto it = m_instances.find(key);
    if (it == m_instances.end() || it->attempt != attempt)
        return;
    it->resolvingOn.reset();
    it->resolvedOn = on;
    it->ipv6 = ipv6;
    if (it->service && it->service->host == host && it->service->port == port)
        return;
    MdnsService service;
    service.instance = key.second;
    service.kind = adbTypes[key.first].kind;
    service.host = host;
    service.port = port;
    it->service = service;
    Q_EMIT servicesChanged();
}

void AvahiServiceBrowser::forget(bool daemonGone)
{
    ++m_epoch;
    if (!daemonGone) {
        for (auto it = m_browsers.cbegin(); it != m_browsers.cend(); ++it)
            freeBrowser(it.key());
    }
    m_browsers.clear();
    m_running.clear();
    m_failed = false;
    const bool hadServices = !services().isEmpty();
    m_instances.clear();
    if (hadServices)
        Q_EMIT servicesChanged();
}

void AvahiServiceBrowser::daemonRegistered()
{
    qCDebug(lcMdns) << "avahi-daemon appeared on the system bus; browsing for screens.";
    forget(false);
    browse();
}

void AvahiServiceBrowser::daemonUnregistered()
{
    if (m_availability != Availability::unavailable)
        qCDebug(lcMdns) << "avahi-daemon is not on the system bus: screens are found through adb only.";
    forget(true);
    setAvailability(Availability::unavailable);
}

void AvahiServiceBrowser::updateAvailability()
{
    if (m_failed)
        setAvailability(Availability::unavailable);
    else if (m_running.size() == adbTypeCount)
        setAvailability(Availability::available);
}

void AvahiServiceBrowser::setAvailability(Availability availability)
{
    if (m_availability == availability)
        return;
    m_availability = availability;
    Q_EMIT availabilityChanged();
}

void AvahiServiceBrowser::freeBrowser(const QString &path)
{
    if (!m_bus.isConnected())
        return;
    m_bus.send(QDBusMessage::createMethodCall(avahiService, path, browserInterface, QStringLiteral("Free")));
}

void AvahiServiceBrowser::call(const QDBusMessage &message, int timeoutMs,
                               std::function<void(const QDBusMessage &)> onAnswer)
{
    QDBusMessage request = message;
    // A daemon that is not running is not started for us: the answer comes at once.
    request.setAutoStartService(false);
    const quint64 epoch = m_epoch;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(request, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, epoch, onAnswer = std::move(onAnswer)] {
                watcher->deleteLater();
                const QDBusMessage reply = watcher->reply();
                if (epoch == m_epoch) {
                    onAnswer(reply);
                } else if (reply.type() == QDBusMessage::ReplyMessage && reply.signature() == QLatin1String("o")) {
                    // A browser made for an epoch that ended is nobody's.
                    freeBrowser(reply.arguments().constFirst().value<QDBusObjectPath>().path());
                }
            });
}
