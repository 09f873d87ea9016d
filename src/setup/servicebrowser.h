#pragma once

#include "adb/listingparsers.h"

#include <QList>
#include <QObject>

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

    // The platform's browser on the system bus (Avahi on Linux), owned by parent; nullptr
    // where none is built.
    static ServiceBrowser *create(QObject *parent = nullptr);

Q_SIGNALS:
    // An instance resolved, changed address, or went away.
    void servicesChanged();
    void availabilityChanged();
};
