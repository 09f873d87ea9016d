#include "base/messages.h"
#include "history/record.h"

#include <QJsonDocument>
#include <QTest>

#include <algorithm>

namespace {

// A line as JSON text, written with ' for " so that it reads.
QJsonObject json(const char *text)
{
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(QByteArray(text).replace('\'', '"'), &error).object();
    if (error.error != QJsonParseError::NoError)
        qFatal("%s: %s", text, qPrintable(error.errorString()));
    return object;
}

// "a b c": the keys a line keeps aside, in order.
QStringList words(const char *spaced)
{
    return QString::fromLatin1(spaced).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QDateTime utc(const char *iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs); }

QString cancelledInEnglish() { return QString::fromUtf8(Messages::cancelled.english()); }

History::Record finishedRun()
{
    History::Record run;
    run.started = utc("2024-05-01T10:00:00.000Z");
    run.finished = utc("2024-05-01T10:03:12.345Z");
    run.screen = QStringLiteral("Panel A10 \u2022 Android 14");
    run.adbSerial = QStringLiteral("192.168.1.50:41567");
    run.serialNumber = QStringLiteral("R58M123ABCD");
    run.usbPort = QStringLiteral("1-1.2");
    run.model = QStringLiteral("Panel A10");
    run.android = QStringLiteral("14");
    run.apkPublished = true;
    run.apkVersion = QStringLiteral("2.4.0");
    run.apkFile = QStringLiteral("Tessary-2.4.0.apk");
    run.apkSha256 = QStringLiteral("ab12");
    run.apkVerified = true;
    run.apkPackage = QStringLiteral("com.tessary.app");
    run.apkVersionCode = 2030100;
    run.apkSigner = QStringLiteral("3fa2");
    run.apkSignatureVerified = false;
    run.steps = {{QStringLiteral("Pair"), QStringLiteral("done"), QString()},
                 {QStringLiteral("Install"), QStringLiteral("failed"), QStringLiteral("No space left")}};
    run.log = QStringLiteral("$ adb pair\r\nline 2\n");
    run.outcome = Outcome::failure(Reason::installFailed, QStringLiteral("Install failed."));
    return run;
}

History::Record enrollmentCode(bool published)
{
    History::Record code;
    code.kind = History::Record::enrollmentQrKind;
    code.finished = utc("2024-05-02T08:00:00.000Z");
    code.screen = QStringLiteral("Enrollment QR code");
    code.outcome = Outcome::success(QStringLiteral("Enrollment QR code made for the Wi-Fi Lobby"));
    code.apkPackage = QStringLiteral("com.tessary.app");
    code.apkVersion = QStringLiteral("4.2.0");
    code.apkVersionCode = 420;
    code.apkSha256 = QStringLiteral("ab12");
    code.apkPublished = published;
    code.apkLocation = QStringLiteral("https://halvex.example.com/t.apk");
    code.adminComponent = QStringLiteral("com.tessary.app/.Admin");
    code.signerSha256 = QStringLiteral("3fa2");
    code.wifiSsid = QStringLiteral("Lobby");
    code.wifiSecurity = QStringLiteral("WPA");
    code.locale = QStringLiteral("en_GB");
    code.timeZone = QStringLiteral("Europe/London");
    code.log = QStringLiteral("SSID: Lobby");
    if (published)
        code.server = QStringLiteral("halvex.example.com");
    return code;
}

} // namespace

Q_DECLARE_METATYPE(History::Record)

