#include "discovery/discovery.h"

#include "async/signalwait.h"
#include "base/messages.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The "unknown command mdns" of Debian's adb 29: an adb older than pairing, which can neither
// list nor pair screens over Wi-Fi. (Builds that answer "unknown host service" only lack
// mDNS: they pair, and the desktop's browser finds the screens for them.)
bool mdnsUnsupported(const QString &output)
{
    return output.contains(QLatin1String("unknown command"));
}

// A listing that adb itself could not make: its status or its own "error:" line says so.
std::optional<QString> listingFailure(const CommandResult &result)
{
    if (result.succeeded() && !result.output.startsWith(QLatin1String("error:")))
        return std::nullopt;
    if (result.ending == CommandResult::Ending::timedOut)
        return QCoreApplication::translate("Discovery", "adb did not answer within %1 s").arg(qint64(result.timeLimitSeconds));
    const QString said = result.shownOutput();
    const QString first = said.section(QLatin1Char('\n'), 0, 0).trimmed();
    return first.isEmpty() ? QCoreApplication::translate("Discovery", "adb exited with status %1").arg(result.exitCode) : first;
}


// One key per host whoever names it: Avahi's IPv6 text and the one adb was given
// ("FD00:0::5" typed by hand) may differ in case and in the zeros left out.
QString hostKey(const QString &host)
{
    QHostAddress address;
    if (host.contains(QLatin1Char(':')) && address.setAddress(host)
        && address.protocol() == QAbstractSocket::IPv6Protocol)
        return address.toString();
    return host;
}

Screen networkScreen(const QString &host)
{
    return Screen{host, host, std::nullopt, std::nullopt, std::nullopt, false};
}

QString modelLabel(const QString &model, const QString &host)
{
    return model + QStringLiteral(" (") + host + QLatin1Char(')');
}

// An mDNS-named screen, "adb-<ro.serialno>-<suffix>", carries its serial number inside.
std::optional<QString> serialInMdnsName(const QString &name)
{
    static const QRegularExpression mdnsName(QStringLiteral("^adb-([^-]+)-"));
    if (const QRegularExpressionMatch match = mdnsName.match(name); match.hasMatch())
        return match.captured(1);
    return std::nullopt;
}

} // namespace

// Folds one pass's two listings into screens, sorted by label in code-point order.
QList<Screen> Discovery::merge(const QList<MdnsService> &services, const QList<ConnectedDevice> &devices)
{
    QHash<QString, Screen> byKey;
    auto screenFor = [&](const QString &host) {
        auto it = byKey.constFind(host);
        return it != byKey.constEnd() ? *it : networkScreen(host);
    };

    for (const MdnsService &service : services) {
        const QString key = hostKey(service.host);
        Screen screen = screenFor(key);
        // An IPv6 address (only the desktop's browser gives one) goes in brackets, as adb wants it.
        const QString host = service.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + service.host + QLatin1Char(']')
                                                                     : service.host;
        const QString address = host + QLatin1Char(':') + QString::number(service.port);
        if (service.kind == MdnsService::Kind::pairing)
            screen.pairingAddress = address;
        else
            screen.connectAddress = address;
        if (!screen.serialNumber)
            screen.serialNumber = serialInMdnsName(service.instance);
        byKey.insert(key, screen);
    }

    for (const ConnectedDevice &device : devices) {
        const QString &serial = device.serial;
        if (device.networkHost) {
            // Connected by address: host:port, an IPv6 host in brackets or not.
            const QString host = hostKey(*device.networkHost);
            Screen screen = screenFor(host);
            screen.adbSerial = serial;
            if (device.model)
                screen.label = modelLabel(*device.model, host);
            byKey.insert(host, screen);
        } else if (!serial.contains(QLatin1String("_adb-tls-connect"))) {
            const QString label = device.model.value_or(serial) + QStringLiteral(" (USB)");
            byKey.insert(serial, Screen{serial, label, std::nullopt, std::nullopt, serial, true, serial, device.usbPort});
        } else {
            // adb names auto-connected devices after their mDNS service instance.
            const auto match = std::find_if(services.cbegin(), services.cend(), [&](const MdnsService &s) {
                return serial.startsWith(s.instance);
            });
            if (match == services.cend())
                continue;
            const QString host = hostKey(match->host);
            Screen screen = screenFor(host);
            screen.adbSerial = serial;
            if (const std::optional<QString> inside = serialInMdnsName(serial))
                screen.serialNumber = inside;
            if (device.model)
                screen.label = modelLabel(*device.model, host);
            byKey.insert(host, screen);
        }
    }

    QList<Screen> screens = byKey.values();
    // Code points, not QString's UTF-16 code units: those put characters beyond U+FFFF
    // (surrogate pairs) before U+E000..U+FFFF. Equal labels fall back to the id so that the
    // hash's iteration order never makes an unchanged list look changed.
    std::sort(screens.begin(), screens.end(), [](const Screen &a, const Screen &b) {
        if (a.label == b.label)
            return a.id < b.id;
        return a.label.toUcs4() < b.label.toUcs4();
    });
    return screens;
}

