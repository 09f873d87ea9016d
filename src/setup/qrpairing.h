#pragma once

#include "adb/listingparsers.h"
#include "setup/records.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

#include <functional>

class Discovery;
class ProvisioningRun;

// Pairing by QR code: the screen scans "WIFI:T:ADB;S:<name>;P:<password>;;" and then
// advertises an _adb-tls-pairing service whose instance name is <name>.
struct QrPairingPayload
{
    QString serviceName; // "tessary-" + 10 characters of [A-Za-z0-9]
    QString password;    // 12 characters of [A-Za-z0-9]

    QString text() const;
    // From a cryptographically secure source; a new one for every attempt.
    static QrPairingPayload generate();
};

namespace QrPairing {

// Whether an mDNS instance is the payload's service, allowing for the service type or a
// trailing dot that some adb builds append.
bool instanceMatches(const QString &instance, const QString &serviceName);

// The pairing service that the payload's screen advertises, if any.
std::optional<MdnsService> findService(const QList<MdnsService> &services, const QString &serviceName);

} // namespace QrPairing

// Watches discovery for the screen that scanned a payload, then starts its run exactly
// as a typed manual address would, with the password as the pairing code.
class QrPairingWatcher : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultPatience = std::chrono::minutes(3);
    // Starts the screen's run with the code and the pairing address; nullptr when refused.
    using StartRun = std::function<ProvisioningRun *(const Screen &screen, const QString &code, const QString &pairAddress)>;

    QrPairingWatcher(Discovery *discovery, StartRun startRun, QrPairingPayload payload,
                     std::chrono::milliseconds patience = defaultPatience, QObject *parent = nullptr);

    const QrPairingPayload &payload() const { return m_payload; }
    bool watching() const { return m_watching; }
    void stop();

Q_SIGNALS:
    // The screen scanned the code and its run has started.
    void scanned(const Screen &screen, ProvisioningRun *run);
    // Nobody scanned within the patience; watching has stopped.
    void timedOut();

private:
    void inspect(const QList<MdnsService> &services);

    QPointer<Discovery> m_discovery;
    StartRun m_startRun;
    QrPairingPayload m_payload;
    QTimer m_patience;
    bool m_watching = true;
};
