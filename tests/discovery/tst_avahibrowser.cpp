#include "discovery/avahiservicebrowser.h"

#include "discovery/discovery.h"
#include "support/avahisandbox.h"
#include "support/fakeadb.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <memory>

Q_DECLARE_METATYPE(MdnsService::Kind)

namespace {

// Avahi answers from its cache within milliseconds, but a daemon that starts or a screen that
// announces itself takes a second or two, more on a loaded machine.
constexpr int waitMs = 30000;

QString describe(const QList<MdnsService> &services)
{
    QStringList lines;
    for (const MdnsService &s : services)
        lines << QStringLiteral("%1 | %2 | %3 | %4").arg(s.instance).arg(int(s.kind)).arg(s.host).arg(s.port);
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

QString line(const QString &instance, MdnsService::Kind kind, const QString &host, qint64 port)
{
    return describe({MdnsService{instance, kind, host, port}});
}

} // namespace

class TestAvahiBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void unreachableBusIsUnavailable();
    void findsAnnouncedServices_data();
    void findsAnnouncedServices();
    void followsServicesWhileBrowsing();
    void heardElsewhereStays();
    void daemonLeavingAndComingBack();
    void ipv6OnlyScreenKeepsItsScope();
    void discoveryMergesWithAdbsListing();
    void listsAgainAndAgainWhileServicesCome();
    void sandboxLeavesNothingBehind();

private:
    // A browser on the sandbox's bus through a connection of its own, as on the system bus.
    std::unique_ptr<AvahiServiceBrowser> browserOn(const AvahiSandbox &sandbox);

    std::unique_ptr<AvahiSandbox> m_sandbox;
    std::unique_ptr<AvahiSandbox> m_ipv6Sandbox;
    QList<qint64> m_processIds;
    QStringList m_namespaces;
    QStringList m_connections;
    std::unique_ptr<AvahiServiceBrowser> m_browser;
};

#define REQUIRE_SANDBOX()                                                                                   \
    do {                                                                                                    \
        if (!AvahiSandbox::skipReason().isEmpty())                                                          \
            QSKIP(qPrintable(AvahiSandbox::skipReason()));                                                  \
    } while (false)

void TestAvahiBrowser::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("tessary.mdns.debug=false"));
    if (!AvahiSandbox::skipReason().isEmpty())
        return;
    m_sandbox = std::make_unique<AvahiSandbox>();
    const bool started = m_sandbox->start();
    m_namespaces << m_sandbox->namespaceName();
    QVERIFY2(started, qPrintable(m_sandbox->error()));
}

