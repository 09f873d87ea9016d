#pragma once

#include "adb/mdnsservice.h"
#include "discovery/screen.h"
#include "run/qrpairingpayload.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

class Discovery;
class ProvisioningRun;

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
