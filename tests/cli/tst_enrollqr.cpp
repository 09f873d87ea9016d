#include "enroll/enrollmentmessages.h"
#include "enroll/enrollmentpayload.h"
#include "setup/setupmodel.h"

#include "support/apkbuilder.h"
#include "support/apksigning.h"
#include "support/httpstub.h"
#include "support/testenvironment.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <filesystem>
#include <QTimer>

using namespace ApkBuilder;

namespace {

const QString password = QStringLiteral("Lobby-S3cret-Pass");
const QString apkUrl = QStringLiteral("https://files.example.com/tessary.apk");

} // namespace

// `tessary-setup enroll-qr` through the built executable: the QR code it saves decoded by zbar,
// the password nowhere but in the code, its refusals, warnings and usage errors, and the
// published route against a loopback Halvex stand-in.
class TestEnrollQr : public QObject
{
    Q_OBJECT

    struct Outcome
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    QString m_folder;
    std::unique_ptr<ApkSigning> m_signing;
    QString m_signerSha256;

    QString apk(const QString &name) const { return m_signing->path(name + QStringLiteral(".apk")); }

    // Runs the binary with `input` on its standard input while this process's loop serves HTTP.
    static Outcome run(const QStringList &arguments, const QByteArray &input = {})
    {
        QProcess process;
        process.start(qEnvironmentVariable("TESSARY_SETUP_BIN"), arguments);
        if (!process.waitForStarted(10000))
            return {};
        process.write(input);
        process.closeWriteChannel();
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        if (process.state() != QProcess::NotRunning)
            loop.exec();
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    static QString decode(const QString &png)
    {
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
        zbar.waitForFinished(60000);
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }

    static QByteArray historyBytes()
    {
        QFile file(SetupModel::historyFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString checksum() const
    {
        return QString::fromLatin1(QByteArray::fromHex(m_signerSha256.toLatin1()).toBase64(QByteArray::Base64UrlEncoding));
    }

    bool makeApk(const QString &name, const XmlElement &manifest)
    {
        const QString unsignedName = name + QStringLiteral("-unsigned.apk");
        return ApkSigning::write(m_signing->path(unsignedName),
                                 zip({{QStringLiteral("AndroidManifest.xml"), binaryXml(manifest), true},
                                      {QStringLiteral("classes.dex"), QByteArray(4096, 'd'), true}}))
            && m_signing->sign(unsignedName, name + QStringLiteral(".apk"), QStringLiteral("key"),
                               {QStringLiteral("--min-sdk-version"), QStringLiteral("24")});
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::isolate();
        QVERIFY(QFile::exists(qEnvironmentVariable("TESSARY_SETUP_BIN")));
        m_folder = TestEnvironment::freshFolder(QStringLiteral("apks"));
        m_signing = std::make_unique<ApkSigning>(m_folder);
        if (!m_signing->available())
            return;
        QVERIFY(m_signing->makeRsaKey(QStringLiteral("key"), QStringLiteral("/CN=Tessary Test")));
        const XmlElement owner = ownerManifest(QStringLiteral("com.tessary.app"));
        QVERIFY(makeApk(QStringLiteral("tessary"), owner));
        m_signerSha256 = m_signing->verdict(apk(QStringLiteral("tessary"))).sha256;
        QCOMPARE(m_signerSha256.size(), 64);
        XmlElement withoutReceiver = owner;
        withoutReceiver.children[1].children.removeAt(0);
        QVERIFY(makeApk(QStringLiteral("no-receiver"), withoutReceiver));
        XmlElement withoutActivities = owner;
        withoutActivities.children[1].children.remove(1, 2);
        QVERIFY(makeApk(QStringLiteral("no-activities"), withoutActivities));
    }

    // The PNG decodes to the payload with the password; every other output masks it.
    void localApkWithWifi()
    {
        if (!m_signing->available())
            QSKIP(ApkSigning::skipReason);
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QSKIP("needs zbarimg (zbar-tools)");
        const QString png = m_folder + QStringLiteral("/enroll.png");
        const QString extras = m_folder + QStringLiteral("/extras.json");
        const QByteArray extrasJson = "{\"halvexServer\": \"https://halvex.example.com\"}";
        QVERIFY(ApkSigning::write(extras, extrasJson));
        const QStringList arguments = {QStringLiteral("enroll-qr"), QStringLiteral("--apk"), apk(QStringLiteral("tessary")),
                                       QStringLiteral("--apk-url"), apkUrl, QStringLiteral("--wifi"), QStringLiteral("Lobby"),
                                       QStringLiteral("--locale"), QStringLiteral("fr_FR"), QStringLiteral("--time-zone"),
                                       QStringLiteral("Europe/Paris"), QStringLiteral("--extras"), extras,
                                       QStringLiteral("--png"), png};
        const QByteArray recordedBefore = historyBytes();

        const Outcome json = run(arguments + QStringList{QStringLiteral("--json")}, password.toUtf8() + '\n');
        QVERIFY2(json.exitCode == 0, qPrintable(json.err));
        const QJsonObject shown = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(shown.value(EnrollmentPayload::passwordKey).toString(), EnrollmentPayload::maskedPassword);
        QCOMPARE(shown.value(EnrollmentPayload::checksumKey).toString(), checksum());

        // The saved code, as a camera reads it.
        QVERIFY(std::filesystem::status(png.toStdString()).permissions()
                == (std::filesystem::perms::owner_read | std::filesystem::perms::owner_write));
        const QJsonObject decoded = QJsonDocument::fromJson(decode(png).toUtf8()).object();
        const QString p = EnrollmentPayload::prefix;
        QCOMPARE(decoded.value(p + QStringLiteral("PROVISIONING_DEVICE_ADMIN_COMPONENT_NAME")).toString(),
                 QStringLiteral("com.tessary.app/.AdminReceiver"));
        QCOMPARE(decoded.value(p + QStringLiteral("PROVISIONING_DEVICE_ADMIN_PACKAGE_DOWNLOAD_LOCATION")).toString(), apkUrl);
        QCOMPARE(decoded.value(p + QStringLiteral("PROVISIONING_DEVICE_ADMIN_SIGNATURE_CHECKSUM")).toString(), checksum());
        QCOMPARE(decoded.value(p + QStringLiteral("PROVISIONING_WIFI_SSID")).toString(), QStringLiteral("Lobby"));
        QCOMPARE(decoded.value(p + QStringLiteral("PROVISIONING_WIFI_SECURITY_TYPE")).toString(), QStringLiteral("WPA"));
        QCOMPARE(decoded.value(p + QStringLiteral("PROVISIONING_WIFI_PASSWORD")).toString(), password);
        QCOMPARE(decoded.value(p + QStringLiteral("PROVISIONING_LOCALE")).toString(), QStringLiteral("fr_FR"));
        QCOMPARE(decoded.value(p + QStringLiteral("PROVISIONING_TIME_ZONE")).toString(), QStringLiteral("Europe/Paris"));
        QCOMPARE(decoded.value(p + QStringLiteral("PROVISIONING_LEAVE_ALL_SYSTEM_APPS_ENABLED")), QJsonValue(false));
        QCOMPARE(decoded.value(p + QStringLiteral("PROVISIONING_ADMIN_EXTRAS_BUNDLE")).toObject().value(QStringLiteral("halvexServer")).toString(),
                 QStringLiteral("https://halvex.example.com"));
        // Besides the password, what is shown is what the code holds.
        QJsonObject masked = decoded;
        masked.insert(EnrollmentPayload::passwordKey, EnrollmentPayload::maskedPassword);
        QCOMPARE(shown, masked);

        // The text form draws the code and tells the steps, without the password.
        const Outcome text = run(arguments, password.toUtf8() + '\n');
        QCOMPARE(text.exitCode, 0);
        QVERIFY(text.out.contains(QChar(0x2588)));
        QVERIFY(text.out.contains(QLatin1String("six times")));

        for (const QString &output : {json.out, json.err, text.out, text.err})
            QVERIFY2(!output.contains(password), qPrintable(output));
        const QByteArray recorded = historyBytes().mid(recordedBefore.size());
        QVERIFY(!recorded.contains(password.toUtf8()));
        QCOMPARE(recorded.count('\n'), 2);

        // The history lists it as a code made, not as a screen's run.
        const Outcome history = run({QStringLiteral("history"), QStringLiteral("--json")});
        const QJsonObject entry = QJsonDocument::fromJson(history.out.toUtf8()).array().last().toObject();
        QCOMPARE(entry.value(QStringLiteral("kind")).toString(), QStringLiteral("enrollmentQr"));
        QCOMPARE(entry.value(QStringLiteral("wifiSsid")).toString(), QStringLiteral("Lobby"));
        QCOMPARE(entry.value(QStringLiteral("apkVersion")).toString(), QStringLiteral("4.2.0"));
        QCOMPARE(entry.value(QStringLiteral("signerSha256")).toString(), m_signerSha256);
        const Outcome table = run({QStringLiteral("history")});
        const QString last = table.out.trimmed().split(QLatin1Char('\n')).last();
        QVERIFY2(last.contains(QLatin1String("Enrollment QR code")) && last.contains(QLatin1String("Lobby")), qPrintable(last));
        const Outcome csv = run({QStringLiteral("history"), QStringLiteral("--csv")});
        QVERIFY2(csv.out.trimmed().endsWith(QLatin1String(",enrollmentQr")), qPrintable(csv.out));
    }

    void refusesAnApkWithoutReceiver()
    {
        if (!m_signing->available())
            QSKIP(ApkSigning::skipReason);
        const QString png = m_folder + QStringLiteral("/refused.png");
        const QByteArray recordedBefore = historyBytes();
        const Outcome outcome = run({QStringLiteral("enroll-qr"), QStringLiteral("--apk"), apk(QStringLiteral("no-receiver")),
                                     QStringLiteral("--apk-url"), apkUrl, QStringLiteral("--png"), png});
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.err.contains(EnrollmentMessages::noAdminReceiver()), qPrintable(outcome.err));
        QVERIFY(outcome.out.isEmpty());
        QVERIFY(!QFile::exists(png));
        QCOMPARE(historyBytes(), recordedBefore);
    }

    void warnsOfMissingProvisioningActivities()
    {
        if (!m_signing->available())
            QSKIP(ApkSigning::skipReason);
        const Outcome outcome = run({QStringLiteral("enroll-qr"), QStringLiteral("--apk"), apk(QStringLiteral("no-activities")),
                                     QStringLiteral("--apk-url"), QStringLiteral("http://192.168.1.5/tessary.apk"),
                                     QStringLiteral("--json")});
        QCOMPARE(outcome.exitCode, 0);
        QVERIFY2(outcome.err.contains(EnrollmentMessages::noProvisioningActivities()), qPrintable(outcome.err));
        QVERIFY2(outcome.err.contains(EnrollmentMessages::unencryptedAddress()), qPrintable(outcome.err));
        // No Wi-Fi asked for: no Wi-Fi keys, and nothing read from standard input.
        QVERIFY(!QJsonDocument::fromJson(outcome.out.toUtf8()).object().contains(EnrollmentPayload::ssidKey));
    }

    // The published build, fetched and verified as a run does; the code names where the
    // server said it lies.
    void publishedBuild()
    {
        if (!m_signing->available())
            QSKIP(ApkSigning::skipReason);
        const QByteArray bytes = ApkSigning::contents(apk(QStringLiteral("tessary")));
        HttpStub halvex;
        halvex.setJson(QStringLiteral("/api/app/version?platform=android"),
                       QJsonDocument(QJsonObject{{QStringLiteral("versionName"), QStringLiteral("4.2.0")},
                                                 {QStringLiteral("url"), QStringLiteral("/files/tessary.apk")},
                                                 {QStringLiteral("sha256"),
                                                  QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}})
                           .toJson());
        halvex.setResponse(QStringLiteral("/files/tessary.apk"), {200, bytes, -1, {}, -1});
        const QString server = halvex.baseUrl().toString();
        const Outcome outcome = run({QStringLiteral("enroll-qr"), QStringLiteral("--server"), server, QStringLiteral("--wifi"),
                                     QStringLiteral("Guest"), QStringLiteral("--wifi-security"), QStringLiteral("none"),
                                     QStringLiteral("--json")});
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
        const QJsonObject shown = QJsonDocument::fromJson(outcome.out.toUtf8()).object();
        QCOMPARE(shown.value(EnrollmentPayload::locationKey).toString(), server + QStringLiteral("/files/tessary.apk"));
        QCOMPARE(shown.value(EnrollmentPayload::checksumKey).toString(), checksum());
        QVERIFY(!shown.contains(EnrollmentPayload::passwordKey));
        QVERIFY2(outcome.err.contains(EnrollmentMessages::unencryptedAddress()), qPrintable(outcome.err));

        // A download that doesn't match the digest the server published makes no code.
        halvex.setJson(QStringLiteral("/api/app/version?platform=android"),
                       QJsonDocument(QJsonObject{{QStringLiteral("versionName"), QStringLiteral("4.2.1")},
                                                 {QStringLiteral("url"), QStringLiteral("/files/tessary.apk")},
                                                 {QStringLiteral("sha256"), QString(64, QLatin1Char('0'))}})
                           .toJson());
        const Outcome mismatch = run({QStringLiteral("enroll-qr"), QStringLiteral("--server"), server + QStringLiteral("/"),
                                      QStringLiteral("--json")});
        QCOMPARE(mismatch.exitCode, 1);
        QVERIFY(mismatch.out.isEmpty());
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("fragment");
        const QString e = QStringLiteral("enroll-qr");
        const QString a = QStringLiteral("--apk");
        const QString u = QStringLiteral("--apk-url");
        const QString some = QStringLiteral("/nonexistent.apk");
        QTest::newRow("--apk alone") << QStringList{e, a, some} << QByteArray() << "--apk-url";
        QTest::newRow("--apk-url alone") << QStringList{e, u, apkUrl} << QByteArray() << "--apk-url";
        QTest::newRow("--apk and --server") << QStringList{e, a, some, u, apkUrl, QStringLiteral("--server"), QStringLiteral("https://h.example.com")}
                                            << QByteArray() << "not both";
        QTest::newRow("missing file") << QStringList{e, a, some, u, apkUrl} << QByteArray() << "no such APK file";
        QTest::newRow("unknown security") << QStringList{e, QStringLiteral("--wifi"), QStringLiteral("L"), QStringLiteral("--wifi-security"),
                                                         QStringLiteral("WPA3")}
                                          << QByteArray() << "--wifi-security";
        QTest::newRow("hidden without a network") << QStringList{e, QStringLiteral("--wifi-hidden")} << QByteArray() << "needs --wifi";
        QTest::newRow("no password on stdin") << QStringList{e, QStringLiteral("--wifi"), QStringLiteral("L")} << QByteArray()
                                              << "standard input";
        QTest::newRow("short WPA password") << QStringList{e, QStringLiteral("--wifi"), QStringLiteral("L")} << QByteArray("short\n")
                                            << "8 to 63";
        QTest::newRow("bad locale") << QStringList{e, QStringLiteral("--locale"), QStringLiteral("German")} << QByteArray() << "--locale";
        QTest::newRow("bad time zone") << QStringList{e, QStringLiteral("--time-zone"), QStringLiteral("CET+1")} << QByteArray()
                                       << "--time-zone";
        QTest::newRow("an argument") << QStringList{e, QStringLiteral("screen")} << QByteArray() << "no arguments";
        QTest::newRow("option of another command") << QStringList{e, QStringLiteral("--code"), QStringLiteral("123456")} << QByteArray()
                                                   << "does not take --code";
        QTest::newRow("server not http") << QStringList{e, QStringLiteral("--server"), QStringLiteral("file:///etc")} << QByteArray()
                                         << "--server";
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QString, fragment);
        const Outcome outcome = run(arguments, input);
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY2(outcome.err.contains(fragment), qPrintable(outcome.err));
        QVERIFY(!outcome.err.contains(QLatin1String("short\n")));
    }

    void helpNamesIt()
    {
        const Outcome help = run({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains(QLatin1String("enroll-qr")));
        QVERIFY(help.out.contains(QLatin1String("--wifi-security")));
    }
};

QTEST_GUILESS_MAIN(TestEnrollQr)
#include "tst_enrollqr.moc"
