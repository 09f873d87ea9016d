#include "enroll/wifinetwork.h"

#include "enroll/enrollmentmessages.h"

#include <QRegularExpression>

QString WifiNetwork::securityName(WifiSecurity security)
{
    switch (security) {
    case WifiSecurity::none: return QStringLiteral("NONE");
    case WifiSecurity::wpa: return QStringLiteral("WPA");
    case WifiSecurity::wep: return QStringLiteral("WEP");
    case WifiSecurity::eap: return QStringLiteral("EAP");
    }
    return {};
}

std::optional<WifiSecurity> WifiNetwork::securityFromName(const QString &name)
{
    for (WifiSecurity security : {WifiSecurity::none, WifiSecurity::wpa, WifiSecurity::wep, WifiSecurity::eap}) {
        if (name.compare(securityName(security), Qt::CaseInsensitive) == 0)
            return security;
    }
    return std::nullopt;
}

std::optional<QString> WifiNetwork::problem() const
{
    if (ssid.isEmpty())
        return password.isEmpty() ? std::nullopt : std::optional<QString>(EnrollmentMessages::passwordWithoutWifi);
    if (security == WifiSecurity::none && !password.isEmpty())
        return EnrollmentMessages::passwordForOpenNetwork();
    if (security != WifiSecurity::none && password.isEmpty())
        return EnrollmentMessages::passwordMissing();
    // WPA-PSK takes a passphrase of 8 to 63 characters, or the key itself as 64 hex digits.
    static const QRegularExpression hexKey(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (security == WifiSecurity::wpa && (password.size() < 8 || password.size() > 63) && !hexKey.match(password).hasMatch())
        return EnrollmentMessages::wpaPasswordLength();
    return std::nullopt;
}
