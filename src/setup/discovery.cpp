#include "setup/setupmodel.h"

#include "setup/discovery.h"

#include <QCoro/QCoroFuture>
#include <QPromise>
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

// A listing that adb itself could not make: its status or its own "error:" line says so.
std::optional<QString> listingFailure(const CommandResult &result)
{
    if (result.status == 0 && !result.output.startsWith(QLatin1String("error:")))
        return std::nullopt;
    const QString first = result.output.section(QLatin1Char('\n'), 0, 0).trimmed();
    return first.isEmpty() ? QStringLiteral("adb exited with status %1").arg(result.status) : first;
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

RunOptions SetupModel::discoveryOptions()
{
    RunOptions options;
    options.killGrace = m_timings.killGrace;
    // The model's end stops a listing at once rather than waiting for adb.
    options.cancellation = &m_shutdown;
    return options;
}

QCoro::Task<CommandResult> SetupModel::startServer()
{
    const Alive alive(m_liveCoroutines);
    if (!m_adbPath)
        co_return CommandResult{CommandResult::launchFailed, Messages::adbNotFound};
    const AdbCommand command = AdbCommands::startServer();
    co_return co_await Adb::run(*m_adbPath, command.arguments, command.timeoutSeconds, discoveryOptions());
}

QCoro::Task<> SetupModel::discoveryLoop()
{
    // The model waits for this loop to end before it goes, so `this` stays valid throughout;
    // its end wakes the sleep.
    const Alive alive(m_liveCoroutines);
    if (!m_adbPath)
        co_return;
    co_await startServer();
    while (!m_shutdown.isCancelled()) {
        co_await refresh();
        co_await sleepUnlessCancelled(m_timings.passDelay, &m_shutdown);
    }
}

QCoro::Task<> SetupModel::refresh()
{
    const Alive alive(m_liveCoroutines);
    if (m_pass) {
        // A pass is under way: its result is as fresh as a new one would be.
        const QFuture<void> running = *m_pass;
        co_await running;
        co_return;
    }
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    m_pass = done->future();
    co_await discoveryPass();
    m_pass.reset();
    done->finish();
}

QCoro::Task<> SetupModel::discoveryPass()
{
    if (!m_adbPath)
        co_return;
    const QString adbPath = *m_adbPath;
    // Run directly, not through a run's transcript: discovery never writes to a log.
    const AdbCommand mdns = AdbCommands::mdnsServices();
    const CommandResult services = co_await Adb::run(adbPath, mdns.arguments, mdns.timeoutSeconds, discoveryOptions());
    const AdbCommand list = AdbCommands::devices();
    const CommandResult devices = co_await Adb::run(adbPath, list.arguments, list.timeoutSeconds, discoveryOptions());

    const bool oldAdb = mdnsUnsupported(services.output);
    m_listingError = listingFailure(devices);
    if (!m_listingError && !oldAdb)
        m_listingError = listingFailure(services);
    const QList<MdnsService> parsedServices = MdnsService::parse(services.output);
    setAdbWarning(oldAdb ? Messages::oldAdb() : QString());
    setScreens(Discovery::merge(parsedServices, ConnectedDevice::parse(devices.output)));
    Q_EMIT mdnsServicesListed(parsedServices);
}
