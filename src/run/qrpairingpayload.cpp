#include "run/qrpairingpayload.h"

#include <QRandomGenerator>

namespace {

QString randomText(int length)
{
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString text;
    text.reserve(length);
    // QRandomGenerator::system() draws from the operating system's secure source; bounded()
    // avoids modulo bias.
    for (int i = 0; i < length; ++i)
        text += alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
    return text;
}

} // namespace

QString QrPairingPayload::text() const
{
    return QStringLiteral("WIFI:T:ADB;S:") + serviceName + QStringLiteral(";P:") + password
           + QStringLiteral(";;");
}

QrPairingPayload QrPairingPayload::generate()
{
    return {QStringLiteral("tessary-") + randomText(10), randomText(12)};
}