// One line of history.jsonl, read and written: lines of older and newer versions and hand-edited
// ones read as far as they can and come back as they were; what this version writes reads back
// the same and keeps the keys and value types stored files and scripts know.
class TestRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineComesBackAsRead_data()
    {
        QTest::addColumn<QJsonObject>("line");
        QTest::addColumn<bool>("run");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("serialNumber"); // "-": none
        QTest::addColumn<qint64>("versionCode");   // -1: none
        QTest::addColumn<QStringList>("unknown");  // the keys it keeps as read

        const QString none = QStringLiteral("-");
        QJsonObject older = json("{'finished':'2024-05-01T10:00:00.000Z','screen':'Panel A10',"
            "'adbSerial':'192.168.1.50:41567','serialNumber':'R58M123ABCD','success':false,'log':'$ adb pair\\n'}");
        older.insert(QStringLiteral("message"), cancelledInEnglish());
        QTest::newRow("older run: no kind, no outcome, cancelled in English")
            << older << true << "cancelled" << "cancelled" << "R58M123ABCD" << qint64(-1) << QStringList();
        QTest::newRow("older run, succeeded, before the APK was read")
            << json("{'finished':'2024-05-01T10:00:00.000Z','screen':'Panel A10','serialNumber':'R58M123ABCD',"
                "'model':null,'android':'14','apkVersion':'2.1.0','apkSha256':'ab12','success':true,'message':'Done.',"
                "'steps':[{'title':'Pair','state':'done','detail':''}],'log':''}")
            << true << "succeeded" << "none" << "R58M123ABCD" << qint64(-1) << QStringList();
        QTest::newRow("run as written today")
            << json("{'started':'2024-05-01T10:00:00.000Z','finished':'2024-05-01T10:03:12.345Z','screen':'Panel A10',"
                "'adbSerial':'USB0001','serialNumber':null,'usbPort':'1-1','model':null,'android':null,'apkSource':'local',"
                "'apkVersion':'2.3.1','apkFile':'Tessary-2.3.1.apk','apkSha256':'ab12','apkVerified':null,"
                "'apkPackage':'com.tessary.app','apkVersionCode':231,'apkSigner':'3fa2','apkSignatureVerified':true,"
                "'steps':[{'title':'Pair','state':'failed','detail':'Cancelled'}],'log':'','success':false,"
                "'outcome':'cancelled','reason':'cancelled','message':'Stopped.'}")
            << true << "cancelled" << "cancelled" << none << qint64(231) << QStringList();
        QTest::newRow("enrollment code: its version code as text, no reason")
            << json("{'kind':'enrollmentQr','finished':'2024-05-02T08:00:00.000Z','screen':'Enrollment QR code',"
                "'success':true,'outcome':'succeeded','message':'Enrollment QR code made, without Wi-Fi',"
                "'apkPackage':'com.tessary.app','apkVersion':'4.2.0','apkVersionCode':'420','apkSha256':'',"
                "'apkSource':'published','apkLocation':'https://halvex.example.com/t.apk','adminComponent':'c/.A',"
                "'signerSha256':'3fa2','wifiSsid':'','wifiSecurity':'','locale':'','timeZone':'','log':'{}',"
                "'server':'halvex.example.com'}")
            << false << "succeeded" << "none" << none << qint64(420) << QStringList();
        QTest::newRow("newer version: keys this one does not know")
            << json("{'finished':'2024-05-01T10:00:00.000Z','serialNumber':'R58M123ABCD','success':true,"
                "'outcome':'succeeded','reason':'solarFlare','message':'','batteryLevel':87,"
                "'apps':[{'package':'com.tessary.app'}],'steps':[{'title':'Pair','state':'done','detail':'','ms':120}]}")
            << true << "succeeded" << "none" << "R58M123ABCD" << qint64(-1)
            << words("apps batteryLevel reason steps");
        QTest::newRow("newer version: a kind this one does not know")
            << json("{'kind':'screenWiped','finished':'2024-05-01T10:00:00.000Z','serialNumber':'R58M123ABCD',"
                "'success':true,'outcome':'succeeded','message':'','wiped':{'factoryReset':true}}")
            << false << "succeeded" << "none" << "R58M123ABCD" << qint64(-1) << words("wiped");
        QTest::newRow("values of another type")
            << json("{'kind':5,'finished':1714557600,'started':'yesterday','screen':null,'serialNumber':42,"
                "'model':['Panel'],'success':'true','message':false,'apkVersionCode':'2030100','apkVerified':'yes',"
                "'apkSource':'sideloaded','steps':'none','log':{'text':'x'}}")
            << true << "failed" << "none" << none << qint64(2030100)
            << words("apkSource apkVerified apkVersionCode finished kind log message model screen serialNumber "
                     "started steps success");
        QTest::newRow("times written otherwise, a version code with a fraction")
            << json("{'finished':'2024-05-01T12:00:00+02:00','started':'2024-05-01T09:58:00Z','apkVersionCode':2.5,"
                "'operator':'Sam','wifiSsid':'Lobby'}")
            << true << "failed" << "none" << none << qint64(-1)
            << words("apkVersionCode finished operator started wifiSsid");
    }
    void lineComesBackAsRead()
    {
        QFETCH(QJsonObject, line);
        QFETCH(bool, run);
        QFETCH(QString, outcome);
        QFETCH(QString, reason);
        QFETCH(QString, serialNumber);
        QFETCH(qint64, versionCode);
        QFETCH(QStringList, unknown);

        const History::Record record = History::Record::fromJson(line);
        QCOMPARE(record.toJson(), line);
        // What it read, it read into the fields: only what they cannot say stays aside.
        QCOMPARE(record.unknown.keys(), unknown);
        QCOMPARE(record.isRun(), run);
        QCOMPARE(Outcome::kindName(record.outcome.kind), outcome);
        QCOMPARE(Reasons::code(record.outcome.reason), reason);
        QCOMPARE(record.serialNumber.value_or(QStringLiteral("-")), serialNumber);
        QCOMPARE(record.apkVersionCode.value_or(-1), versionCode);
    }

    // The times a line holds: one written otherwise reads as the same moment, and the text
    // of one that reads as none stays there to be shown.
    void times()
    {
        const History::Record shifted = History::Record::fromJson(json("{'finished':'2024-05-01T12:00:00+02:00'}"));
        QCOMPARE(shifted.finished, utc("2024-05-01T10:00:00.000Z"));
        QCOMPARE(History::Record::fromJson(json("{'finished':'yesterday'}")).finishedText(),
                 QStringLiteral("yesterday"));
        QCOMPARE(History::Record::fromJson(json("{'finished':'2024-05-01T10:00:00.000Z'}")).finishedText(),
                 QStringLiteral("2024-05-01T10:00:00.000Z"));
        QCOMPARE(History::Record::fromJson({}).finishedText(), QString());
    }

    // What this version writes: the keys and value types of every line before it (a run's
    // unknown facts null, its version code a number; an enrollment code's version code text,
    // no reason, no serial), and read back, the same record.
    void writtenThenRead_data()
    {
        QTest::addColumn<History::Record>("record");
        QTest::addColumn<QJsonObject>("line");

        QTest::newRow("run, every fact known") << finishedRun() << json("{"
            "'started':'2024-05-01T10:00:00.000Z','finished':'2024-05-01T10:03:12.345Z','screen':'Panel A10 • Android 14',"
            "'adbSerial':'192.168.1.50:41567','serialNumber':'R58M123ABCD','usbPort':'1-1.2','model':'Panel A10',"
            "'android':'14','apkSource':'published','apkVersion':'2.4.0','apkFile':'Tessary-2.4.0.apk','apkSha256':'ab12',"
            "'apkVerified':true,'apkPackage':'com.tessary.app','apkVersionCode':2030100,'apkSigner':'3fa2',"
            "'apkSignatureVerified':false,'steps':[{'title':'Pair','state':'done','detail':''},"
            "{'title':'Install','state':'failed','detail':'No space left'}],'log':'$ adb pair\\r\\nline 2\\n',"
            "'success':false,'outcome':'failed','reason':'installFailed','message':'Install failed.'}");
        History::Record unlearned;
        unlearned.started = utc("2024-05-01T10:00:00.000Z");
        unlearned.finished = unlearned.started;
        unlearned.screen = QStringLiteral("192.168.1.50");
        unlearned.outcome = Outcome::failure(Reason::cancelled, Messages::cancelled);
        QJsonObject unlearnedLine = json("{"
            "'started':'2024-05-01T10:00:00.000Z','finished':'2024-05-01T10:00:00.000Z','screen':'192.168.1.50',"
            "'adbSerial':null,'serialNumber':null,'usbPort':null,'model':null,'android':null,'apkSource':'local',"
            "'apkVersion':null,'apkFile':null,'apkSha256':null,'apkVerified':null,'apkPackage':null,'apkVersionCode':null,"
            "'apkSigner':null,'apkSignatureVerified':null,'steps':[],'log':'','success':false,'outcome':'cancelled',"
            "'reason':'cancelled'}");
        unlearnedLine.insert(QStringLiteral("message"), cancelledInEnglish());
        QTest::newRow("run, nothing learned") << unlearned << unlearnedLine;
        QTest::newRow("enrollment code, published APK") << enrollmentCode(true) << json("{"
            "'kind':'enrollmentQr','finished':'2024-05-02T08:00:00.000Z','screen':'Enrollment QR code','success':true,"
            "'outcome':'succeeded','message':'Enrollment QR code made for the Wi-Fi Lobby','apkPackage':'com.tessary.app',"
            "'apkVersion':'4.2.0','apkVersionCode':'420','apkSha256':'ab12','apkSource':'published',"
            "'apkLocation':'https://halvex.example.com/t.apk','adminComponent':'com.tessary.app/.Admin',"
            "'signerSha256':'3fa2','wifiSsid':'Lobby','wifiSecurity':'WPA','locale':'en_GB','timeZone':'Europe/London',"
            "'log':'SSID: Lobby','server':'halvex.example.com'}");
        QTest::newRow("enrollment code, local APK") << enrollmentCode(false) << json("{"
            "'kind':'enrollmentQr','finished':'2024-05-02T08:00:00.000Z','screen':'Enrollment QR code','success':true,"
            "'outcome':'succeeded','message':'Enrollment QR code made for the Wi-Fi Lobby','apkPackage':'com.tessary.app',"
            "'apkVersion':'4.2.0','apkVersionCode':'420','apkSha256':'ab12','apkSource':'local',"
            "'apkLocation':'https://halvex.example.com/t.apk','adminComponent':'com.tessary.app/.Admin',"
            "'signerSha256':'3fa2','wifiSsid':'Lobby','wifiSecurity':'WPA','locale':'en_GB','timeZone':'Europe/London',"
            "'log':'SSID: Lobby'}");
    }
    void writtenThenRead()
    {
        QFETCH(History::Record, record);
        QFETCH(QJsonObject, line);
        QCOMPARE(record.toJson(), line);
        const History::Record read = History::Record::fromJson(line);
        QVERIFY(read.unknown.isEmpty());
        QVERIFY(read.absent.isEmpty());
        QVERIFY2(read == record, QJsonDocument(read.toJson()).toJson().constData());
    }

    // The command line's report of a run: its screen, outcome, steps and log as the line has them.
    void summary()
    {
        const History::Record run = finishedRun();
        const QJsonObject line = run.toJson();
        QJsonObject expected;
        for (const char *key : {"screen", "success", "outcome", "reason", "message", "steps", "log"})
            expected.insert(QLatin1String(key), line.value(QLatin1String(key)));
        QCOMPARE(run.summaryJson(), expected);
    }
};

QTEST_GUILESS_MAIN(TestRecord)
#include "tst_record.moc"
