#include "base/messages.h"
#include "discovery/discovery.h"
#include "setup/setupmodel.h"

#include "support/fakeadb.h"
#include "support/runview.h"
#include "support/testenvironment.h"

#include <QCoro/QCoroTask>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <signal.h>

Q_DECLARE_METATYPE(Screen)

namespace {

using namespace std::chrono_literals;

Screen network(const QString &host, const QString &label, std::optional<QString> pair,
               std::optional<QString> connect, std::optional<QString> serial = std::nullopt,
               std::optional<QString> serialNumber = std::nullopt)
{
    return Screen{host, label, std::move(pair), std::move(connect), std::move(serial), false, std::move(serialNumber), {}};
}

Screen usb(const QString &serial, const QString &label, std::optional<QString> port = std::nullopt)
{
    return Screen{serial, label, std::nullopt, std::nullopt, serial, true, serial, std::move(port)};
}

QString describe(const QList<Screen> &screens)
{
    QStringList lines;
    for (const Screen &s : screens) {
        lines << QStringLiteral("%1 | %2 | pair=%3 | connect=%4 | serial=%5 | usb=%6 | number=%7 | port=%8")
                     .arg(s.id, s.label, s.pairingAddress.value_or(QStringLiteral("-")),
                          s.connectAddress.value_or(QStringLiteral("-")), s.adbSerial.value_or(QStringLiteral("-")),
                          s.isUSB ? QStringLiteral("yes") : QStringLiteral("no"),
                          s.serialNumber.value_or(QStringLiteral("-")), s.usbPort.value_or(QStringLiteral("-")));
    }
    return lines.join(QLatin1Char('\n'));
}

const QString mdnsHeader = QStringLiteral("List of discovered mdns services\n");
const QString devicesHeader = QStringLiteral("List of devices attached\n");

// A USB screen that is listed while the state says "plugged"; `unplugged` adds to the
// rule that answers the empty listing.
QJsonArray pluggableScreenRules(const QJsonObject &unplugged = {})
{
    const QString attached = devicesHeader
        + QStringLiteral("R58M40ABCDE            device usb:1-1 product:a52qnsxx model:Panel_A10 device:a52q transport_id:1\n");
    return {FakeAdb::rule({QStringLiteral("start-server")}, {}),
            FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")}, mdnsHeader),
            FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")}, attached,
                          {{QStringLiteral("if"), QJsonObject{{QStringLiteral("plugged"), true}}}}),
            FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")}, devicesHeader, unplugged)};
}

} // namespace

