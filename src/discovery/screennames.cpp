#include "discovery/screennames.h"

namespace ScreenNames {

namespace {

const QString separator = QStringLiteral(" · ");

QString portText(const QString &port)
{
    return port.isEmpty() ? QString() : QStringLiteral("usb:") + port;
}

Named namedOf(const Screen &screen)
{
    QString serial = screen.serialNumber.value_or(QString());
    if (serial.isEmpty())
        serial = screen.adbSerial.value_or(QString());
    return {label(screen), serial, screen.usbPort.value_or(QString())};
}

} // namespace

QString label(const Screen &screen)
{
    // Labels come from what screens announce: a line break would split a title, and a screen
    // that announced nothing still needs a name.
    const QString simplified = screen.label.simplified();
    return simplified.isEmpty() ? screen.id : simplified;
}

QString serialOf(const Screen &screen)
{
    const Named named = namedOf(screen);
    return named.serial.isEmpty() ? portText(named.port) : named.serial;
}

QString withSerial(const Screen &screen)
{
    const QString serial = serialOf(screen);
    return serial.isEmpty() ? label(screen) : label(screen) + separator + serial;
}

QStringList distinct(const QList<Named> &named)
{
    QStringList names;
    names.reserve(named.size());
    for (const Named &one : named) {
        const QString name = one.label.simplified();
        bool shared = false;
        bool serialShared = false;
        for (const Named &other : named) {
            if (other.label.simplified() != name || (other.serial == one.serial && other.port == one.port))
                continue;
            shared = true;
            serialShared = serialShared || other.serial == one.serial;
        }
        QString apart;
        if (shared)
            apart = !one.serial.isEmpty() && !serialShared ? one.serial : portText(one.port);
        if (shared && apart.isEmpty())
            apart = one.serial;
        names << (apart.isEmpty() ? name : name + separator + apart);
    }
    return names;
}

QString distinct(const Screen &screen, const QList<Screen> &screens)
{
    QList<Named> named{namedOf(screen)};
    for (const Screen &other : screens) {
        if (other.id != screen.id)
            named << namedOf(other);
    }
    return distinct(named).constFirst();
}

} // namespace ScreenNames
