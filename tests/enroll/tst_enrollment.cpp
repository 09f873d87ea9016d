#include "apk/apkreader.h"
#include "enroll/enrollmentmessages.h"
#include "enroll/enrollmentqr.h"
#include "enroll/enrollmentrecord.h"
#include "qr/qrpng.h"

#include "support/apkbuilder.h"
#include "support/apksigning.h"

#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ApkBuilder;

namespace {

const QString tessaryComponent = QStringLiteral("com.tessary.app/.AdminReceiver");
const QString address = QStringLiteral("https://halvex.example.com/files/tessary.apk");
const QString password = QStringLiteral("kiosk-wifi-S3cret");

} // namespace

// The payload, the check and the record, over APKs built here and signed by apksigner; the
// QR code decoded by zbar.
class TestEnrollment : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ApkSigning m_signing{m_dir.path()};
    // Signed test APKs by name, and apksigner's digest of their signer.
    QHash<QString, ApkInfo> m_apks;
    QString m_signerSha256;

    static EnrollmentOptions withWifi()
    {
        EnrollmentOptions options;
        options.wifi = WifiNetwork{QStringLiteral("Lobby Wi-Fi"), WifiSecurity::wpa, password, true};
        options.locale = QStringLiteral("de_DE");
        options.timeZone = QStringLiteral("Europe/Berlin");
        options.adminExtras = QJsonObject{{QStringLiteral("halvexServer"), QStringLiteral("https://halvex.example.com")}};
        return options;
    }

    bool makeApk(const QString &name, const XmlElement &manifest)
    {
        const QString unsignedName = name + QStringLiteral("-unsigned.apk");
        if (!ApkSigning::write(m_signing.path(unsignedName),
                               zip({{QStringLiteral("AndroidManifest.xml"), binaryXml(manifest), true},
                                    {QStringLiteral("classes.dex"), QByteArray(4096, 'd'), true}})))
            return false;
        if (!m_signing.sign(unsignedName, name + QStringLiteral(".apk"), QStringLiteral("key"),
                            {QStringLiteral("--min-sdk-version"), QStringLiteral("24")}))
            return false;
        const ApkResult<ApkInfo> read = ApkReader::read(m_signing.path(name + QStringLiteral(".apk")));
        if (!read)
            return false;
        m_apks.insert(name, read.value());
        return true;
    }

    // What a phone camera would read from the code: zbar on the PNG that --png and Save write.
    QString decoded(const QString &text)
    {
        const std::optional<QrMatrix> matrix = QrMatrix::encode(text);
        if (!matrix)
            return {};
        const QString png = m_signing.path(QStringLiteral("code.png"));
        QString error;
        if (!QrPng::savePrivately(*matrix, png, &error))
            return {};
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
        zbar.waitForFinished(60000);
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (!m_signing.available())
            QSKIP(ApkSigning::skipReason);
        QVERIFY(m_signing.makeRsaKey(QStringLiteral("key"), QStringLiteral("/CN=Tessary Test")));
        XmlElement owner = ownerManifest(QStringLiteral("com.tessary.app"));
        QVERIFY(makeApk(QStringLiteral("tessary"), owner));
        m_signerSha256 = m_signing.verdict(m_signing.path(QStringLiteral("tessary.apk"))).sha256;
        QCOMPARE(m_signerSha256.size(), 64);

        XmlElement withoutReceiver = owner;
        withoutReceiver.children[1].children.removeAt(0);
        QVERIFY(makeApk(QStringLiteral("no-receiver"), withoutReceiver));
        XmlElement withoutActivities = owner;
        withoutActivities.children[1].children.remove(1, 2);
        QVERIFY(makeApk(QStringLiteral("no-activities"), withoutActivities));
        QVERIFY(makeApk(QStringLiteral("other-app"), ownerManifest(QStringLiteral("com.example.kiosk"))));
    }

    // Every key as Android names it, the checksum apksigner's digest in URL-safe base64.
    void payloadOfTheTessaryApk()
    {
        if (!m_signing.available())
            QSKIP(ApkSigning::skipReason);
        const EnrollmentQr qr = EnrollmentQr::prepare(m_apks.value(QStringLiteral("tessary")), address, withWifi(), tessaryComponent);
        QVERIFY(!qr.check.refused());
        QVERIFY2(qr.check.warnings.isEmpty(), qPrintable(qr.check.warnings.value(0).message));
        const QString checksum =
            QString::fromLatin1(QByteArray::fromHex(m_signerSha256.toLatin1()).toBase64(QByteArray::Base64UrlEncoding));
        const QString p = EnrollmentPayload::prefix;
        const QJsonObject expected{
            {p + QStringLiteral("PROVISIONING_DEVICE_ADMIN_COMPONENT_NAME"), tessaryComponent},
            {p + QStringLiteral("PROVISIONING_DEVICE_ADMIN_PACKAGE_DOWNLOAD_LOCATION"), address},
            {p + QStringLiteral("PROVISIONING_DEVICE_ADMIN_SIGNATURE_CHECKSUM"), checksum},
            {p + QStringLiteral("PROVISIONING_WIFI_SSID"), QStringLiteral("Lobby Wi-Fi")},
            {p + QStringLiteral("PROVISIONING_WIFI_SECURITY_TYPE"), QStringLiteral("WPA")},
            {p + QStringLiteral("PROVISIONING_WIFI_PASSWORD"), password},
            {p + QStringLiteral("PROVISIONING_WIFI_HIDDEN"), true},
            {p + QStringLiteral("PROVISIONING_LOCALE"), QStringLiteral("de_DE")},
            {p + QStringLiteral("PROVISIONING_TIME_ZONE"), QStringLiteral("Europe/Berlin")},
            {p + QStringLiteral("PROVISIONING_SKIP_ENCRYPTION"), false},
            {p + QStringLiteral("PROVISIONING_LEAVE_ALL_SYSTEM_APPS_ENABLED"), false},
            {p + QStringLiteral("PROVISIONING_SKIP_EDUCATION_SCREENS"), true},
            {p + QStringLiteral("PROVISIONING_ADMIN_EXTRAS_BUNDLE"),
             QJsonObject{{QStringLiteral("halvexServer"), QStringLiteral("https://halvex.example.com")}}},
        };
        QCOMPARE(qr.payload.json(), expected);
        QCOMPARE(qr.check.signerSha256, m_signerSha256);

        // What a screen's camera reads is that JSON, password included.
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QSKIP("needs zbarimg (zbar-tools)");
        const QString text = decoded(qr.payload.qrText());
        QCOMPARE(QJsonDocument::fromJson(text.toUtf8()).object(), expected);
    }

    // The password is in the code and nowhere else: not in what is shown, nor in the record.
    void passwordOnlyInTheCode()
    {
        if (!m_signing.available())
            QSKIP(ApkSigning::skipReason);
        const ApkInfo apk = m_apks.value(QStringLiteral("tessary"));
        const EnrollmentQr qr = EnrollmentQr::prepare(apk, address, withWifi(), tessaryComponent);
        QVERIFY(qr.payload.qrText().contains(password));
        QVERIFY(!qr.payload.maskedText().contains(password));
        QCOMPARE(qr.payload.masked().value(EnrollmentPayload::passwordKey).toString(), EnrollmentPayload::maskedPassword);
        const QJsonObject record =
            EnrollmentRecord::make(qr, apk, {QStringLiteral("ab12"), false, {}}, QDateTime::currentDateTime()).toJson();
        QVERIFY(!QString::fromUtf8(QJsonDocument(record).toJson()).contains(password));
        QVERIFY(History::Record::fromJson(record).isEnrollmentQr());
        QCOMPARE(record.value(QStringLiteral("wifiSsid")).toString(), QStringLiteral("Lobby Wi-Fi"));
        QCOMPARE(record.value(QStringLiteral("signerSha256")).toString(), m_signerSha256);
        QCOMPARE(record.value(QStringLiteral("apkVersion")).toString(), QStringLiteral("4.2.0"));
        // Never taken for a screen's run.
        QVERIFY(!record.contains(QStringLiteral("serialNumber")));
    }

    void refusalsAndWarnings_data()
    {
        QTest::addColumn<QString>("apk");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QList<int>>("refusals");
        QTest::addColumn<QList<int>>("warnings");
        using F = EnrollmentCheck::Finding;
        QTest::newRow("no admin receiver") << "no-receiver" << address << QList<int>{int(F::noAdminReceiver)} << QList<int>{};
        QTest::newRow("no provisioning activities")
            << "no-activities" << address << QList<int>{} << QList<int>{int(F::noProvisioningActivities)};
        QTest::newRow("http") << "tessary" << QStringLiteral("http://192.168.1.5/tessary.apk") << QList<int>{}
                              << QList<int>{int(F::unencryptedAddress)};
        QTest::newRow("ftp") << "tessary" << QStringLiteral("ftp://192.168.1.5/tessary.apk")
                             << QList<int>{int(F::notWebAddress)} << QList<int>{};
        QTest::newRow("relative") << "tessary" << QStringLiteral("halvex.example.com/tessary.apk")
                                  << QList<int>{int(F::notWebAddress)} << QList<int>{};
        QTest::newRow("password in the address") << "tessary" << QStringLiteral("https://op:pw@halvex.example.com/t.apk")
                                                 << QList<int>{int(F::addressWithPassword)} << QList<int>{};
        QTest::newRow("another app's receiver") << "other-app" << address << QList<int>{}
                                                << QList<int>{int(F::notTessaryReceiver)};
    }

    void refusalsAndWarnings()
    {
        QFETCH(QString, apk);
        QFETCH(QString, location);
        QFETCH(QList<int>, refusals);
        QFETCH(QList<int>, warnings);
        if (!m_signing.available())
            QSKIP(ApkSigning::skipReason);
        const EnrollmentQr qr = EnrollmentQr::prepare(m_apks.value(apk), location, EnrollmentOptions(), tessaryComponent);
        QList<int> refused;
        for (const EnrollmentCheck::Note &note : qr.check.refusals)
            refused << int(note.finding);
        QList<int> warned;
        for (const EnrollmentCheck::Note &note : qr.check.warnings)
            warned << int(note.finding);
        QCOMPARE(refused, refusals);
        QCOMPARE(warned, warnings);
        QCOMPARE(qr.payload.json().isEmpty(), !refusals.isEmpty());
        // A password typed into the address is never quoted back.
        for (const EnrollmentCheck::Note &note : qr.check.refusals)
            QVERIFY2(!note.message.contains(QLatin1String(":pw@")), qPrintable(note.message));
    }

    void unsignedAndTamperedRefuse()
    {
        const QByteArray unsignedApk = zip({{QStringLiteral("AndroidManifest.xml"), binaryXml(ownerManifest(QStringLiteral("com.tessary.app"))), true}});
        const ApkResult<ApkInfo> read = ApkReader::readBytes(unsignedApk);
        QVERIFY(read);
        const EnrollmentCheck check = EnrollmentCheck::run(read.value(), address, tessaryComponent);
        QVERIFY(check.has(EnrollmentCheck::Finding::notSigned));
        if (!m_signing.available())
            QSKIP(ApkSigning::skipReason);
        QByteArray tampered = ApkSigning::contents(m_signing.path(QStringLiteral("tessary.apk")));
        const qsizetype dex = tampered.indexOf("classes.dex");
        QVERIFY(dex > 0);
        tampered[dex + 60] = char(tampered[dex + 60] ^ 0x55);
        const ApkResult<ApkInfo> changed = ApkReader::readBytes(tampered);
        QVERIFY(changed);
        QVERIFY(EnrollmentCheck::run(changed.value(), address, tessaryComponent).has(EnrollmentCheck::Finding::signerNotVerified));
    }

    void componentForms()
    {
        QCOMPARE(EnrollmentCheck::shortComponent(QStringLiteral("com.tessary.app/com.tessary.app.AdminReceiver")), tessaryComponent);
        QCOMPARE(EnrollmentCheck::shortComponent(tessaryComponent), tessaryComponent);
        QCOMPARE(EnrollmentCheck::shortComponent(QStringLiteral("com.a/com.b.Admin")), QStringLiteral("com.a/com.b.Admin"));
    }

    void options_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("usable");
        QTest::newRow("locale") << "locale" << "de_DE" << true;
        QTest::newRow("language only") << "locale" << "fr" << true;
        QTest::newRow("locale with a dash") << "locale" << "de-DE" << false;
        QTest::newRow("locale with an encoding") << "locale" << "de_DE.UTF-8" << false;
        QTest::newRow("time zone") << "timeZone" << "Europe/Berlin" << true;
        QTest::newRow("UTC") << "timeZone" << "UTC" << true;
        QTest::newRow("unknown zone") << "timeZone" << "Mars/Olympus_Mons" << false;
        QTest::newRow("offset") << "timeZone" << "UTC+01:00" << false;
        QTest::newRow("WPA") << "wpa" << "12345678" << true;
        QTest::newRow("WPA too short") << "wpa" << "1234567" << false;
        QTest::newRow("WPA hex key") << "wpa" << QString(64, QLatin1Char('a')) << true;
        QTest::newRow("open network with a password") << "none" << "secret" << false;
        QTest::newRow("extras") << "extras" << R"({"a": 1})" << true;
        QTest::newRow("extras array") << "extras" << "[1]" << false;
        QTest::newRow("extras broken") << "extras" << "{" << false;
    }

    void options()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, usable);
        bool ok = false;
        if (field == QLatin1String("locale")) {
            ok = !EnrollmentOptions::localeProblem(value);
        } else if (field == QLatin1String("timeZone")) {
            ok = !EnrollmentOptions::timeZoneProblem(value);
        } else if (field == QLatin1String("extras")) {
            QString error;
            ok = EnrollmentOptions::adminExtrasFromJson(value.toUtf8(), &error).has_value();
            QCOMPARE(error.isEmpty(), ok);
        } else {
            const WifiNetwork network{QStringLiteral("Lobby"), field == QLatin1String("wpa") ? WifiSecurity::wpa : WifiSecurity::none,
                                      value, false};
            ok = !network.problem();
        }
        QCOMPARE(ok, usable);
    }

    // An open network: no password key, whatever was typed before.
    void openNetwork()
    {
        EnrollmentOptions options;
        options.wifi = WifiNetwork{QStringLiteral("Guest"), WifiSecurity::none, QString(), false};
        const EnrollmentPayload payload(tessaryComponent, address, QStringLiteral("x"), options);
        QVERIFY(!payload.json().contains(EnrollmentPayload::passwordKey));
        QVERIFY(!payload.json().contains(EnrollmentPayload::hiddenKey));
        QCOMPARE(payload.json().value(EnrollmentPayload::securityKey).toString(), QStringLiteral("NONE"));
        // No Wi-Fi at all: no Wi-Fi keys (the screen joins a network by hand or uses Ethernet).
        const EnrollmentPayload wired(tessaryComponent, address, QStringLiteral("x"), EnrollmentOptions());
        QVERIFY(!wired.json().contains(EnrollmentPayload::ssidKey));
        QVERIFY(!wired.json().contains(EnrollmentPayload::securityKey));
    }
};

QTEST_GUILESS_MAIN(TestEnrollment)
#include "tst_enrollment.moc"