Discovery::Discovery(AdbChannel channel, std::chrono::milliseconds passDelay, QObject *parent)
    : QObject(parent)
    , m_channel(std::move(channel))
    , m_passDelay(passDelay)
{
}

Discovery::~Discovery()
{
    // Wakes the loop's wait and ends a listing in progress; whoever joined the pass goes on
    // with the screens as they are. Listings still running are cut when the object is gone.
    m_stop.cancel();
    if (m_passRunning)
        Q_EMIT passFinished();
}

std::optional<Screen> Discovery::screen(const QString &id) const
{
    for (const Screen &screen : m_screens) {
        if (screen.id == id)
            return screen;
    }
    return std::nullopt;
}

QList<MdnsService> Discovery::combine(const QList<MdnsService> &fromAdb, const QList<MdnsService> &fromBrowser)
{
    QList<MdnsService> services = fromAdb;
    for (const MdnsService &found : fromBrowser) {
        const bool known = std::any_of(fromAdb.cbegin(), fromAdb.cend(), [&](const MdnsService &listed) {
            return listed.kind == found.kind && listed.instance == found.instance;
        });
        if (!known)
            services << found;
    }
    return services;
}

QString Discovery::warningFor(bool listingSaysOld, const std::optional<AdbAbilities> &abilities,
                              ServiceBrowser::Availability browser)
{
    if (listingSaysOld || (abilities && !abilities->canPair))
        return Messages::oldAdb();
    // Until the browser has answered, say nothing: it usually does within moments.
    if (abilities && !abilities->canDiscover && browser == ServiceBrowser::Availability::unavailable)
        return Messages::noAvahi;
    return {};
}

void Discovery::setServiceBrowser(ServiceBrowser *browser)
{
    m_browser = browser;
    if (!browser)
        return;
    browser->setParent(this);
    // A screen that opens or closes its pairing dialog shows at once, not after the wait.
    connect(browser, &ServiceBrowser::servicesChanged, this, [this] { QCoro::connect(refresh(), this, [] {}); });
    connect(browser, &ServiceBrowser::availabilityChanged, this, [this] {
        updateWarning();
        updateNotice();
    });
}

void Discovery::startBrowsing()
{
    if (m_browser && !m_browsing) {
        m_browsing = true;
        m_browser->start();
    }
}

QCoro::Task<> Discovery::settleBrowsing(std::chrono::milliseconds quiet, std::chrono::milliseconds limit)
{
    if (!m_browser)
        co_return;
    startBrowsing();
    QPointer<Discovery> self(this);
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return std::max<std::chrono::milliseconds>(limit - std::chrono::milliseconds(clock.elapsed()), {}); };
    while (self && m_browser && m_browser->availability() == ServiceBrowser::Availability::unknown && left().count() > 0) {
        SignalWait answered(m_browser, &ServiceBrowser::availabilityChanged, left());
        co_await answered;
    }
    while (self && m_browser && m_browser->availability() == ServiceBrowser::Availability::available && left().count() > 0) {
        SignalWait changed(m_browser, &ServiceBrowser::servicesChanged, std::min(quiet, left()));
        if (!co_await changed)
            break;
    }
}

void Discovery::updateWarning()
{
    setAdbWarning(warningFor(m_listingSaysOld, m_abilities,
                             m_browser ? m_browser->availability() : ServiceBrowser::Availability::unavailable));
}

void Discovery::setChannel(AdbChannel channel)
{
    const bool otherAdb = channel.adbPath() != m_channel.adbPath();
    m_channel = std::move(channel);
    if (!otherAdb)
        return;
    m_abilities.reset();
    delete m_tracker;
    m_tracker = nullptr;
    // A loop that found no adb has ended; one that is running picks the new adb up.
    if (m_started && !m_looping)
        loop();
    else if (m_looping)
        startTracker();
}

void Discovery::start()
{
    if (m_started)
        return;
    m_started = true;
    startBrowsing();
    loop();
}

QCoro::Task<CommandResult> Discovery::startServer()
{
    const AdbCommand command = AdbCommands::startServer();
    co_return co_await m_channel.run(command, this, &m_stop);
}

QCoro::Task<> Discovery::loop()
{
    if (!m_channel.adbPath())
        co_return;
    QPointer<Discovery> self(this);
    m_looping = true;
    co_await startServer();
    if (self && !m_stop.isCancelled())
        startTracker();
    while (self && !m_stop.isCancelled()) {
        co_await refresh();
        if (!self || m_stop.isCancelled())
            break;
        SignalWait pause(&m_stop, &Cancellation::cancelled, m_passDelay);
        co_await pause;
    }
    if (self)
        m_looping = false;
}

