#pragma once

#include <QCoreApplication>
#include <QString>

// The operator's texts about the enrollment QR code, in one place so that the tests and the
// translations see the same words.
namespace EnrollmentMessages {

class Text
{
public:
    explicit constexpr Text(const char *english)
        : m_english(english)
    {
    }
    operator QString() const { return QCoreApplication::translate("Enrollment", m_english); }
    QString operator()() const { return *this; }

private:
    const char *m_english;
};

// Refusals: no QR code is made.
inline constexpr Text noAdminReceiver{QT_TRANSLATE_NOOP("Enrollment",
    "The APK declares no device admin receiver (a receiver with BIND_DEVICE_ADMIN, device_admin meta-data and "
    "DEVICE_ADMIN_ENABLED), so Android can't make it device owner.")};
inline constexpr Text notSigned{QT_TRANSLATE_NOOP("Enrollment",
    "The APK has no signer, so there is no checksum for the QR code.")};
// %1 why, from the APK reader.
inline constexpr Text signerNotVerified{QT_TRANSLATE_NOOP("Enrollment",
    "The APK's signature doesn't verify, and Android would refuse it: %1")};
// %1 the address as given.
inline constexpr Text notWebAddress{QT_TRANSLATE_NOOP("Enrollment",
    "The APK address \"%1\" is not an absolute http or https address with a host, which is all screens can "
    "download from.")};
inline constexpr Text addressWithPassword{QT_TRANSLATE_NOOP("Enrollment",
    "The APK address holds a user name or password, which would be printed in the QR code for anyone to read. "
    "Give an address that screens can download from without signing in.")};

// Warnings: the QR code is made, the operator is told.
inline constexpr Text noProvisioningActivities{QT_TRANSLATE_NOOP("Enrollment",
    "The APK has no activity for GET_PROVISIONING_MODE or ADMIN_POLICY_COMPLIANCE: screens with Android 12 or "
    "newer refuse it with \"Can't set up device\". Older screens still take it.")};
inline constexpr Text unencryptedAddress{QT_TRANSLATE_NOOP("Enrollment",
    "The APK address is http: anyone on the network could swap the download (Android still refuses a file that "
    "doesn't match the signer checksum). https is recommended.")};
// %1 the APK's receiver, %2 Tessary's.
inline constexpr Text notTessaryReceiver{QT_TRANSLATE_NOOP("Enrollment",
    "The APK's admin receiver %1 is not Tessary's (%2): the screens get that app as device owner.")};
inline constexpr Text testOnly{QT_TRANSLATE_NOOP("Enrollment",
    "The APK is marked test-only: Android's setup wizard may refuse to install it.")};
inline constexpr Text eapWithoutMethod{QT_TRANSLATE_NOOP("Enrollment",
    "EAP networks also need a method and an identity, which this QR code doesn't carry: screens may fail to join. "
    "A WPA network or an open one for the first start is safer.")};

// Option problems, for the command line's usage errors and the dialog's fields.
inline constexpr Text badLocale{QT_TRANSLATE_NOOP("Enrollment",
    "a locale is a language and country code such as en_US or de_DE")};
inline constexpr Text badTimeZone{QT_TRANSLATE_NOOP("Enrollment",
    "a time zone is an IANA name such as Europe/Berlin or America/New_York")};
inline constexpr Text passwordWithoutWifi{QT_TRANSLATE_NOOP("Enrollment", "a Wi-Fi password needs a Wi-Fi name")};
inline constexpr Text passwordForOpenNetwork{QT_TRANSLATE_NOOP("Enrollment", "an open Wi-Fi network has no password")};
inline constexpr Text wpaPasswordLength{QT_TRANSLATE_NOOP("Enrollment", "a WPA password has 8 to 63 characters")};
inline constexpr Text passwordMissing{QT_TRANSLATE_NOOP("Enrollment", "this Wi-Fi security needs a password")};
// %1 the parser's reason.
inline constexpr Text extrasNotJson{QT_TRANSLATE_NOOP("Enrollment",
    "the admin extras must be one JSON object: %1")};
inline constexpr Text extrasNotObject{QT_TRANSLATE_NOOP("Enrollment", "the admin extras must be one JSON object")};
inline constexpr Text tooLargeForQr{QT_TRANSLATE_NOOP("Enrollment",
    "The QR code's contents are too large for a QR code. Shorten the admin extras.")};

} // namespace EnrollmentMessages