void TestAvahiBrowser::cleanup()
{
    m_browser.reset();
    for (const QString &name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    m_connections.clear();
}

std::unique_ptr<AvahiServiceBrowser> TestAvahiBrowser::browserOn(const AvahiSandbox &sandbox)
{
    const QString name = QStringLiteral("browser-%1").arg(m_connections.size());
    m_connections << name;
    return std::make_unique<AvahiServiceBrowser>(QDBusConnection::connectToBus(sandbox.busAddress(), name));
}

void TestAvahiBrowser::unreachableBusIsUnavailable()
{
    const QString name = QStringLiteral("nowhere");
    m_connections << name;
    const QTemporaryDir dir;
    m_browser = std::make_unique<AvahiServiceBrowser>(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")), name));
    QSignalSpy availabilityChanged(m_browser.get(), &ServiceBrowser::availabilityChanged);
    m_browser->start();
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->availability(), ServiceBrowser::Availability::unavailable, waitMs);
    QCOMPARE(availabilityChanged.count(), 1);
    QVERIFY(m_browser->services().isEmpty());
}

void TestAvahiBrowser::findsAnnouncedServices_data()
{
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QString>("type");
    QTest::addColumn<MdnsService::Kind>("kind");
    QTest::addColumn<int>("port");

    QTest::newRow("pairing") << QStringLiteral("adb-SN0001PANEL-AbCdEf") << QStringLiteral("_adb-tls-pairing._tcp")
                             << MdnsService::Kind::pairing << 37001;
    QTest::newRow("connect") << QStringLiteral("adb-SN0001PANEL-TnSdi9") << QStringLiteral("_adb-tls-connect._tcp")
                             << MdnsService::Kind::connect << 37002;
    QTest::newRow("legacy tcpip") << QStringLiteral("adb-SN0002PANEL") << QStringLiteral("_adb._tcp")
                                  << MdnsService::Kind::legacy << 5555;
    // A renamed conflict and an Android Studio QR name: spaces and punctuation pass as they are.
    QTest::newRow("spaces and punctuation")
        << QStringLiteral("adb-SN0003 lobby, east (2)") << QStringLiteral("_adb-tls-connect._tcp")
        << MdnsService::Kind::connect << 37003;
    QTest::newRow("studio QR name") << QStringLiteral("studio-g@<xeYnap/") << QStringLiteral("_adb-tls-pairing._tcp")
                                    << MdnsService::Kind::pairing << 37004;
}

// Announced before the browser starts: it comes from Avahi's cache.
void TestAvahiBrowser::findsAnnouncedServices()
{
    REQUIRE_SANDBOX();
    QFETCH(QString, instance);
    QFETCH(QString, type);
    QFETCH(MdnsService::Kind, kind);
    QFETCH(int, port);

    const int handle = m_sandbox->publish(instance, type, quint16(port));
    QVERIFY2(handle >= 0, qPrintable(m_sandbox->error()));
    m_browser = browserOn(*m_sandbox);
    m_browser->start();
    QTRY_COMPARE_WITH_TIMEOUT(describe(m_browser->services()), line(instance, kind, AvahiSandbox::ipv4Address(), port),
                              waitMs);
    QCOMPARE(m_browser->availability(), ServiceBrowser::Availability::available);
    m_sandbox->unpublish(handle);
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->services().isEmpty(), waitMs);
}

// Screens open and close their pairing dialog while the operator watches.
void TestAvahiBrowser::followsServicesWhileBrowsing()
{
    REQUIRE_SANDBOX();
    m_browser = browserOn(*m_sandbox);
    QSignalSpy servicesChanged(m_browser.get(), &ServiceBrowser::servicesChanged);
    m_browser->start();
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->availability(), ServiceBrowser::Availability::available, waitMs);
    QVERIFY(m_browser->services().isEmpty());

    const QString pairingName = QStringLiteral("adb-SN0004PANEL-QXjCrW");
    const QString connectName = QStringLiteral("adb-SN0004PANEL-TnSdi9");
    const int pairing = m_sandbox->publish(pairingName, QStringLiteral("_adb-tls-pairing._tcp"), 38001);
    const int connect = m_sandbox->publish(connectName, QStringLiteral("_adb-tls-connect._tcp"), 38002);
    QVERIFY2(pairing >= 0 && connect >= 0, qPrintable(m_sandbox->error()));
    const QString both = describe({
        MdnsService{pairingName, MdnsService::Kind::pairing, AvahiSandbox::ipv4Address(), 38001},
        MdnsService{connectName, MdnsService::Kind::connect, AvahiSandbox::ipv4Address(), 38002},
    });
    QTRY_COMPARE_WITH_TIMEOUT(describe(m_browser->services()), both, waitMs);
    QVERIFY(servicesChanged.count() >= 2);

    m_sandbox->unpublish(pairing);
    QTRY_COMPARE_WITH_TIMEOUT(describe(m_browser->services()),
                              line(connectName, MdnsService::Kind::connect, AvahiSandbox::ipv4Address(), 38002),
                              waitMs);
    m_sandbox->unpublish(connect);
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->services().isEmpty(), waitMs);
    QCOMPARE(m_browser->availability(), ServiceBrowser::Availability::available);
}

