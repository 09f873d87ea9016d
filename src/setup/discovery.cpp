#include "setup/setupmodel.h"

#include "setup/discovery.h"

#include <QCoro/QCoroTimer>
#include <QHash>

#include <algorithm>

namespace {

// The "unknown command mdns" of Debian's adb 29 and the "unknown host service" of distro
// builds without mDNS: such an adb can neither list nor pair screens over Wi-Fi.
bool mdnsUnsupported(const QString &output)
{
    return output.contains(QLatin1String("unknown command"))
           || output.contains(QLatin1String("unknown host service"));
}

Screen networkScreen(const QString &host)
{
    return Screen{host, host, std::nullopt, std::nullopt, std::nullopt, false};
}

QString modelLabel(const QString &model, const QString &host)
{
    return model + QStringLiteral(" (") + host + QLatin1Char(')');
}

} // namespace

namespace Discovery {

// Folds one pass's two listings into screens, sorted by label in code-point order.
QList<Screen> merge(const QList<MdnsService> &services, const QList<ConnectedDevice> &devices)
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
            byKey.insert(serial, Screen{serial, label, std::nullopt, std::nullopt, serial, true});
        } else {
            // adb names auto-connected devices after their mDNS service instance.
            const auto match = std::find_if(services.cbegin(), services.cend(), [&](const MdnsService &s) {
                return serial.startsWith(s.instance);
            });
            if (match == services.cend())
                continue;
            Screen screen = screenFor(match->host);
            screen.adbSerial = serial;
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

} // namespace Discovery

void SetupModel::startDiscovery()
{
    if (m_discoveryStarted)
        return;
    m_discoveryStarted = true;
    discoveryLoop();
}

QCoro::Task<> SetupModel::discoveryLoop()
{
    // Holds the model weakly: a pass only runs while the model exists.
    QPointer<SetupModel> self(this);
    if (!m_adbPath)
        co_return;
    const AdbCommand startServer = AdbCommands::startServer();
    co_await Adb::run(*m_adbPath, startServer.arguments, startServer.timeoutSeconds, m_timings.killGrace);
    while (self) {
        co_await self->refresh();
        if (!self)
            co_return;
        co_await QCoro::sleepFor(self->m_timings.passDelay);
    }
}

QCoro::Task<> SetupModel::refresh()
{
    QPointer<SetupModel> self(this);
    if (!m_adbPath)
        co_return;
    const QString adbPath = *m_adbPath;
    const std::chrono::milliseconds grace = m_timings.killGrace;
    // Run directly, not through the logging wrapper: discovery never writes to the log.
    const AdbCommand mdns = AdbCommands::mdnsServices();
    const CommandResult services = co_await Adb::run(adbPath, mdns.arguments, mdns.timeoutSeconds, grace);
    const AdbCommand list = AdbCommands::devices();
    const CommandResult devices = co_await Adb::run(adbPath, list.arguments, list.timeoutSeconds, grace);
    if (!self)
        co_return;

    const QList<MdnsService> parsedServices = MdnsService::parse(services.output);
    setAdbWarning(mdnsUnsupported(services.output) ? oldAdbWarning : QString());
    setScreens(Discovery::merge(parsedServices, ConnectedDevice::parse(devices.output)));
    Q_EMIT mdnsServicesListed(parsedServices);
}
