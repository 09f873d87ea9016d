#include "run/qrpairing.h"

namespace QrPairing {

bool instanceMatches(const QString &instance, const QString &serviceName)
{
    QString name = instance;
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    const QString type = QStringLiteral("._adb-tls-pairing._tcp");
    if (name.endsWith(type))
        name.chop(type.size());
    return name == serviceName;
}

std::optional<MdnsService> findService(const QList<MdnsService> &services, const QString &serviceName)
{
    for (const MdnsService &service : services) {
        if (service.kind == MdnsService::Kind::pairing && instanceMatches(service.instance, serviceName))
            return service;
    }
    return std::nullopt;
}

} // namespace QrPairing