// Avahi reports an instance once per interface and IP protocol; losing one report must neither
// drop the instance nor leave it at an address it is no longer heard at.
void TestAvahiBrowser::heardElsewhereStays()
{
    REQUIRE_SANDBOX();
    const QString name = QStringLiteral("adb-SN0007PANEL-TnSdi9");
    const int handle = m_sandbox->publish(name, QStringLiteral("_adb-tls-connect._tcp"), 41001);
    QVERIFY2(handle >= 0, qPrintable(m_sandbox->error()));
    m_browser = browserOn(*m_sandbox);
    m_browser->start();
    const QString overIpv4 = line(name, MdnsService::Kind::connect, AvahiSandbox::ipv4Address(), 41001);
    QTRY_COMPARE_WITH_TIMEOUT(describe(m_browser->services()), overIpv4, waitMs);

    const QString address = AvahiSandbox::ipv4Address() + QStringLiteral("/24");
    const QString v0 = AvahiSandbox::interfaceName();
    QVERIFY2(m_sandbox->ip({QStringLiteral("addr"), QStringLiteral("del"), address, QStringLiteral("dev"), v0}),
             qPrintable(m_sandbox->error()));
    // Still heard over IPv6: the link-local address, with its interface.
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->services().size() == 1
                                 && m_browser->services().constFirst().host.startsWith(QLatin1String("fe80:")),
                             waitMs);
    QCOMPARE(m_browser->services().constFirst().host.section(QLatin1Char('%'), 1), v0);
    QCOMPARE(m_browser->services().constFirst().instance, name);

    // IPv4 back: preferred again.
    QVERIFY2(m_sandbox->ip({QStringLiteral("addr"), QStringLiteral("add"), address, QStringLiteral("dev"), v0}),
             qPrintable(m_sandbox->error()));
    QTRY_COMPARE_WITH_TIMEOUT(describe(m_browser->services()), overIpv4, waitMs);
    m_sandbox->unpublish(handle);
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->services().isEmpty(), waitMs);
}

void TestAvahiBrowser::daemonLeavingAndComingBack()
{
    REQUIRE_SANDBOX();
    const QString name = QStringLiteral("adb-SN0005PANEL-TnSdi9");
    const QString type = QStringLiteral("_adb-tls-connect._tcp");
    const QString found = line(name, MdnsService::Kind::connect, AvahiSandbox::ipv4Address(), 39001);
    QVERIFY2(m_sandbox->publish(name, type, 39001) >= 0, qPrintable(m_sandbox->error()));
    m_browser = browserOn(*m_sandbox);
    m_browser->start();
    QTRY_COMPARE_WITH_TIMEOUT(describe(m_browser->services()), found, waitMs);

    m_sandbox->stopDaemon();
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->availability(), ServiceBrowser::Availability::unavailable, waitMs);
    QVERIFY(m_browser->services().isEmpty());

    QVERIFY2(m_sandbox->startDaemon(), qPrintable(m_sandbox->error()));
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->availability(), ServiceBrowser::Availability::available, waitMs);
    QVERIFY2(m_sandbox->publish(name, type, 39001) >= 0, qPrintable(m_sandbox->error()));
    QTRY_COMPARE_WITH_TIMEOUT(describe(m_browser->services()), found, waitMs);

    // A browser started while the bus has no Avahi says so, and browses once it comes.
    m_sandbox->stopDaemon();
    auto late = browserOn(*m_sandbox);
    late->start();
    QTRY_COMPARE_WITH_TIMEOUT(late->availability(), ServiceBrowser::Availability::unavailable, waitMs);
    QVERIFY2(m_sandbox->startDaemon(), qPrintable(m_sandbox->error()));
    QVERIFY2(m_sandbox->publish(name, type, 39001) >= 0, qPrintable(m_sandbox->error()));
    QTRY_COMPARE_WITH_TIMEOUT(late->availability(), ServiceBrowser::Availability::available, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(describe(late->services()), found, waitMs);
    m_sandbox->stopDaemon();
    QVERIFY2(m_sandbox->startDaemon(), qPrintable(m_sandbox->error()));
}

