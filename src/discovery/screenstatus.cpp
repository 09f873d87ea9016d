#include "discovery/screenstatus.h"

#include <QCoreApplication>

namespace ScreenStatus {

namespace {
const char *englishLine(const Screen &screen)
{
    if (screen.adbSerial)
        return screen.isUSB ? QT_TRANSLATE_NOOP("ScreenStatus", "Connected by USB")
                            : QT_TRANSLATE_NOOP("ScreenStatus", "Connected");
    if (screen.pairingAddress)
        return QT_TRANSLATE_NOOP("ScreenStatus", "Waiting to pair: enter the 6-digit code");
    if (screen.connectAddress)
        return QT_TRANSLATE_NOOP("ScreenStatus", "Wireless debugging on");
    return QT_TRANSLATE_NOOP("ScreenStatus", "Not reachable");
}
} // namespace

QString line(const Screen &screen) { return QCoreApplication::translate("ScreenStatus", englishLine(screen)); }

QString scriptLine(const Screen &screen) { return QLatin1String(englishLine(screen)); }

bool needsPairingCode(const Screen &screen)
{
    return !screen.adbSerial && screen.pairingAddress;
}

} // namespace ScreenStatus