void Discovery::startTracker()
{
    if (m_tracker || !m_channel.adbPath())
        return;
    m_tracker = new DeviceTracker(*m_channel.adbPath(), m_trackerDelays, this);
    // A change reported while a pass runs may come after that pass read its listing: one more
    // pass follows it, however many changes came meanwhile.
    connect(m_tracker, &DeviceTracker::devicesChanged, this, [this] {
        if (m_passRunning)
            m_passAgain = true;
        else
            QCoro::connect(refresh(), this, [] {});
    });
    m_tracker->start();
}

QCoro::Task<> Discovery::refresh()
{
    if (m_passRunning) {
        // A pass is under way: its result is as fresh as a new one would be.
        SignalWait joined(this, &Discovery::passFinished);
        co_await joined;
        co_return;
    }
    QPointer<Discovery> self(this);
    m_passRunning = true;
    co_await pass();
    if (!self)
        co_return;
    m_passRunning = false;
    Q_EMIT passFinished();
    if (self && m_passAgain && !m_stop.isCancelled()) {
        m_passAgain = false;
        QCoro::connect(refresh(), this, [] {});
    }
}

QCoro::Task<std::optional<Screen>> Discovery::lookUp(QPointer<Discovery> discovery, QString screenId)
{
    if (!discovery)
        co_return std::nullopt;
    co_await discovery->refresh();
    if (!discovery)
        co_return std::nullopt;
    co_return discovery->screen(screenId);
}

QCoro::Task<> Discovery::pass()
{
    if (!m_channel.adbPath() || m_stop.isCancelled())
        co_return;
    QPointer<Discovery> self(this);
    const AdbChannel channel = m_channel;
    startBrowsing();
    if (!m_abilities) {
        const CommandResult version = co_await channel.run(AdbCommands::version(), this, &m_stop);
        if (!self)
            co_return;
        const CommandResult check = co_await channel.run(AdbCommands::mdnsCheck(), this, &m_stop);
        if (!self || m_stop.isCancelled())
            co_return;
        // Only whole answers tell what adb can do (mdns check's refusal is one); a time-out
        // or a failed start is asked again at the next pass.
        if (version.ending == CommandResult::Ending::finished && check.ending == CommandResult::Ending::finished)
            m_abilities = AdbAbilities::fromAnswers(version.output, check.output);
    }
    const AdbCommand mdns = AdbCommands::mdnsServices();
    const CommandResult services = co_await channel.run(mdns, this, &m_stop);
    if (!self)
        co_return;
    const AdbCommand list = AdbCommands::devices();
    const CommandResult devices = co_await channel.run(list, this, &m_stop);
    if (!self || m_stop.isCancelled())
        co_return;

    // A read that failed or ran out of time keeps what the last good one said: a passing hiccup
    // of adb's server must not make screens vanish (or runs that look them up fail).
    const std::optional<QString> devicesFailure = listingFailure(devices);
    if (!devicesFailure)
        m_devices = ConnectedDevice::parse(devices.output);
    const bool servicesAnswered = services.ending == CommandResult::Ending::finished;
    const bool oldAdb = servicesAnswered ? mdnsUnsupported(services.output) : m_listingSaysOld;
    // An adb without mDNS of its own may refuse the listing; the browser stands in for it.
    const bool servicesExpected = !oldAdb && (!m_abilities || m_abilities->canDiscover)
                                  && !services.output.contains(QLatin1String("unknown host service"));
    const std::optional<QString> servicesFailure = servicesExpected ? listingFailure(services) : std::nullopt;
    if (!servicesFailure)
        m_adbServices = servicesExpected ? MdnsService::parse(services.output) : QList<MdnsService>();
    setListingError(devicesFailure ? devicesFailure : servicesFailure);

    const QList<MdnsService> parsedServices =
        combine(m_adbServices, m_browser ? m_browser->services() : QList<MdnsService>());
    m_listingSaysOld = oldAdb;
    updateWarning();
    setScreens(merge(parsedServices, m_devices));
    Q_EMIT mdnsServicesListed(parsedServices);
}

void Discovery::setListingError(const std::optional<QString> &error)
{
    m_listingError = error;
    m_failedPasses = error ? m_failedPasses + 1 : 0;
    updateNotice();
}

void Discovery::updateNotice()
{
    QStringList lines;
    if (m_browser && !m_browser->fault().isEmpty())
        lines << m_browser->fault();
    // One failed read is usually adb's server starting or busy; three in a row is worth saying.
    if (m_listingError && m_failedPasses >= failedPassesBeforeNotice)
        lines << tr("adb could not list the screens: %1. The list shows what it last saw.").arg(*m_listingError);
    const QString notice = lines.join(QLatin1Char('\n'));
    if (notice == m_notice)
        return;
    m_notice = notice;
    Q_EMIT noticeChanged();
}

void Discovery::setScreens(const QList<Screen> &screens)
{
    if (m_screens == screens)
        return;
    m_screens = screens;
    Q_EMIT screensChanged();
}

void Discovery::setAdbWarning(const QString &warning)
{
    if (m_adbWarning == warning)
        return;
    m_adbWarning = warning;
    Q_EMIT adbWarningChanged();
}