// Without IPv4 a screen is reached at its link-local IPv6 address, through the interface that heard it.
void TestAvahiBrowser::ipv6OnlyScreenKeepsItsScope()
{
    REQUIRE_SANDBOX();
    m_ipv6Sandbox = std::make_unique<AvahiSandbox>(AvahiSandbox::Addresses::ipv6Only);
    const bool started = m_ipv6Sandbox->start();
    m_namespaces << m_ipv6Sandbox->namespaceName();
    QVERIFY2(started, qPrintable(m_ipv6Sandbox->error()));
    const QString name = QStringLiteral("adb-SN0006PANEL-QXjCrW");
    QVERIFY2(m_ipv6Sandbox->publish(name, QStringLiteral("_adb-tls-pairing._tcp"), 40001) >= 0,
             qPrintable(m_ipv6Sandbox->error()));
    m_browser = browserOn(*m_ipv6Sandbox);
    m_browser->start();
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->services().size(), 1, waitMs);
    const MdnsService service = m_browser->services().constFirst();
    QCOMPARE(service.instance, name);
    QCOMPARE(service.kind, MdnsService::Kind::pairing);
    QCOMPARE(service.port, 40001);
    QVERIFY2(service.host.startsWith(QLatin1String("fe80:"))
                 && service.host.endsWith(QLatin1Char('%') + AvahiSandbox::interfaceName()),
             qPrintable(service.host));
    m_browser.reset();
    m_processIds << m_ipv6Sandbox->processIds();
    m_ipv6Sandbox.reset();
}

// With Debian's adb, which pairs but lists no mDNS services, the screens come from Avahi: its
// pairing and connect services are one screen, also where adb lists one of them too, and a
// dialog that closes takes its address with it.
void TestAvahiBrowser::discoveryMergesWithAdbsListing()
{
    REQUIRE_SANDBOX();
    const QString pairingName = QStringLiteral("adb-SN7PANEL-QXjCrW");
    const QString connectName = QStringLiteral("adb-SN7PANEL");
    const QString host = AvahiSandbox::ipv4Address();
    FakeAdb fake;
    fake.install();
    const QString mdnsHeader = QStringLiteral("List of discovered mdns services\n");
    fake.setRules({FakeAdb::rule({QStringLiteral("start-server")}, {}),
                   FakeAdb::rule({QStringLiteral("version")}, QStringLiteral("Android Debug Bridge version 1.0.41\nVersion 34.0.5-debian\n")),
                   FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("check")}, QStringLiteral("\n")),
                   // adb happens to know the connect service too: still one screen.
                   FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")},
                                 mdnsHeader + connectName + QStringLiteral("\t_adb-tls-connect._tcp\t") + host + QStringLiteral(":38102\n"),
                                 {{QStringLiteral("if"), QJsonObject{{QStringLiteral("adbKnows"), true}}}}),
                   FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")}, mdnsHeader),
                   FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")}, QStringLiteral("List of devices attached\n\n"))});
    const QString name = QStringLiteral("discovery-%1").arg(m_connections.size());
    m_connections << name;
    Discovery discovery(AdbChannel(fake.adbPath(), std::chrono::milliseconds(200)), std::chrono::seconds(60));
    discovery.setServiceBrowser(new AvahiServiceBrowser(QDBusConnection::connectToBus(m_sandbox->busAddress(), name)));
    const int pairing = m_sandbox->publish(pairingName, QStringLiteral("_adb-tls-pairing._tcp"), 38101);
    const int connect = m_sandbox->publish(connectName, QStringLiteral("_adb-tls-connect._tcp"), 38102);
    // The pass after the first waits a minute: what follows comes from Avahi's announcements.
    discovery.start();
    const auto shown = [&] {
        QStringList lines;
        for (const Screen &screen : discovery.screens())
            lines << screen.id + QLatin1Char('|') + screen.pairingAddress.value_or(QStringLiteral("-")) + QLatin1Char('|')
                         + screen.connectAddress.value_or(QStringLiteral("-"));
        return lines;
    };
    const QString both = host + QLatin1Char('|') + host + QStringLiteral(":38101|") + host + QStringLiteral(":38102");
    QTRY_COMPARE_WITH_TIMEOUT(shown(), QStringList{both}, waitMs);
    QVERIFY(discovery.adbWarning().isEmpty());

    fake.setState(QStringLiteral("adbKnows"), true);
    QCoro::waitFor(discovery.refresh());
    QCOMPARE(shown(), QStringList{both});

    m_sandbox->unpublish(pairing);
    QTRY_COMPARE_WITH_TIMEOUT(shown(), QStringList{host + QStringLiteral("|-|") + host + QStringLiteral(":38102")}, waitMs);
    fake.setState(QStringLiteral("adbKnows"), false);
    m_sandbox->unpublish(connect);
    QTRY_COMPARE_WITH_TIMEOUT(shown(), QStringList(), waitMs);
}

