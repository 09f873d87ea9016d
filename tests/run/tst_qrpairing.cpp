#include "cli/terminalqr.h"
#include "qr/qrmatrix.h"
#include "qr/qrpng.h"
#include "run/qrpairing.h"
#include "run/qrpairingwatcher.h"
#include "setup/setupmodel.h"

#include "support/fakeadb.h"
#include "support/runview.h"
#include "support/testenvironment.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Pairing by QR code: the payload, the code that carries it, and the watcher that spots
// the screen that scanned it.
class TestQrPairing : public QObject
{
    Q_OBJECT

    // What a phone would read from the code: zbarimg decodes the PNG the tool writes,
    // independently of libqrencode.
    static QString scan(const QrMatrix &matrix)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("code.png"));
        QString error;
        if (!QrPng::savePrivately(matrix, path, &error, 6))
            return QStringLiteral("<not saved: %1>").arg(error);
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
        if (!zbar.waitForFinished(20000)) {
            zbar.kill();
            zbar.waitForFinished();
        }
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }

    static MdnsService service(const QString &instance, MdnsService::Kind kind, const QString &host, qint64 port)
    {
        return MdnsService{instance, kind, host, port};
    }

private Q_SLOTS:
    void initTestCase() { TestEnvironment::isolate(); }

    void payloadFormat()
    {
        const QRegularExpression name(QStringLiteral("^tessary-[A-Za-z0-9]{10}$"));
        const QRegularExpression password(QStringLiteral("^[A-Za-z0-9]{12}$"));
        QSet<QString> seen;
        QSet<QChar> characters;
        for (int i = 0; i < 200; ++i) {
            const QrPairingPayload payload = QrPairingPayload::generate();
            QVERIFY2(name.match(payload.serviceName).hasMatch(), qPrintable(payload.serviceName));
            QVERIFY2(password.match(payload.password).hasMatch(), qPrintable(payload.password));
            QCOMPARE(payload.text(),
                     QStringLiteral("WIFI:T:ADB;S:") + payload.serviceName + QStringLiteral(";P:") + payload.password
                         + QStringLiteral(";;"));
            seen << payload.serviceName << payload.password;
            for (QChar c : payload.password)
                characters << c;
        }
        QCOMPARE(seen.size(), 400);
        // The whole alphabet is in use, not just a corner of it.
        QVERIFY2(characters.size() > 55, qPrintable(QString::number(characters.size())));
    }

    void codeCarriesThePayload()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QSKIP("zbarimg (zbar-tools) is not installed");
        const QrPairingPayload payload = QrPairingPayload::generate();
        const std::optional<QrMatrix> matrix = QrMatrix::encode(payload.text());
        QVERIFY(matrix);
        QCOMPARE(scan(*matrix), payload.text());
    }

    void terminalRenderingKeepsEveryModule()
    {
        const std::optional<QrMatrix> matrix = QrMatrix::encode(QrPairingPayload::generate().text());
        QVERIFY(matrix);
        const QStringList lines = TerminalQr::render(*matrix, false).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const int extent = matrix->size() + 2 * QrMatrix::quietZone;
        QCOMPARE(lines.size(), (extent + 1) / 2);
        for (int y = 0; y < extent; ++y) {
            QCOMPARE(lines[y / 2].size(), extent);
            for (int x = 0; x < extent; ++x) {
                const QChar cell = lines[y / 2][x];
                const bool top = cell == QChar(0x2588) || cell == QChar(0x2580);
                const bool bottom = cell == QChar(0x2588) || cell == QChar(0x2584);
                const int mx = x - QrMatrix::quietZone;
                const int my = y - QrMatrix::quietZone;
                const bool expected = mx >= 0 && my >= 0 && mx < matrix->size() && my < matrix->size()
                                      && matrix->dark(mx, my);
                QCOMPARE(y % 2 == 0 ? top : bottom, expected);
            }
        }
        // Forced colours wrap every line in dark-on-light and reset afterwards.
        for (const QString &line : TerminalQr::render(*matrix, true).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QVERIFY(line.startsWith(QStringLiteral("\x1b[30;107m")));
            QVERIFY(line.endsWith(QStringLiteral("\x1b[0m")));
        }
    }

    void findService_data()
    {
        using Kind = MdnsService::Kind;
        QTest::addColumn<QList<MdnsService>>("services");
        QTest::addColumn<QString>("host"); // empty: none found
        const QString name = QStringLiteral("tessary-Ab3dEf7hIj");
        QTest::newRow("among others")
            << QList<MdnsService>{service(QStringLiteral("adb-X-1"), Kind::pairing, QStringLiteral("10.0.0.1"), 1),
                                  service(name, Kind::pairing, QStringLiteral("10.0.0.2"), 2),
                                  service(QStringLiteral("adb-Y"), Kind::connect, QStringLiteral("10.0.0.3"), 3)}
            << QStringLiteral("10.0.0.2");
        QTest::newRow("trailing dot") << QList<MdnsService>{service(name + QLatin1Char('.'), Kind::pairing, QStringLiteral("10.0.0.4"), 4)}
                                      << QStringLiteral("10.0.0.4");
        QTest::newRow("with its service type")
            << QList<MdnsService>{service(name + QStringLiteral("._adb-tls-pairing._tcp."), Kind::pairing, QStringLiteral("10.0.0.5"), 5)}
            << QStringLiteral("10.0.0.5");
        QTest::newRow("other pairing names only")
            << QList<MdnsService>{service(QStringLiteral("tessary-Ab3dEf7hI"), Kind::pairing, QStringLiteral("10.0.0.6"), 6),
                                  service(name + QLatin1Char('x'), Kind::pairing, QStringLiteral("10.0.0.7"), 7),
                                  service(QStringLiteral("studio-g@<xeYnap/"), Kind::pairing, QStringLiteral("10.0.0.8"), 8)}
            << QString();
        QTest::newRow("same name but a connect service")
            << QList<MdnsService>{service(name, Kind::connect, QStringLiteral("10.0.0.9"), 9)} << QString();
    }
    void findService()
    {
        QFETCH(QList<MdnsService>, services);
        QFETCH(QString, host);
        const std::optional<MdnsService> found = QrPairing::findService(services, QStringLiteral("tessary-Ab3dEf7hIj"));
        QCOMPARE(found ? found->host : QString(), host);
    }

    void watcherStartsTheRunForTheScannedScreen()
    {
        FakeAdb fake;
        fake.install();
        const QrPairingPayload payload = QrPairingPayload::generate();
        // Only the payload's password pairs; then the screen refuses to connect (enough to see the run).
        fake.setRules({FakeAdb::rule({QStringLiteral("pair"), QStringLiteral("10.0.0.2:37999")},
                                     QStringLiteral("Successfully paired to 10.0.0.2:37999 [guid=adb-X]"),
                                     {{QStringLiteral("stdin"), payload.password + QLatin1Char('\n')}}),
                       FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")}, {}),
                       FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")}, {})});
        SetupModel model;
        model.setTimings({std::chrono::milliseconds(5), std::chrono::milliseconds(50), std::chrono::milliseconds(200)});
        // A local APK: the run goes to the screen without asking a server.
        const QString apk = TestEnvironment::freshFolder(QStringLiteral("apk")) + QStringLiteral("/Tessary.apk");
        QFile file(apk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04 Tessary");
        file.close();
        QVERIFY(model.chooseLocalApk(apk));
        const std::unique_ptr<QrPairingWatcher> watching(model.watchQrPairing(payload, std::chrono::seconds(30)));
        QrPairingWatcher &watcher = *watching;
        QSignalSpy scanned(&watcher, &QrPairingWatcher::scanned);

        Q_EMIT model.discovery()->mdnsServicesListed({service(QStringLiteral("adb-other"), MdnsService::Kind::pairing, QStringLiteral("10.0.0.1"), 1)});
        QCOMPARE(scanned.count(), 0);
        QVERIFY(!RunView::busy(model));

        Q_EMIT model.discovery()->mdnsServicesListed({service(payload.serviceName, MdnsService::Kind::pairing, QStringLiteral("10.0.0.2"), 37999)});
        QCOMPARE(scanned.count(), 1);
        QVERIFY(!watcher.watching());
        QVERIFY(RunView::busy(model));
        QCOMPARE(RunView::activeScreenLabel(model), std::optional(QStringLiteral("10.0.0.2")));

        QSignalSpy finished(&model, &SetupModel::runFinished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(RunView::steps(model)[0].state, StepState::done);
        QCOMPARE(fake.inputsTo({QStringLiteral("pair"), QStringLiteral("10.0.0.2:37999")}), QStringList{payload.password + QLatin1Char('\n')});
        QVERIFY(!RunView::log(model).contains(payload.password));
        QVERIFY(RunView::log(model).contains(QStringLiteral("$ adb pair 10.0.0.2:37999 ************")));
        // No connect port was ever advertised: the run waits for discovery, then says so.
        QCOMPARE(RunView::steps(model)[1].state, StepState::failed);

        // A second listing of the same service starts nothing more.
        Q_EMIT model.discovery()->mdnsServicesListed({service(payload.serviceName, MdnsService::Kind::pairing, QStringLiteral("10.0.0.2"), 37999)});
        QCOMPARE(scanned.count(), 1);
        QVERIFY(!RunView::busy(model));
    }

    void watcherGivesUpAfterItsPatience()
    {
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        const QrPairingPayload payload = QrPairingPayload::generate();
        const std::unique_ptr<QrPairingWatcher> watching(model.watchQrPairing(payload, std::chrono::milliseconds(30)));
        QrPairingWatcher &watcher = *watching;
        QSignalSpy timedOut(&watcher, &QrPairingWatcher::timedOut);
        QSignalSpy scanned(&watcher, &QrPairingWatcher::scanned);
        QVERIFY(timedOut.wait(5000));
        Q_EMIT model.discovery()->mdnsServicesListed({service(payload.serviceName, MdnsService::Kind::pairing, QStringLiteral("10.0.0.2"), 1)});
        QCOMPARE(scanned.count(), 0);
        QVERIFY(!RunView::busy(model));
    }
};

QTEST_MAIN(TestQrPairing)
#include "tst_qrpairing.moc"
