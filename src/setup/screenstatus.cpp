#include "setup/screenstatus.h"

namespace ScreenStatus {

QString line(const Screen &screen)
{
    if (screen.adbSerial)
        return screen.isUSB ? QStringLiteral("Connected by USB") : QStringLiteral("Connected");
    if (screen.pairingAddress)
        return QStringLiteral("Waiting to pair: enter the 6-digit code");
    if (screen.connectAddress)
        return QStringLiteral("Wireless debugging on");
    return QStringLiteral("Not reachable");
}

bool needsPairingCode(const Screen &screen)
{
    return !screen.adbSerial && screen.pairingAddress;
}

} // namespace ScreenStatus