// What `tessary-setup list` does, 200 times in a row: a new browser, waiting until Avahi has
// answered and gone quiet, the listing. Meanwhile a second screen opens and closes its pairing
// dialog, so changes come while a listing waits, often several before it resumes.
void TestAvahiBrowser::listsAgainAndAgainWhileServicesCome()
{
    REQUIRE_SANDBOX();
    const QString host = AvahiSandbox::ipv4Address();
    const QString stayingName = QStringLiteral("adb-SN9STAYS-u2b5Wc");
    const int staying = m_sandbox->publish(stayingName, QStringLiteral("_adb-tls-connect._tcp"), 39001);
    QVERIFY2(staying >= 0, qPrintable(m_sandbox->error()));
    int flapping = -1;
    QTimer flap;
    flap.setInterval(120);
    connect(&flap, &QTimer::timeout, this, [&] {
        if (flapping >= 0) {
            m_sandbox->unpublish(flapping);
            flapping = -1;
        } else {
            flapping = m_sandbox->publish(QStringLiteral("adb-SN9FLAPS-QXjCrW"), QStringLiteral("_adb-tls-pairing._tcp"), 39002);
        }
    });
    flap.start();

    const QString name = QStringLiteral("listings");
    m_connections << name;
    const QDBusConnection bus = QDBusConnection::connectToBus(m_sandbox->busAddress(), name);
    const QString stayingAddress = host + QStringLiteral(":39001");
    for (int listing = 0; listing < 200; ++listing) {
        Discovery discovery(AdbChannel(), std::chrono::seconds(60));
        discovery.setServiceBrowser(new AvahiServiceBrowser(bus));
        QCoro::waitFor(discovery.settleBrowsing(std::chrono::milliseconds(60), std::chrono::seconds(5)));
        const QList<Screen> screens =
            Discovery::merge(Discovery::combine({}, discovery.serviceBrowser()->services()), {});
        const auto stays = std::find_if(screens.cbegin(), screens.cend(), [&](const Screen &s) { return s.id == host; });
        QVERIFY2(stays != screens.cend() && stays->connectAddress == stayingAddress,
                 qPrintable(QStringLiteral("listing %1: %2").arg(listing).arg(describe(discovery.serviceBrowser()->services()))));
    }
    flap.stop();
    if (flapping >= 0)
        m_sandbox->unpublish(flapping);
    m_sandbox->unpublish(staying);
}

void TestAvahiBrowser::sandboxLeavesNothingBehind()
{
    REQUIRE_SANDBOX();
    m_processIds << m_sandbox->processIds();
    m_sandbox.reset();
    for (const QString &ns : std::as_const(m_namespaces))
        QVERIFY2(!AvahiSandbox::namespaceExists(ns), qPrintable(ns));
    QVERIFY(!m_processIds.isEmpty());
    for (const qint64 pid : std::as_const(m_processIds)) {
        // Ended and reaped: not even a zombie is left to signal.
        QVERIFY2(::kill(pid_t(pid), 0) == -1 && errno == ESRCH, qPrintable(QString::number(pid)));
    }
}

QTEST_GUILESS_MAIN(TestAvahiBrowser)
#include "tst_avahibrowser.moc"
