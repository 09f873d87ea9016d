#include "run/qrpairingwatcher.h"

#include "discovery/discovery.h"
#include "run/qrpairing.h"

QrPairingWatcher::QrPairingWatcher(Discovery *discovery, StartRun startRun, QrPairingPayload payload,
                                   std::chrono::milliseconds patience, QObject *parent)
    : QObject(parent)
    , m_discovery(discovery)
    , m_startRun(std::move(startRun))
    , m_payload(std::move(payload))
{
    connect(discovery, &Discovery::mdnsServicesListed, this, &QrPairingWatcher::inspect);
    m_patience.setSingleShot(true);
    connect(&m_patience, &QTimer::timeout, this, [this] {
        stop();
        Q_EMIT timedOut();
    });
    m_patience.start(patience);
}

void QrPairingWatcher::stop()
{
    m_watching = false;
    m_patience.stop();
    if (m_discovery)
        disconnect(m_discovery, nullptr, this, nullptr);
}

void QrPairingWatcher::inspect(const QList<MdnsService> &services)
{
    if (!m_watching || !m_startRun)
        return;
    const std::optional<MdnsService> service = QrPairing::findService(services, m_payload.serviceName);
    if (!service)
        return;
    // As a typed pairing address would: the host names the screen, and the connect port
    // is left for discovery to find once pairing is done.
    const QString address = service->host + QLatin1Char(':') + QString::number(service->port);
    const Screen screen{service->host, service->host, address, std::nullopt, std::nullopt, false};
    ProvisioningRun *run = m_startRun(screen, m_payload.password, address);
    // Refused while that screen's earlier run is unfinished: keep watching, the screen
    // still advertises the code's service.
    if (!run)
        return;
    stop();
    Q_EMIT scanned(screen, run);
}
