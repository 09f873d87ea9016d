#include "setup/discovery.h"

#include "setup/messages.h"

#include <QCoro/QCoroSignal>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The "unknown command mdns" of Debian's adb 29 and the "unknown host service" of distro
// builds without mDNS: such an adb can neither list nor pair screens over Wi-Fi.
bool mdnsUnsupported(const QString &output)
{
    return output.contains(QLatin1String("unknown command"))
           || output.contains(QLatin1String("unknown host service"));
}

// A listing that adb itself could not make: its status or its own "error:" line says so.
std::optional<QString> listingFailure(const CommandResult &result)
{
    if (result.succeeded() && !result.output.startsWith(QLatin1String("error:")))
        return std::nullopt;
    const QString first = result.output.section(QLatin1Char('\n'), 0, 0).trimmed();
    return first.isEmpty() ? QStringLiteral("adb exited with status %1").arg(result.exitCode) : first;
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
        Screen screen = screenFor(service.host);
        const QString address = service.host + QLatin1Char(':') + QString::number(service.port);
        if (service.kind == MdnsService::Kind::pairing)
            screen.pairingAddress = address;
        else
            screen.connectAddress = address;
        if (!screen.serialNumber)
            screen.serialNumber = serialInMdnsName(service.instance);
        byKey.insert(service.host, screen);
    }

    for (const ConnectedDevice &device : devices) {
        const QString &serial = device.serial;
        if (serial.contains(QLatin1Char(':')) && AdbText::startsWithNumeric(serial)) {
            // Connected by address: host:port.
            const QString host = serial.first(serial.lastIndexOf(QLatin1Char(':')));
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
            Screen screen = screenFor(match->host);
            screen.adbSerial = serial;
            if (const std::optional<QString> inside = serialInMdnsName(serial))
                screen.serialNumber = inside;
            if (device.model)
                screen.label = modelLabel(*device.model, match->host);
            byKey.insert(match->host, screen);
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

void Discovery::setChannel(AdbChannel channel)
{
    m_channel = std::move(channel);
    // A loop that found no adb has ended; one that is running picks the new adb up.
    if (m_started && !m_looping)
        loop();
}

void Discovery::start()
{
    if (m_started)
        return;
    m_started = true;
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
    while (self && !m_stop.isCancelled()) {
        co_await refresh();
        if (!self || m_stop.isCancelled())
            break;
        co_await qCoro(&m_stop, &Cancellation::cancelled, m_passDelay);
    }
    if (self)
        m_looping = false;
}

QCoro::Task<> Discovery::refresh()
{
    if (m_passRunning) {
        // A pass is under way: its result is as fresh as a new one would be.
        co_await qCoro(this, &Discovery::passFinished);
        co_return;
    }
    QPointer<Discovery> self(this);
    m_passRunning = true;
    co_await pass();
    if (!self)
        co_return;
    m_passRunning = false;
    Q_EMIT passFinished();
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
    const AdbCommand mdns = AdbCommands::mdnsServices();
    const CommandResult services = co_await channel.run(mdns, this, &m_stop);
    if (!self)
        co_return;
    const AdbCommand list = AdbCommands::devices();
    const CommandResult devices = co_await channel.run(list, this, &m_stop);
    if (!self || m_stop.isCancelled())
        co_return;

    const bool oldAdb = mdnsUnsupported(services.output);
    m_listingError = listingFailure(devices);
    if (!m_listingError && !oldAdb)
        m_listingError = listingFailure(services);
    const QList<MdnsService> parsedServices = MdnsService::parse(services.output);
    setAdbWarning(oldAdb ? Messages::oldAdb() : QString());
    setScreens(merge(parsedServices, ConnectedDevice::parse(devices.output)));
    Q_EMIT mdnsServicesListed(parsedServices);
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
