#include "adb/listingparsers.h"

#include "support/fixtures.h"

#include <QTest>

Q_DECLARE_METATYPE(MdnsService::Kind)

// A service as "instance|kind|host|port" for compact tables.
static QStringList describe(const QList<MdnsService> &services)
{
    QStringList out;
    for (const MdnsService &s : services) {
        const char *kind = s.kind == MdnsService::Kind::pairing   ? "pairing"
                           : s.kind == MdnsService::Kind::connect ? "connect"
                                                                  : "legacy";
        out << QStringLiteral("%1|%2|%3|%4").arg(s.instance, QLatin1String(kind), s.host).arg(s.port);
    }
    return out;
}

static QStringList describe(const QList<ConnectedDevice> &devices)
{
    QStringList out;
    for (const ConnectedDevice &d : devices)
        out << d.serial + QLatin1Char('|') + (d.model ? *d.model : QStringLiteral("<none>"));
    return out;
}

class TestListingParsers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mdns_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("tab columns, connect")
            << QStringLiteral("name\t_adb-tls-connect._tcp\t192.0.2.10:80")
            << QStringList{QStringLiteral("name|connect|192.0.2.10|80")};
        QTest::newRow("pairing") << QStringLiteral("name\t_adb-tls-pairing._tcp\t192.0.2.10:80")
                                 << QStringList{QStringLiteral("name|pairing|192.0.2.10|80")};
        QTest::newRow("legacy") << QStringLiteral("name\t_adb._tcp\t192.0.2.10:80")
                                << QStringList{QStringLiteral("name|legacy|192.0.2.10|80")};
        QTest::newRow("other service type") << QStringLiteral("name\t_http._tcp\t192.0.2.10:80") << QStringList{};
        QTest::newRow("both types: pairing wins")
            << QStringLiteral("_adb-tls-connect\t_adb-tls-pairing._tcp\t192.0.2.10:80")
            << QStringList{QStringLiteral("_adb-tls-connect|pairing|192.0.2.10|80")};
        QTest::newRow("Bonjour trailing dot") << QStringLiteral("n\t_adb-tls-connect._tcp.\t192.0.2.10:5555")
                                              << QStringList{QStringLiteral("n|connect|192.0.2.10|5555")};
        QTest::newRow("empty port") << QStringLiteral("n\t_adb-tls-connect._tcp\t10.0.0.9:1 192.0.2.10:")
                                    << QStringList{};
        QTest::newRow("letter in port") << QStringLiteral("n\t_adb-tls-connect._tcp\t10.0.0.9:1 192.0.2.10:8a")
                                        << QStringList{};
        QTest::newRow("port beyond 64 bits")
            << QStringLiteral("n\t_adb-tls-connect._tcp\t192.0.2.10:99999999999999999999") << QStringList{};
        QTest::newRow("largest 64-bit port") << QStringLiteral("n _adb-tls-connect 1.2.3.4:9223372036854775807")
                                             << QStringList{QStringLiteral("n|connect|1.2.3.4|9223372036854775807")};
        QTest::newRow("smallest 64-bit port") << QStringLiteral("n _adb-tls-connect 1.2.3.4:-9223372036854775808")
                                              << QStringList{QStringLiteral("n|connect|1.2.3.4|-9223372036854775808")};
        QTest::newRow("host name last, address further left")
            << QStringLiteral("n\t_adb-tls-connect._tcp\t192.0.2.10:80 screen.local:5555")
            << QStringList{QStringLiteral("n|connect|192.0.2.10|80")};
        QTest::newRow("IPv6 with a digit first") << QStringLiteral("n\t_adb-tls-connect._tcp\t2001:db8::1:5555")
                                                 << QStringList{QStringLiteral("n|connect|2001:db8::1|5555")};
        QTest::newRow("IPv6 with a letter first") << QStringLiteral("n\t_adb-tls-connect._tcp\tfe80::1:5555")
                                                  << QStringList{};
        QTest::newRow("no IPv4 (empty host)") << QStringLiteral("n\t_adb-tls-connect._tcp\t:37000") << QStringList{};
        QTest::newRow("signed ports") << QStringLiteral("a _adb-tls-connect 1.2.3.4:+80\nb _adb-tls-connect 1.2.3.4:-1")
                                      << QStringList{QStringLiteral("a|connect|1.2.3.4|80"),
                                                     QStringLiteral("b|connect|1.2.3.4|-1")};
        QTest::newRow("full-width digit first")
            << QStringLiteral("n _adb-tls-connect \uFF11.2.3.4:80")
            << QStringList{QStringLiteral("n|connect|\uFF11.2.3.4|80")};
        QTest::newRow("spaces and leading white space")
            << QStringLiteral("   n   _adb-tls-connect._tcp    192.0.2.10:80  ")
            << QStringList{QStringLiteral("n|connect|192.0.2.10|80")};
        QTest::newRow("instance with spaces is cut at the first")
            << QStringLiteral("Living room (2)\t_adb-tls-connect._tcp\t192.0.2.10:80")
            << QStringList{QStringLiteral("Living|connect|192.0.2.10|80")};
        QTest::newRow("header and blank lines")
            << QStringLiteral("List of discovered mdns services\n\n\n") << QStringList{};
        // Ends without a line break, as the runner's trimmed output does.
        QTest::newRow("real listing") << FIXTURE_TEXT("adb/data/adb_mdns_services.txt")
            << QStringList{QStringLiteral("adb-14141FDF600081-QXjCrW|pairing|192.168.86.38|33861"),
                           QStringLiteral("adb-14141FDF600081-TnSdi9|connect|192.168.86.38|33015"),
                           QStringLiteral("adb-14141FDF600081|legacy|192.168.86.38|5555"),
                           QStringLiteral("studio-g@<xeYnap/|pairing|192.168.86.39|55861")};
        QTest::newRow("old adb without mdns") << QStringLiteral("adb: unknown command mdns") << QStringList{};
        QTest::newRow("time-out note") << QStringLiteral("List of discovered mdns services\n(timed out after 10 s)")
                                       << QStringList{};
    }
    void mdns()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(MdnsService::parse(output)), expected);
    }

    void devices_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("header only") << QStringLiteral("List of devices attached") << QStringList{};
        QTest::newRow("long line with model")
            << QStringLiteral("List of devices attached\nSER1 device usb:1-1 product:p1 model:Panel_A_10 transport_id:3")
            << QStringList{QStringLiteral("SER1|Panel A 10")};
        QTest::newRow("no model") << QStringLiteral("List of devices attached\nSER1\tdevice")
                                  << QStringList{QStringLiteral("SER1|<none>")};
        QTest::newRow("bare model token") << QStringLiteral("List of devices attached\nSER1 device model:")
                                          << QStringList{QStringLiteral("SER1|")};
        QTest::newRow("states other than device")
            << QStringLiteral("List of devices attached\nA unauthorized usb:1-4 transport_id:5\nB offline\nC\n"
                              "D\tno permissions (user in plugdev group; are your udev rules wrong?)")
            << QStringList{};
        QTest::newRow("blank lines before the header do not save it")
            << QStringLiteral("\n\nSER0 device model:X\nSER1 device model:Y")
            << QStringList{QStringLiteral("SER1|Y")};
        QTest::newRow("daemon start lines")
            << QStringLiteral("* daemon not running; starting now at tcp:5037\n* daemon started successfully\n"
                              "List of devices attached\nSER1 device model:Y")
            << QStringList{QStringLiteral("SER1|Y")};
        QTest::newRow("real listing") << FIXTURE_TEXT("adb/data/adb_devices_l.txt")
            << QStringList{QStringLiteral("0123456789ABCDEF|Pixel 6"), QStringLiteral("192.168.1.42:5555|SM A525F"),
                           QStringLiteral("adb-R58M123ABCD-Xyz12a._adb-tls-connect._tcp|SM A525F")};
        QTest::newRow("duplicates kept") << QStringLiteral("h\nA device\nA device")
                                         << QStringList{QStringLiteral("A|<none>"), QStringLiteral("A|<none>")};
    }
    void devices()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(ConnectedDevice::parse(output)), expected);
    }

    // How a device is attached comes from what adb says: a "usb:" field means USB; without one,
    // a serial in address form (IPv4, host name, IPv6 in brackets or not) is a network device,
    // and any other serial USB (adb on Windows prints no "usb:" field).
    void deviceTransport_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("host"); // empty: not a network device
        QTest::newRow("IPv4") << QStringLiteral("192.168.1.42:5555      device product:a52qnsxx model:SM_A525F device:a52q transport_id:3")
                              << QStringLiteral("192.168.1.42");
        QTest::newRow("IPv6 in brackets") << QStringLiteral("[fd00::5]:5555         device product:wall55 model:Wall_55 device:wall55 transport_id:7")
                                          << QStringLiteral("fd00::5");
        QTest::newRow("IPv6 without brackets") << QStringLiteral("fd00::5:5555           device product:wall55 model:Wall_55 device:wall55 transport_id:7")
                                               << QStringLiteral("fd00::5");
        QTest::newRow("IPv6 with a digit first") << QStringLiteral("[2001:db8::1c]:41567	device")
                                                 << QStringLiteral("2001:db8::1c");
        QTest::newRow("link-local with its zone") << QStringLiteral("[fe80::1c:9eff:fe12:3456%wlan0]:37015 device model:Wall_55 transport_id:8")
                                                  << QStringLiteral("fe80::1c:9eff:fe12:3456%wlan0");
        QTest::newRow("link-local zone without brackets") << QStringLiteral("fe80::1%wlan0:5555	device")
                                                          << QStringLiteral("fe80::1%wlan0");
        QTest::newRow("IPv4 mapped in IPv6") << QStringLiteral("[::ffff:192.168.1.42]:5555	device")
                                             << QStringLiteral("::ffff:192.168.1.42");
        QTest::newRow("host name") << QStringLiteral("wall-55.local:5555     device model:Wall_55 transport_id:9")
                                   << QStringLiteral("wall-55.local");
        QTest::newRow("USB") << QStringLiteral("0123456789ABCDEF       device usb:1-1 product:oriole model:Pixel_6 device:oriole transport_id:1")
                             << QString();
        QTest::newRow("USB on Windows, no usb field") << QStringLiteral("R58M40ABCDE            device product:a52qnsxx model:SM_A525F device:a52q transport_id:1")
                                                      << QString();
        QTest::newRow("emulator") << QStringLiteral("emulator-5554          device product:sdk_gphone64_x86_64 model:sdk_gphone64_x86_64 transport_id:2")
                                  << QString();
        QTest::newRow("mDNS-named") << QStringLiteral("adb-R58M123ABCD-Xyz12a._adb-tls-connect._tcp device model:SM_A525F transport_id:4")
                                    << QString();
        QTest::newRow("usb field wins over an address form") << QStringLiteral("fd00::5:5555 device usb:1-4 model:Wall_55")
                                                             << QString();
        QTest::newRow("brackets without a port") << QStringLiteral("[fd00::5] device") << QString();
        QTest::newRow("empty brackets") << QStringLiteral("[]:5555 device") << QString();
        QTest::newRow("IPv6 without a port") << QStringLiteral("fd00::5 device") << QString();
        QTest::newRow("letters in the port") << QStringLiteral("fd00::5:adb device") << QString();
        QTest::newRow("not hexadecimal") << QStringLiteral("wall::55x:5555 device") << QString();
    }
    void deviceTransport()
    {
        QFETCH(QString, line);
        QFETCH(QString, host);
        const QList<ConnectedDevice> devices = ConnectedDevice::parse(QStringLiteral("List of devices attached\n") + line);
        QCOMPARE(devices.size(), 1);
        QCOMPARE(devices.first().networkHost.value_or(QString()), host);
    }

    // The USB port is the "usb:" token of a ready device; Wi-Fi devices have none.
    void devicePorts_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("real listing") << FIXTURE_TEXT("adb/data/adb_devices_l.txt")
                                      << QStringList{QStringLiteral("1-1"), QStringLiteral("-"), QStringLiteral("-")};
        QTest::newRow("port after the model") << QStringLiteral("h\nSER1 device model:X usb:3-2.1")
                                              << QStringList{QStringLiteral("3-2.1")};
        QTest::newRow("bare usb token") << QStringLiteral("h\nSER1 device usb: model:X") << QStringList{QStringLiteral("-")};
        QTest::newRow("no port") << QStringLiteral("h\nSER1\tdevice") << QStringList{QStringLiteral("-")};
        QTest::newRow("first of two") << QStringLiteral("h\nSER1 device usb:1-1 usb:1-2")
                                      << QStringList{QStringLiteral("1-1")};
    }
    void devicePorts()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, expected);
        QStringList ports;
        for (const ConnectedDevice &device : ConnectedDevice::parse(output))
            ports << device.usbPort.value_or(QStringLiteral("-"));
        QCOMPARE(ports, expected);
    }

    void pairingPrompt_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("expected");
        // adb prints the prompt without a line break, so the answer follows on its line.
        QTest::newRow("success") << QStringLiteral("Enter pairing code: Successfully paired to 192.168.1.50:37001 [guid=adb-R58M123ABCD-Xyz12a]")
                                 << QStringLiteral("Successfully paired to 192.168.1.50:37001 [guid=adb-R58M123ABCD-Xyz12a]");
        QTest::newRow("failure on the next line")
            << QStringLiteral("Enter pairing code: \nerror: protocol fault (couldn't read status message): Success")
            << QStringLiteral("error: protocol fault (couldn't read status message): Success");
        QTest::newRow("daemon noise first")
            << QStringLiteral("* daemon not running; starting now at tcp:5037\nEnter pairing code: Successfully paired to 10.0.0.2:1")
            << QStringLiteral("* daemon not running; starting now at tcp:5037\nSuccessfully paired to 10.0.0.2:1");
        QTest::newRow("prompt alone, trimmed") << QStringLiteral("Enter pairing code:") << QString();
        QTest::newRow("no prompt") << QStringLiteral("Successfully paired to 10.0.0.2:1")
                                   << QStringLiteral("Successfully paired to 10.0.0.2:1");
        QTest::newRow("prompt text inside a line stays")
            << QStringLiteral("error: Enter pairing code: is not a code") << QStringLiteral("error: Enter pairing code: is not a code");
        QTest::newRow("empty") << QString() << QString();
    }
    void pairingPrompt()
    {
        QFETCH(QString, output);
        QFETCH(QString, expected);
        QCOMPARE(AdbText::withoutPairingPrompt(output), expected);
    }

    // `adb track-devices` arrives in pieces of any size; a list is given out once whole.
    void trackedDeviceLists_data()
    {
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<QByteArrayList>("lists");
        QTest::addColumn<bool>("broken");
        const QByteArray one = "R58M40ABCDE\tdevice\n";
        const QByteArray two = one + "192.168.1.50:41567\toffline\n";
        const QByteArray framedOne = QByteArray("0013") + one;
        QTest::newRow("nothing attached") << QByteArrayList{"0000"} << QByteArrayList{""} << false;
        QTest::newRow("one device") << QByteArrayList{framedOne} << QByteArrayList{one} << false;
        QTest::newRow("upper-case length") << QByteArrayList{"002E" + two} << QByteArrayList{two} << false;
        QTest::newRow("split inside the length") << QByteArrayList{"00", "13" + one} << QByteArrayList{one} << false;
        QTest::newRow("split inside the list") << QByteArrayList{framedOne.left(9), framedOne.mid(9)}
                                               << QByteArrayList{one} << false;
        QTest::newRow("two lists in one read") << QByteArrayList{"0000" + framedOne} << QByteArrayList{"", one} << false;
        QTest::newRow("incomplete list waits") << QByteArrayList{"002f" + one} << QByteArrayList{} << false;
        QTest::newRow("not a length") << QByteArrayList{"adb: unknown command track-devices\n"} << QByteArrayList{} << true;
        QTest::newRow("sign in the length") << QByteArrayList{"-001x"} << QByteArrayList{} << true;
        QTest::newRow("garbage after a list") << QByteArrayList{framedOne, "zzzz0000"} << QByteArrayList{one} << true;
    }
    void trackedDeviceLists()
    {
        QFETCH(QByteArrayList, chunks);
        QFETCH(QByteArrayList, lists);
        QFETCH(bool, broken);
        TrackedDeviceLists stream;
        QByteArrayList got;
        bool failed = false;
        for (const QByteArray &chunk : chunks) {
            const std::optional<QByteArrayList> out = stream.feed(chunk);
            if (!out) {
                failed = true;
                break;
            }
            got += *out;
        }
        QCOMPARE(got, lists);
        QCOMPARE(failed, broken);
        // Once off the rails, the stream stays there: no list is made of what follows.
        if (broken)
            QCOMPARE(stream.feed("0000"), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestListingParsers)
#include "tst_listingparsers.moc"
