#pragma once

#include "enroll/enrollmentoptions.h"

#include <QJsonObject>
#include <QString>

// The JSON an Android setup wizard reads from the enrollment QR code: which admin receiver
// becomes device owner, where its APK downloads from, the checksum of its signer, and the
// operator's options. Keys as Android defines them (DevicePolicyManager's EXTRA_PROVISIONING_*).
class EnrollmentPayload
{
public:
    static inline const QString prefix = QStringLiteral("android.app.extra.");
    static inline const QString componentKey = prefix + QStringLiteral("PROVISIONING_DEVICE_ADMIN_COMPONENT_NAME");
    static inline const QString locationKey = prefix + QStringLiteral("PROVISIONING_DEVICE_ADMIN_PACKAGE_DOWNLOAD_LOCATION");
    static inline const QString checksumKey = prefix + QStringLiteral("PROVISIONING_DEVICE_ADMIN_SIGNATURE_CHECKSUM");
    static inline const QString ssidKey = prefix + QStringLiteral("PROVISIONING_WIFI_SSID");
    static inline const QString passwordKey = prefix + QStringLiteral("PROVISIONING_WIFI_PASSWORD");
    static inline const QString securityKey = prefix + QStringLiteral("PROVISIONING_WIFI_SECURITY_TYPE");
    static inline const QString hiddenKey = prefix + QStringLiteral("PROVISIONING_WIFI_HIDDEN");
    static inline const QString localeKey = prefix + QStringLiteral("PROVISIONING_LOCALE");
    static inline const QString timeZoneKey = prefix + QStringLiteral("PROVISIONING_TIME_ZONE");
    static inline const QString skipEncryptionKey = prefix + QStringLiteral("PROVISIONING_SKIP_ENCRYPTION");
    static inline const QString leaveSystemAppsKey = prefix + QStringLiteral("PROVISIONING_LEAVE_ALL_SYSTEM_APPS_ENABLED");
    static inline const QString skipEducationKey = prefix + QStringLiteral("PROVISIONING_SKIP_EDUCATION_SCREENS");
    static inline const QString adminExtrasKey = prefix + QStringLiteral("PROVISIONING_ADMIN_EXTRAS_BUNDLE");
    // What stands for the Wi-Fi password wherever the payload is shown, logged or printed.
    static inline const QString maskedPassword = QStringLiteral("***");

    EnrollmentPayload() = default;
    // `component` in Android's short form, `location` an absolute http(s) address, `checksum`
    // the signer's digest as ApkSigner::qrChecksum() writes it.
    EnrollmentPayload(const QString &component, const QString &location, const QString &checksum,
                      const EnrollmentOptions &options);

    // With the password: for the QR code only.
    const QJsonObject &json() const { return m_json; }
    // What the QR code holds: compact JSON, UTF-8.
    QString qrText() const;
    // The payload with the password replaced by maskedPassword: what may be shown and kept.
    QJsonObject masked() const;
    // masked() as indented JSON, for reading.
    QString maskedText() const;

private:
    QJsonObject m_json;
};
