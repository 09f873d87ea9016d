#include "enroll/enrollmentoptions.h"

#include "enroll/enrollmentmessages.h"

#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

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

QString EnrollmentOptions::deskLocale()
{
    const QString name = QLocale::system().name();
    return localeProblem(name) ? QString() : name;
}

QString EnrollmentOptions::deskTimeZone()
{
    const QString id = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    // "UTC" from a system without a zone database is no choice the operator made.
    return timeZoneProblem(id) ? QString() : id;
}

std::optional<QString> EnrollmentOptions::localeProblem(const QString &locale)
{
    // Android builds a java.util.Locale from "language_COUNTRY".
    static const QRegularExpression form(QStringLiteral("^[a-z]{2,3}(_[A-Z]{2})?$"));
    if (locale.isEmpty() || form.match(locale).hasMatch())
        return std::nullopt;
    return EnrollmentMessages::badLocale();
}

std::optional<QString> EnrollmentOptions::timeZoneProblem(const QString &timeZone)
{
    if (timeZone.isEmpty())
        return std::nullopt;
    // An IANA name the screen's zone database has too: "Area/City" or one of the plain ones
    // such as UTC. Offsets like "UTC+01:00" are Qt's own and no Android zone.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z][A-Za-z0-9_+\\-]*(/[A-Za-z0-9_+\\-]+)*$"));
    if (!form.match(timeZone).hasMatch() || !QTimeZone::isTimeZoneIdAvailable(timeZone.toUtf8()))
        return EnrollmentMessages::badTimeZone();
    return std::nullopt;
}

std::optional<QJsonObject> EnrollmentOptions::adminExtrasFromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QString(EnrollmentMessages::extrasNotJson).arg(parseError.errorString());
        return std::nullopt;
    }
    if (!document.isObject()) {
        *error = EnrollmentMessages::extrasNotObject;
        return std::nullopt;
    }
    return document.object();
}
