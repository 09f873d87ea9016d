#pragma once

#include "enroll/wifinetwork.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// What the operator chooses for the screens beside the APK: the Wi-Fi they join to download
// it, their language and time zone, and the setup wizard's choices.
struct EnrollmentOptions
{
    std::optional<WifiNetwork> wifi;
    QString locale;   // "de_DE"; empty leaves the screen's own
    QString timeZone; // "Europe/Berlin"; empty leaves the screen's own
    bool skipEncryption = false;
    // Off: the setup wizard disables the system apps a kiosk doesn't need.
    bool leaveSystemAppsEnabled = false;
    bool skipEducationScreens = true;
    // Handed to the app as it becomes device owner (PROVISIONING_ADMIN_EXTRAS_BUNDLE).
    QJsonObject adminExtras;

    // This computer's locale and time zone, as Android writes them; empty where the desk has
    // none Android would know ("C", or no time zone database).
    static QString deskLocale();
    static QString deskTimeZone();

    // Why a typed value can't be used, in words that complete "--locale VALUE: ..."; nothing
    // when it can. An empty value can always be used (it leaves the screen's own).
    static std::optional<QString> localeProblem(const QString &locale);
    static std::optional<QString> timeZoneProblem(const QString &timeZone);
    // The admin extras from a JSON text: exactly one object, else nothing and *error says why.
    static std::optional<QJsonObject> adminExtrasFromJson(const QByteArray &json, QString *error);
};
