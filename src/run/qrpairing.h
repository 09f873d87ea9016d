#pragma once

#include "adb/mdnsservice.h"

#include <QList>
#include <QString>

#include <optional>

namespace QrPairing {

// Whether an mDNS instance is the payload's service, allowing for the service type or a
// trailing dot that some adb builds append.
bool instanceMatches(const QString &instance, const QString &serviceName);

// The pairing service that the payload's screen advertises, if any.
std::optional<MdnsService> findService(const QList<MdnsService> &services, const QString &serviceName);

} // namespace QrPairing
