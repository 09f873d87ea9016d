#pragma once

#include "adb/listingparsers.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>

// Watches the network for the screens' adb services (pairing, connect and legacy `adb tcpip`)
// through the platform's own DNS-SD service, so screens are found without asking adb.
class ServiceBrowser : public QObject
{
    Q_OBJECT

public:
    enum class Availability { unknown, available, unavailable };

    using QObject::QObject;

    // Browses the three adb service types and keeps browsing until the browser goes.
    virtual void start() = 0;
    // The resolved instances announced now, in no particular order.
    virtual QList<MdnsService> services() const = 0;
    // Unknown until the platform's service answered or failed; unavailable means that
    // services() cannot be trusted to be complete and the caller should ask adb instead.
    virtual Availability availability() const = 0;

    // Why the platform's service could not be asked, for the operator; empty while nothing is wrong
    // that the availability alone does not say.
    const QString &fault() const { return m_fault; }

    // The platform's browser on the system bus (Avahi on Linux), owned by parent; nullptr
    // where none is built. The bus's daemon has `limit` to answer.
    static ServiceBrowser *create(std::chrono::milliseconds limit, QObject *parent = nullptr);

Q_SIGNALS:
    // An instance resolved, changed address, or went away.
    void servicesChanged();
    // Also when the fault changes.
    void availabilityChanged();

protected:
    void setFault(const QString &fault) { m_fault = fault; }

private:
    QString m_fault;
};
