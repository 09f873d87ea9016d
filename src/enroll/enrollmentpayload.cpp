#include "enroll/enrollmentpayload.h"

#include <QJsonDocument>

EnrollmentPayload::EnrollmentPayload(const QString &component, const QString &location, const QString &checksum,
                                     const EnrollmentOptions &options)
{
    m_json.insert(componentKey, component);
    m_json.insert(locationKey, location);
    m_json.insert(checksumKey, checksum);
    if (options.wifi && !options.wifi->ssid.isEmpty()) {
        const WifiNetwork &wifi = *options.wifi;
        m_json.insert(ssidKey, wifi.ssid);
        m_json.insert(securityKey, WifiNetwork::securityName(wifi.security));
        if (wifi.security != WifiSecurity::none && !wifi.password.isEmpty())
            m_json.insert(passwordKey, wifi.password);
        if (wifi.hidden)
            m_json.insert(hiddenKey, true);
    }
    if (!options.locale.isEmpty())
        m_json.insert(localeKey, options.locale);
    if (!options.timeZone.isEmpty())
        m_json.insert(timeZoneKey, options.timeZone);
    // Written out whatever their value: the setup wizard's defaults differ between versions
    // and makers, and what is printed should say what the screens will do.
    m_json.insert(skipEncryptionKey, options.skipEncryption);
    m_json.insert(leaveSystemAppsKey, options.leaveSystemAppsEnabled);
    m_json.insert(skipEducationKey, options.skipEducationScreens);
    if (!options.adminExtras.isEmpty())
        m_json.insert(adminExtrasKey, options.adminExtras);
}

QString EnrollmentPayload::qrText() const
{
    return QString::fromUtf8(QJsonDocument(m_json).toJson(QJsonDocument::Compact));
}

QJsonObject EnrollmentPayload::masked() const
{
    QJsonObject shown = m_json;
    if (shown.contains(passwordKey))
        shown.insert(passwordKey, maskedPassword);
    return shown;
}

QString EnrollmentPayload::maskedText() const
{
    return QString::fromUtf8(QJsonDocument(masked()).toJson(QJsonDocument::Indented));
}