// Folding the two listings into screens, and the discovery loop over a fake adb.
class TestDiscovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::isolate(); }
    void init() { qunsetenv("ANDROID_HOME"); }

    void merge_data()
    {
        QTest::addColumn<QString>("mdns");
        QTest::addColumn<QString>("devices");
        QTest::addColumn<QList<Screen>>("expected");

        const QString host = QStringLiteral("192.168.1.50");
        const QString pairLine = QStringLiteral("adb-R58M123ABCD-QXjCrW\t_adb-tls-pairing._tcp\t192.168.1.50:37001\n");
        const QString connectLine = QStringLiteral("adb-R58M123ABCD-Xyz12a\t_adb-tls-connect._tcp\t192.168.1.50:41567\n");
        const QString pairAddress = QStringLiteral("192.168.1.50:37001");
        const QString connectAddress = QStringLiteral("192.168.1.50:41567");
        const QString mdnsSerial = QStringLiteral("adb-R58M123ABCD-Xyz12a._adb-tls-connect._tcp");
        // The serial number inside the instance names "adb-R58M123ABCD-…".
        const QString number = QStringLiteral("R58M123ABCD");

        QTest::newRow("nothing") << mdnsHeader << devicesHeader << QList<Screen>{};
        QTest::newRow("pair and connect of one host")
            << mdnsHeader + pairLine + connectLine << devicesHeader
            << QList<Screen>{network(host, host, pairAddress, connectAddress, std::nullopt, number)};
        QTest::newRow("connected by address, with model")
            << mdnsHeader + connectLine
            << devicesHeader + QStringLiteral("192.168.1.50:41567     device product:a52qnsxx model:SM_A525F device:a52q transport_id:3\n")
            << QList<Screen>{network(host, QStringLiteral("SM A525F (192.168.1.50)"), std::nullopt, connectAddress, connectAddress, number)};
        QTest::newRow("connected by address, no model")
            << mdnsHeader + connectLine << devicesHeader + QStringLiteral("192.168.1.50:41567\tdevice\n")
            << QList<Screen>{network(host, host, std::nullopt, connectAddress, connectAddress, number)};
        QTest::newRow("connected by address, no service")
            << mdnsHeader
            << devicesHeader + QStringLiteral("10.0.0.7:5555          device product:p model:Panel_A10 device:d transport_id:2\n")
            << QList<Screen>{network(QStringLiteral("10.0.0.7"), QStringLiteral("Panel A10 (10.0.0.7)"), std::nullopt,
                                     std::nullopt, QStringLiteral("10.0.0.7:5555"))};
        QTest::newRow("mDNS-named serial with its service")
            << mdnsHeader + pairLine + connectLine
            << devicesHeader + mdnsSerial + QStringLiteral(" device product:a52qnsxx model:SM_A525F device:a52q transport_id:4\n")
            << QList<Screen>{network(host, QStringLiteral("SM A525F (192.168.1.50)"), pairAddress, connectAddress, mdnsSerial, number)};
        QTest::newRow("mDNS-named serial without model")
            << mdnsHeader + connectLine << devicesHeader + mdnsSerial + QStringLiteral("\tdevice\n")
            << QList<Screen>{network(host, host, std::nullopt, connectAddress, mdnsSerial, number)};
        QTest::newRow("mDNS-named serial, no matching instance")
            << mdnsHeader + QStringLiteral("adb-OTHER0000-abcdef\t_adb-tls-connect._tcp\t192.168.1.60:40000\n")
            << devicesHeader + mdnsSerial + QStringLiteral(" device product:a52qnsxx model:SM_A525F device:a52q transport_id:4\n")
            << QList<Screen>{network(QStringLiteral("192.168.1.60"), QStringLiteral("192.168.1.60"), std::nullopt,
                                     QStringLiteral("192.168.1.60:40000"), std::nullopt, QStringLiteral("OTHER0000"))};
        QTest::newRow("mDNS-named serial, no services") << mdnsHeader
                                                        << devicesHeader + mdnsSerial + QStringLiteral("\tdevice\n")
                                                        << QList<Screen>{};
        // A screen connected over IPv6 is a network screen, whichever form adb gives its serial, and
        // merges with its service (as the desktop's browser lists it, without brackets).
        const QString v6Connect = QStringLiteral("adb-WALL55XYZ-Qr7sT2\t_adb-tls-connect._tcp\t2001:db8::5:5555\n");
        const QString v6Line = QStringLiteral(" device product:wall55 model:Wall_55 device:wall55 transport_id:7\n");
        const QString v6Host = QStringLiteral("2001:db8::5");
        const QString v6Address = QStringLiteral("[2001:db8::5]:5555");
        const QString wall = QStringLiteral("Wall 55 (2001:db8::5)");
        const QString wallNumber = QStringLiteral("WALL55XYZ");
        QTest::newRow("IPv6 in brackets, with its service")
            << mdnsHeader + v6Connect << devicesHeader + v6Address + v6Line
            << QList<Screen>{network(v6Host, wall, std::nullopt, v6Address, v6Address, wallNumber)};
        QTest::newRow("IPv6 without brackets, with its service")
            << mdnsHeader + v6Connect << devicesHeader + QStringLiteral("2001:db8::5:5555") + v6Line
            << QList<Screen>{network(v6Host, wall, std::nullopt, v6Address, QStringLiteral("2001:db8::5:5555"), wallNumber)};
        QTest::newRow("IPv6 written otherwise by whoever connected")
            << mdnsHeader + v6Connect << devicesHeader + QStringLiteral("[2001:DB8:0::5]:5555") + v6Line
            << QList<Screen>{network(v6Host, wall, std::nullopt, v6Address, QStringLiteral("[2001:DB8:0::5]:5555"), wallNumber)};
        QTest::newRow("IPv6 with a letter first, in brackets")
            << mdnsHeader << devicesHeader + QStringLiteral("[fd00::5]:5555") + v6Line
            << QList<Screen>{network(QStringLiteral("fd00::5"), QStringLiteral("Wall 55 (fd00::5)"), std::nullopt, std::nullopt,
                                     QStringLiteral("[fd00::5]:5555"))};
        QTest::newRow("IPv6 with a letter first, without brackets")
            << mdnsHeader << devicesHeader + QStringLiteral("fd00::5:5555") + v6Line
            << QList<Screen>{network(QStringLiteral("fd00::5"), QStringLiteral("Wall 55 (fd00::5)"), std::nullopt, std::nullopt,
                                     QStringLiteral("fd00::5:5555"))};
        QTest::newRow("USB with model")
            << mdnsHeader
            << devicesHeader + QStringLiteral("0123456789ABCDEF       device usb:1-1 product:oriole model:Pixel_6 device:oriole transport_id:1\n")
            << QList<Screen>{usb(QStringLiteral("0123456789ABCDEF"), QStringLiteral("Pixel 6 (USB)"), QStringLiteral("1-1"))};
        QTest::newRow("USB without model")
            << mdnsHeader << devicesHeader + QStringLiteral("0123456789ABCDEF\tdevice\n")
            << QList<Screen>{usb(QStringLiteral("0123456789ABCDEF"), QStringLiteral("0123456789ABCDEF (USB)"))};
        // A screen on a cable that also advertises shows twice: USB never merges with the network.
        QTest::newRow("USB screen also advertising")
            << mdnsHeader + connectLine
            << devicesHeader + QStringLiteral("R58M123ABCD            device usb:1-4 product:a52qnsxx model:SM_A525F device:a52q transport_id:5\n")
            << QList<Screen>{network(host, host, std::nullopt, connectAddress, std::nullopt, number),
                             usb(QStringLiteral("R58M123ABCD"), QStringLiteral("SM A525F (USB)"), QStringLiteral("1-4"))};
        QTest::newRow("unauthorized and offline")
            << mdnsHeader + connectLine
            << devicesHeader + QStringLiteral("R58M40ABCDE            unauthorized usb:1-4 transport_id:5\n"
                                              "192.168.1.50:41567     offline transport_id:1\n")
            << QList<Screen>{network(host, host, std::nullopt, connectAddress, std::nullopt, number)};
        QTest::newRow("two connect lines: later wins")
            << mdnsHeader + connectLine + QStringLiteral("adb-R58M123ABCD-Xyz12a\t_adb-tls-connect._tcp\t192.168.1.50:42000\n")
            << devicesHeader << QList<Screen>{network(host, host, std::nullopt, QStringLiteral("192.168.1.50:42000"), std::nullopt, number)};
        QTest::newRow("connect then legacy: legacy wins")
            << mdnsHeader + connectLine + QStringLiteral("adb-R58M123ABCD\t_adb._tcp\t192.168.1.50:5555\n") << devicesHeader
            << QList<Screen>{network(host, host, std::nullopt, QStringLiteral("192.168.1.50:5555"), std::nullopt, number)};
        QTest::newRow("legacy then connect: connect wins")
            << mdnsHeader + QStringLiteral("adb-R58M123ABCD\t_adb._tcp.\t192.168.1.50:5555\n") + connectLine << devicesHeader
            << QList<Screen>{network(host, host, std::nullopt, connectAddress, std::nullopt, number)};
        // Code-point order: digits, then upper case, then lower case.
        QTest::newRow("sorted by label")
            << mdnsHeader + QStringLiteral("adb-X-1\t_adb-tls-connect._tcp\t10.0.0.9:40001\n")
            << devicesHeader + QStringLiteral("serialb                device usb:1-2 model:alpha transport_id:2\n"
                                              "seriala                device usb:1-3 model:Zeta transport_id:3\n"
                                              "serialc                device usb:1-4 model:Beta transport_id:4\n")
            << QList<Screen>{network(QStringLiteral("10.0.0.9"), QStringLiteral("10.0.0.9"), std::nullopt,
                                     QStringLiteral("10.0.0.9:40001"), std::nullopt, QStringLiteral("X")),
                             usb(QStringLiteral("serialc"), QStringLiteral("Beta (USB)"), QStringLiteral("1-4")),
                             usb(QStringLiteral("seriala"), QStringLiteral("Zeta (USB)"), QStringLiteral("1-3")),
                             usb(QStringLiteral("serialb"), QStringLiteral("alpha (USB)"), QStringLiteral("1-2"))};
        // U+1F600 sorts after U+FF21 by code point, though its UTF-16 form starts with a surrogate.
        QTest::newRow("sorted by code point beyond U+FFFF")
            << mdnsHeader
            << devicesHeader + QStringLiteral("\U0001F600ser          device usb:1-2 transport_id:2\n"
                                              "\uFF21ser              device usb:1-3 transport_id:3\n")
            << QList<Screen>{usb(QStringLiteral("\uFF21ser"), QStringLiteral("\uFF21ser (USB)"), QStringLiteral("1-3")),
                             usb(QStringLiteral("\U0001F600ser"), QStringLiteral("\U0001F600ser (USB)"), QStringLiteral("1-2"))};
    }
    void merge()
    {
        QFETCH(QString, mdns);
        QFETCH(QString, devices);
        QFETCH(QList<Screen>, expected);
        const QList<Screen> screens = Discovery::merge(MdnsService::parse(mdns), ConnectedDevice::parse(devices));
        QCOMPARE(describe(screens), describe(expected));
        QCOMPARE(screens, expected);
    }

    void passEqualToTheListPublishesNothing()
    {
        FakeAdb fake;
        fake.load(FakeScreen::defaultRules(), FakeScreen::initialState());
        fake.install();
        SetupModel model;
        QSignalSpy changed(model.discovery(), &Discovery::screensChanged);

        QCoro::waitFor(model.discovery()->refresh());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.discovery()->screens().size(), 1);
        QCoro::waitFor(model.discovery()->refresh());
        QCOMPARE(changed.count(), 1);

        // A changed field publishes again; discovery never writes to the log.
        fake.setState(QStringLiteral("connected"), true);
        QCoro::waitFor(model.discovery()->refresh());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(model.discovery()->screens().first().adbSerial, std::optional(FakeScreen::connectAddress));
        QVERIFY(RunView::log(model).isEmpty());
    }

    // What each adb can do decides the warning; no test reaches the machine's Avahi, so the
    // desktop's browser is unavailable here.
    void wifiWarning_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("checkOut");
        QTest::addColumn<QString>("checkErr");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("warning");
        const QString debian29 = QStringLiteral("Android Debug Bridge version 1.0.39\nVersion 29.0.6-debian\n");
        const QString debian34 = QStringLiteral("Android Debug Bridge version 1.0.41\nVersion 34.0.5-debian\n");
        QTest::newRow("adb 29") << debian29 << QString() << QStringLiteral("adb: unknown command mdns\n") << QString()
                                << QStringLiteral("adb: unknown command mdns\n") << Messages::oldAdb();
        QTest::newRow("Debian's adb 34 without Avahi")
            << debian34 << QStringLiteral("\n") << QString() << mdnsHeader << QString() << Messages::noAvahi();
        QTest::newRow("distro build without the mDNS service")
            << debian34 << QString() << QStringLiteral("error: unknown host service 'mdns:check'\n") << mdnsHeader
            << QStringLiteral("error: unknown host service 'mdns:services'\n") << Messages::noAvahi();
        QTest::newRow("platform-tools") << QStringLiteral("Android Debug Bridge version 1.0.41\nVersion 35.0.2-12147458\n")
                                        << QStringLiteral("mdns daemon version [Openscreen discovery 0.0.0]\n") << QString()
                                        << mdnsHeader << QString() << QString();
    }
    void wifiWarning()
    {
        QFETCH(QString, version);
        QFETCH(QString, checkOut);
        QFETCH(QString, checkErr);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, warning);
        FakeAdb fake;
        // adb prints its errors on stderr with status 1.
        const auto answer = [](const QStringList &args, const QString &out, const QString &err) {
            return FakeAdb::rule(args, out, {{QStringLiteral("err"), err}, {QStringLiteral("rc"), err.isEmpty() ? 0 : 1}});
        };
        const QJsonObject usbDevice = FakeAdb::rule(
            {QStringLiteral("devices"), QStringLiteral("-l")},
            devicesHeader + QStringLiteral("R58M40ABCDE            device usb:1-4 model:Panel_A10 transport_id:5\n"));
        QJsonArray rules{answer({QStringLiteral("version")}, version, {}),
                         answer({QStringLiteral("mdns"), QStringLiteral("check")}, checkOut, checkErr),
                         answer({QStringLiteral("mdns"), QStringLiteral("services")}, out, err), usbDevice};
        for (const QJsonValue &rule : FakeScreen::defaultRules())
            rules << rule;
        fake.load(rules, FakeScreen::initialState());
        fake.install();
        SetupModel model;
        QSignalSpy warned(model.discovery(), &Discovery::adbWarningChanged);

        QCoro::waitFor(model.discovery()->refresh());
        QCOMPARE(model.discovery()->adbWarning(), warning);
        QCOMPARE(model.discovery()->listingError(), std::nullopt);
        QCOMPARE(warned.count(), warning.isEmpty() ? 0 : 1);
        // The listing itself is unchanged: the USB screen still shows.
        QCOMPARE(describe(model.discovery()->screens()), describe({usb(QStringLiteral("R58M40ABCDE"), QStringLiteral("Panel A10 (USB)"), QStringLiteral("1-4"))}));
        QCoro::waitFor(model.discovery()->refresh());
        QCOMPARE(warned.count(), warning.isEmpty() ? 0 : 1);
        // What adb can do is read once per adb, not at every pass.
        QCOMPARE(fake.calls().count(QStringList{QStringLiteral("version")}), 1);
    }

    // A read that fails or runs out of time keeps the screens of the last good one; the operator
    // hears of it after three failed passes in a row, and no more once a read succeeds.
    void failedReadsKeepTheList_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QJsonObject>("failure");
        QTest::addColumn<QString>("error");
        // Only the hung read needs adb's limit scaled down; the good reads around it must still
        // finish within it on a loaded machine, so it stays at seconds.
        QTest::addColumn<double>("timeLimitScale");
        const QStringList devices{QStringLiteral("devices"), QStringLiteral("-l")};
        const QStringList services{QStringLiteral("mdns"), QStringLiteral("services")};
        const QJsonObject protocolFault{{QStringLiteral("err"), QStringLiteral("error: protocol fault (couldn't read status): Connection reset by peer")},
                                        {QStringLiteral("rc"), 1}};
        QTest::newRow("devices: adb's error") << devices << protocolFault
                                              << QStringLiteral("error: protocol fault (couldn't read status): Connection reset by peer")
                                              << 1.0;
        QTest::newRow("devices: no answer in time") << devices << QJsonObject{{QStringLiteral("hang"), true}}
                                                    << QStringLiteral("adb did not answer within") << 0.2;
        QTest::newRow("mdns services: adb's error") << services << protocolFault << QStringLiteral("error: protocol fault")
                                                    << 1.0;
    }
    void failedReadsKeepTheList()
    {
        QFETCH(QStringList, failing);
        QFETCH(QJsonObject, failure);
        QFETCH(QString, error);
        QFETCH(double, timeLimitScale);
        FakeAdb fake;
        QJsonObject failingRule = FakeAdb::rule(failing, {}, failure);
        failingRule.insert(QStringLiteral("if"), QJsonObject{{QStringLiteral("broken"), true}});
        fake.load({failingRule,
                   FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")},
                                 mdnsHeader + QStringLiteral("adb-SN77-QXjCrW\t_adb-tls-pairing._tcp\t192.168.1.77:37001\n")),
                   FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")},
                                 devicesHeader + QStringLiteral("R58M40ABCDE            device usb:1-1 model:Panel_A10 transport_id:1\n"))},
                  QJsonObject{{QStringLiteral("broken"), false}});
        fake.install();
        Discovery discovery(AdbChannel(fake.adbPath(), 100ms, timeLimitScale), 1h);
        QSignalSpy noticed(&discovery, &Discovery::noticeChanged);
        QCoro::waitFor(discovery.refresh());
        const QString seen = describe(discovery.screens());
        QCOMPARE(discovery.screens().size(), 2);
        QCOMPARE(discovery.listingError(), std::nullopt);

        fake.setState(QStringLiteral("broken"), true);
        for (int pass = 1; pass <= Discovery::failedPassesBeforeNotice; ++pass) {
            QCOMPARE(discovery.notice(), QString());
            QCoro::waitFor(discovery.refresh());
            QCOMPARE(describe(discovery.screens()), seen);
            QVERIFY2(discovery.listingError() && discovery.listingError()->contains(error),
                     qPrintable(discovery.listingError().value_or(QStringLiteral("(none)"))));
        }
        QVERIFY2(discovery.notice().contains(error), qPrintable(discovery.notice()));
        QCOMPARE(noticed.count(), 1);

        fake.setState(QStringLiteral("broken"), false);
        QCoro::waitFor(discovery.refresh());
        QCOMPARE(discovery.listingError(), std::nullopt);
        QCOMPARE(discovery.notice(), QString());
        QCOMPARE(describe(discovery.screens()), seen);
    }

    void noAdbRunsNothing()
    {
        FakeAdb fake; // present but not installed: the model cannot find it
        fake.load(FakeScreen::defaultRules(), FakeScreen::initialState());
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        QCOMPARE(model.adbChoice()->path(), std::nullopt);
        model.setTimings({20ms, 20ms, 200ms});
        QSignalSpy changed(model.discovery(), &Discovery::screensChanged);
        model.discovery()->start();
        model.discovery()->start();
        QCoro::waitFor(model.discovery()->refresh());
        QTest::qWait(100);
        QVERIFY(fake.calls().isEmpty());
        QVERIFY(model.discovery()->screens().isEmpty());
        QCOMPARE(changed.count(), 0);
    }

    void loopStartsServerOnceThenPassesForever()
    {
        FakeAdb fake;
        fake.load(FakeScreen::defaultRules(), FakeScreen::initialState());
        fake.install();
        auto model = std::make_unique<SetupModel>();
        model->setTimings({20ms, 50ms, 200ms});
        model->discovery()->start();
        model->discovery()->start();
        const QStringList mdns{QStringLiteral("mdns"), QStringLiteral("services")};
        const QStringList devices{QStringLiteral("devices"), QStringLiteral("-l")};
        QTRY_VERIFY_WITH_TIMEOUT(fake.calls().count(devices) >= 3, 10000);
        QCOMPARE(model->discovery()->screens().size(), 1);
        model.reset();
        // A pass under way still lists devices; after that the loop notices the model is gone.
        QTRY_COMPARE_WITH_TIMEOUT(fake.calls().last(), devices, 10000);
        QTest::qWait(300);

        const QList<QStringList> calls = fake.calls();
        QCOMPARE(calls.count(QStringList{QStringLiteral("start-server")}), 1);
        QCOMPARE(calls.first(), QStringList{QStringLiteral("start-server")});
        // Each pass lists services, then devices, never overlapping.
        for (qsizetype i = 1; i < calls.size(); ++i)
            QCOMPARE(calls[i], i % 2 ? mdns : devices);
        QTest::qWait(300);
        QCOMPARE(fake.calls().size(), calls.size());
    }

    // With the poll an hour away, only adb's own report of a change can bring a screen in or out.
    void trackedChangeBringsThePassForward()
    {
        FakeAdb fake;
        fake.load(pluggableScreenRules(), {});
        fake.install();
        SetupModel model;
        model.setTimings({20ms, 1h, 200ms});
        model.discovery()->start();
        const QStringList devices{QStringLiteral("devices"), QStringLiteral("-l")};
        QTRY_VERIFY_WITH_TIMEOUT(fake.calls().contains(devices), 10000);
        QVERIFY(model.discovery()->screens().isEmpty());

        fake.setState(QStringLiteral("plugged"), true);
        QTRY_COMPARE_WITH_TIMEOUT(model.discovery()->screens().size(), 1, 10000);
        QCOMPARE(model.discovery()->screens().first().usbPort, QStringLiteral("1-1"));
        fake.setState(QStringLiteral("plugged"), false);
        QTRY_VERIFY_WITH_TIMEOUT(model.discovery()->screens().isEmpty(), 10000);
        // The tracker itself is never in the transcript of calls a pass makes.
        QVERIFY(!fake.called({QStringLiteral("track-devices")}));
    }

    // A change reported while a pass waits for its listing may be newer than what that listing
    // shows: one more pass follows, so the change is not left to the next loop pass.
    void changeDuringAPassBringsAnotherPass()
    {
        FakeAdb fake;
        // The first pass's listing is read before the screen comes and answered after.
        fake.load(pluggableScreenRules({{QStringLiteral("until"), QStringLiteral("release")}}), {});
        fake.install();
        SetupModel model;
        model.setTimings({20ms, 1h, 200ms});
        model.discovery()->start();
        const QStringList devices{QStringLiteral("devices"), QStringLiteral("-l")};
        QTRY_VERIFY_WITH_TIMEOUT(fake.calls().contains(devices), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(model.discovery()->deviceTracker(), 10000);
        QSignalSpy reported(model.discovery()->deviceTracker(), &DeviceTracker::devicesChanged);

        fake.setState(QStringLiteral("plugged"), true);
        QTRY_VERIFY_WITH_TIMEOUT(!reported.isEmpty(), 10000);
        fake.setState(QStringLiteral("release"), true);
        QTRY_COMPARE_WITH_TIMEOUT(model.discovery()->screens().size(), 1, 10000);
    }

    // A tracker that ends is started again later and later; one adb does not know is left alone.
    void trackerRestarts_data()
    {
        QTest::addColumn<QString>("err");
        QTest::addColumn<bool>("unsupported");
        QTest::newRow("server unreachable") << QStringLiteral("error: cannot connect to daemon\n") << false;
        QTest::newRow("adb without the command") << QStringLiteral("adb: unknown command track-devices\n") << true;
        QTest::newRow("server without the service")
            << QStringLiteral("adb: error: failed to read response from server: unknown host service\n") << true;
    }
    void trackerRestarts()
    {
        QFETCH(QString, err);
        QFETCH(bool, unsupported);
        FakeAdb fake;
        QJsonArray rules = FakeScreen::defaultRules();
        rules.prepend(FakeAdb::rule({QStringLiteral("track-devices")}, {},
                                    {{QStringLiteral("err"), err}, {QStringLiteral("rc"), 1}}));
        fake.load(rules, FakeScreen::initialState());
        fake.install();
        SetupModel model;
        Timings timings{20ms, 1h, 200ms};
        timings.trackerRestart = 10ms;
        timings.trackerRestartLongest = 40ms;
        model.setTimings(timings);
        model.discovery()->start();
        const QStringList track{QStringLiteral("track-devices")};
        QTRY_VERIFY_WITH_TIMEOUT(model.discovery()->deviceTracker(), 10000);
        DeviceTracker *tracker = model.discovery()->deviceTracker();
        if (unsupported) {
            QTRY_VERIFY_WITH_TIMEOUT(tracker->unsupported(), 10000);
            QTest::qWait(200);
            QCOMPARE(fake.calls().count(track), 1);
            QCOMPARE(tracker->starts(), 1);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(fake.calls().count(track) >= 4, 10000);
            QVERIFY(!tracker->unsupported());
            // 10, 20, 40, then 40 ms: the wait grows to its bound and stays there.
            QCOMPARE(tracker->nextDelay(), 40ms);
        }
    }

    // Nothing of discovery outlives it: its tracker child is killed and reaped with it.
    void trackerEndsWithDiscovery()
    {
        FakeAdb fake;
        fake.load(FakeScreen::defaultRules(), FakeScreen::initialState());
        fake.install();
        auto model = std::make_unique<SetupModel>();
        model->setTimings({20ms, 1h, 200ms});
        model->discovery()->start();
        QTRY_VERIFY_WITH_TIMEOUT(model->discovery()->deviceTracker(), 10000);
        QProcess *child = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((child = model->discovery()->deviceTracker()->findChild<QProcess *>())
                                     && child->state() == QProcess::Running, 10000);
        const qint64 pid = child->processId();
        QCOMPARE(::kill(pid_t(pid), 0), 0);
        model.reset();
        // Killed at once, and reaped once the event loop turns (no destructor waits for it):
        // not even a zombie keeps the number.
        QTRY_COMPARE(::kill(pid_t(pid), 0), -1);
    }
};

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
