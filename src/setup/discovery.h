#pragma once

#include "adb/listingparsers.h"
#include "setup/records.h"

namespace Discovery {

// One pass's screens from the two listings, built from scratch and sorted by label.
// USB devices never merge with network entries; network entries merge by host, and
// devices named after an mDNS instance merge with that service's host.
QList<Screen> merge(const QList<MdnsService> &services, const QList<ConnectedDevice> &devices);

} // namespace Discovery
