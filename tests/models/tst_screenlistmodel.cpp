#include "discovery/screennames.h"
#include "history/history.h"
#include "models/screenlistmodel.h"
#include "setup/setupmodel.h"

#include "support/fakeadb.h"
#include "support/testapks.h"
#include "support/testenvironment.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QJsonObject>
#include <QMetaEnum>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(ScreenNames::Named)

namespace {

using namespace std::chrono_literals;

const QString mdnsHeader = QStringLiteral("List of discovered mdns services\n");
const QString devicesHeader = QStringLiteral("List of devices attached\n");

QString usbLine(const QString &serial, const QString &port, const QString &model = {})
{
    return serial + QStringLiteral(" device usb:") + port
           + (model.isEmpty() ? QString() : QStringLiteral(" model:") + model) + QLatin1Char('\n');
}

QString pairLine(const QString &serial, const QString &host)
{
    return QStringLiteral("adb-%1-aaaa\t_adb-tls-pairing._tcp\t%2:37001\n").arg(serial, host);
}

// A model over a fake adb whose two listings the test sets before each pass. Attached
// screens' runs stop at the owner check (another owner), or hang there when asked to.
struct Fixture
{
    FakeAdb fake;
    std::unique_ptr<SetupModel> model;

    explicit Fixture(bool runsHang = false)
    {
        QSettings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup")).clear();
        QFile::remove(SetupModel::historyFile());
        fake.install();
        model = std::make_unique<SetupModel>(nullptr, TestEnvironment::adbCandidates());
        model->setTimings({1ms, 60s, 500ms});
        model->useServerURLWithoutStoring(QStringLiteral("http://127.0.0.1:9"));
        // A local APK: runs go to their screens without waiting for a server.
        const QString apk = TestEnvironment::freshFolder(QStringLiteral("apk")) + QStringLiteral("/Tessary.apk");
        TestApks::write(apk);
        model->chooseLocalApk(apk);
        m_runsHang = runsHang;
    }

    ~Fixture()
    {
        model->runQueue()->cancelAll();
        QCoro::waitFor(model->runQueue()->allRunsFinished());
    }

    void pass(const QString &mdns, const QString &devices)
    {
        QJsonObject owners;
        if (m_runsHang)
            owners.insert(QStringLiteral("hang"), true);
        fake.setRules({
            FakeAdb::rule({QStringLiteral("mdns"), QStringLiteral("services")}, mdnsHeader + mdns),
            FakeAdb::rule({QStringLiteral("devices"), QStringLiteral("-l")}, devicesHeader + devices),
            FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("dpm"),
                           QStringLiteral("list-owners")},
                          FakeScreen::otherOwnerListing, owners),
            FakeAdb::rule({QStringLiteral("-s"), QStringLiteral("**")}, QStringLiteral("\n")),
            FakeAdb::rule({QStringLiteral("start-server")}, {}),
        });
        QCoro::waitFor(model->discovery()->refresh());
    }

    bool m_runsHang = false;
};

QStringList ids(const ScreenListModel &list)
{
    QStringList result;
    for (int row = 0; row < list.rowCount(); ++row)
        result << list.index(row).data(ScreenListModel::ScreenIdRole).toString();
    return result;
}

QString roleText(const ScreenListModel &list, const QString &id, int role)
{
    return list.index(list.rowOf(id)).data(role).toString();
}

} // namespace

// The window's screen list as a model: its order, what each row says, and the counts.
class TestScreenListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::isolate(); }

    // A name other screens bear too carries what tells the screen apart, wherever screens are
    // named together (the list, History, the CSV export).
    void namesCarryTheSerial_data()
    {
        using Named = ScreenNames::Named;
        QTest::addColumn<QList<Named>>("named");
        QTest::addColumn<QStringList>("names");
        const QString panel = QStringLiteral("Panel S 55 (USB)");
        QTest::newRow("names of their own")
            << QList<Named>{{panel, QStringLiteral("R58M000AAAA"), QStringLiteral("1-1")},
                            {QStringLiteral("Lobby"), QStringLiteral("R58M111BBBB"), {}}}
            << QStringList{panel, QStringLiteral("Lobby")};
        QTest::newRow("one name, two serials")
            << QList<Named>{{panel, QStringLiteral("R58M000AAAA"), QStringLiteral("1-1")},
                            {panel, QStringLiteral("R58M111BBBB"), QStringLiteral("1-2")}}
            << QStringList{panel + QStringLiteral(" · R58M000AAAA"), panel + QStringLiteral(" · R58M111BBBB")};
        QTest::newRow("one screen twice (History)")
            << QList<Named>{{panel, QStringLiteral("R58M000AAAA"), QStringLiteral("1-1")},
                            {panel, QStringLiteral("R58M000AAAA"), QStringLiteral("1-1")}}
            << QStringList{panel, panel};
        QTest::newRow("one serial on two ports: the port")
            << QList<Named>{{panel, QStringLiteral("0123456789"), QStringLiteral("1-1")},
                            {panel, QStringLiteral("0123456789"), QStringLiteral("1-2")}}
            << QStringList{panel + QStringLiteral(" · usb:1-1"), panel + QStringLiteral(" · usb:1-2")};
        QTest::newRow("no serial known: the port, else the name alone")
            << QList<Named>{{panel, {}, QStringLiteral("1-3")}, {panel, QStringLiteral("R58M000AAAA"), {}}, {panel, {}, {}}}
            << QStringList{panel + QStringLiteral(" · usb:1-3"), panel + QStringLiteral(" · R58M000AAAA"), panel};
        QTest::newRow("spaces and line breaks do not make names differ")
            << QList<Named>{{QStringLiteral("Panel\n S 55 (USB) "), QStringLiteral("A1"), {}}, {panel, QStringLiteral("B2"), {}}}
            << QStringList{panel + QStringLiteral(" · A1"), panel + QStringLiteral(" · B2")};
    }
    void namesCarryTheSerial()
    {
        QFETCH(QList<ScreenNames::Named>, named);
        QFETCH(QStringList, names);
        QCOMPARE(ScreenNames::distinct(named), names);
        // History and its CSV name their entries the same way.
        QList<History::Record> entries;
        for (const ScreenNames::Named &one : named) {
            History::Record entry;
            entry.screen = one.label;
            entry.serialNumber = one.serial;
            entry.usbPort = one.port;
            entries << entry;
        }
        QCOMPARE(History::screenNames(entries), names);
    }

    // A screen's name in questions: always with what tells it apart.
    void nameWithSerial()
    {
        Screen usb{QStringLiteral("R58M000AAAA"), QStringLiteral("Panel A (USB)"), std::nullopt, std::nullopt,
                   QStringLiteral("R58M000AAAA"), true};
        usb.usbPort = QStringLiteral("1-1");
        QCOMPARE(ScreenNames::withSerial(usb), QStringLiteral("Panel A (USB) · R58M000AAAA"));
        Screen waiting;
        waiting.id = QStringLiteral("adb-WAIT-aaa");
        waiting.label = QStringLiteral(" ");
        waiting.pairingAddress = QStringLiteral("192.168.1.50:37001");
        QCOMPARE(ScreenNames::withSerial(waiting), QStringLiteral("adb-WAIT-aaa"));
        QCOMPARE(ScreenNames::distinct(usb, {usb, waiting}), QStringLiteral("Panel A (USB)"));
    }

    void init() { qunsetenv("ANDROID_HOME"); }

    // Each step is one discovery pass (mDNS lines | device lines); the rows keep their
    // places, and a new screen ends its kind's block.
    void stableOrder_data()
    {
        QTest::addColumn<QStringList>("passes");
        QTest::addColumn<QStringList>("expected");
        const QString a = usbLine(QStringLiteral("AAA"), QStringLiteral("1-1"));
        const QString b = usbLine(QStringLiteral("BBB"), QStringLiteral("1-2"));
        const QString wifi = pairLine(QStringLiteral("W1"), QStringLiteral("10.0.0.1"));
        const QString wifi2 = pairLine(QStringLiteral("W2"), QStringLiteral("10.0.0.2"));
        QTest::newRow("label gains the model")
            << QStringList{QStringLiteral("|") + b + a,
                           QStringLiteral("|") + usbLine(QStringLiteral("BBB"), QStringLiteral("1-2"), QStringLiteral("Alpha"))
                               + usbLine(QStringLiteral("AAA"), QStringLiteral("1-1"), QStringLiteral("Zulu"))}
            << QStringList{QStringLiteral("AAA"), QStringLiteral("BBB")};
        QTest::newRow("new USB screen ends the USB block")
            << QStringList{wifi + QStringLiteral("|") + b, wifi + QStringLiteral("|") + a + b}
            << QStringList{QStringLiteral("BBB"), QStringLiteral("AAA"), QStringLiteral("10.0.0.1")};
        QTest::newRow("new network screen goes last")
            << QStringList{wifi2 + QStringLiteral("|") + b, wifi + wifi2 + QStringLiteral("|") + b}
            << QStringList{QStringLiteral("BBB"), QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.1")};
        QTest::newRow("a screen leaves, the others keep their order")
            << QStringList{QStringLiteral("|") + b, QStringLiteral("|") + b + a, QStringLiteral("|") + a}
            << QStringList{QStringLiteral("AAA")};
        QTest::newRow("first pass: USB first, each kind by label")
            << QStringList{wifi2 + wifi + QStringLiteral("|") + b + a}
            << QStringList{QStringLiteral("AAA"), QStringLiteral("BBB"), QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")};
    }
    void stableOrder()
    {
        QFETCH(QStringList, passes);
        QFETCH(QStringList, expected);
        Fixture fixture;
        ScreenListModel list(fixture.model.get(), {});
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (const QString &pass : passes) {
            const QStringList halves = pass.split(QLatin1Char('|'));
            fixture.pass(halves[0], halves[1]);
        }
        QCOMPARE(ids(list), expected);
    }

    void identity_data()
    {
        QTest::addColumn<QString>("mdns");
        QTest::addColumn<QString>("devices");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QStringList>("toolTipLines");
        QTest::newRow("USB") << QString() << usbLine(QStringLiteral("0123ABC"), QStringLiteral("1-4"), QStringLiteral("Pixel_6"))
                             << QStringLiteral("0123ABC") << QStringLiteral("0123ABC · usb:1-4")
                             << QStringList{QStringLiteral("Pixel 6 (USB)"), QStringLiteral("Serial number: 0123ABC"),
                                            QStringLiteral("USB port: usb:1-4")};
        QTest::newRow("Wi-Fi, waiting to pair") << pairLine(QStringLiteral("R58M123ABCD"), QStringLiteral("10.0.0.5")) << QString()
                                                << QStringLiteral("10.0.0.5") << QStringLiteral("R58M123ABCD")
                                                << QStringList{QStringLiteral("10.0.0.5"),
                                                               QStringLiteral("Serial number: R58M123ABCD")};
        QTest::newRow("connected by address") << QString() << QStringLiteral("10.0.0.7:5555 device model:Panel\n")
                                              << QStringLiteral("10.0.0.7") << QString()
                                              << QStringList{QStringLiteral("Panel (10.0.0.7)"),
                                                             QStringLiteral("adb serial: 10.0.0.7:5555")};
    }
    void identity()
    {
        QFETCH(QString, mdns);
        QFETCH(QString, devices);
        QFETCH(QString, id);
        QFETCH(QString, identity);
        QFETCH(QStringList, toolTipLines);
        Fixture fixture;
        fixture.pass(mdns, devices);
        ScreenListModel list(fixture.model.get(), {});
        QVERIFY(list.rowOf(id) >= 0);
        QCOMPARE(roleText(list, id, ScreenListModel::IdentityRole), identity);
        QCOMPARE(roleText(list, id, ScreenListModel::ToolTipRole).split(QLatin1Char('\n')), toolTipLines);
    }

    // Rows of one name are told apart only by their identity; the window gives it room there.
    void sharedLabels()
    {
        Fixture fixture;
        const QString a1 = usbLine(QStringLiteral("A1"), QStringLiteral("1-1"), QStringLiteral("Panel_A"));
        const QString a2 = usbLine(QStringLiteral("A2"), QStringLiteral("1-2"), QStringLiteral("Panel_A"));
        const QString pixel = usbLine(QStringLiteral("P1"), QStringLiteral("1-3"), QStringLiteral("Pixel_6"));
        fixture.pass({}, a1 + pixel);
        ScreenListModel list(fixture.model.get(), {});
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto shared = [&list](const char *id) {
            return list.index(list.rowOf(QString::fromLatin1(id))).data(ScreenListModel::LabelSharedRole).toBool();
        };
        QVERIFY(!shared("A1"));

        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        fixture.pass({}, a1 + a2 + pixel);
        QVERIFY(shared("A1"));
        QVERIFY(shared("A2"));
        QVERIFY(!shared("P1"));
        // The row that was there already is told of it, not only the new one.
        QVERIFY(std::any_of(changed.cbegin(), changed.cend(), [&list](const QList<QVariant> &args) {
            return args.at(0).toModelIndex().row() <= list.rowOf(QStringLiteral("A1"))
                   && args.at(2).value<QList<int>>().contains(ScreenListModel::LabelSharedRole);
        }));

        fixture.pass({}, a2 + pixel);
        QVERIFY(!shared("A2"));
    }

    // A history line from an earlier session marks the screen set up, with its model and
    // Android version in the tooltip; a newer failure there does not take that back.
    void historyMarksSetUp()
    {
        Fixture fixture;
        fixture.pass({}, usbLine(QStringLiteral("AAA"), QStringLiteral("1-1")));
        const QList<History::Record> history{
            History::Record::fromJson({{QStringLiteral("serialNumber"), QStringLiteral("AAA")}, {QStringLiteral("success"), true},
                                       {QStringLiteral("finished"), QStringLiteral("2026-03-04T10:00:00.000Z")},
                                       {QStringLiteral("model"), QStringLiteral("Panel A")},
                                       {QStringLiteral("android"), QStringLiteral("13")}}),
            History::Record::fromJson({{QStringLiteral("adbSerial"), QStringLiteral("AAA")}, {QStringLiteral("success"), false},
                                       {QStringLiteral("finished"), QStringLiteral("2026-03-05T10:00:00.000Z")}}),
        };
        ScreenListModel list(fixture.model.get(), history);
        const QModelIndex row = list.index(0);
        QVERIFY(row.data(ScreenListModel::StatusRole).toString().startsWith(QStringLiteral("Set up ✓ 2026-03-0")));
        QCOMPARE(row.data(ScreenListModel::ToneRole).value<ScreenListModel::Tone>(), ScreenListModel::Tone::success);
        QCOMPARE(row.data(ScreenListModel::ActionRole).toString(), QStringLiteral("Set up again"));
        QVERIFY(row.data(ScreenListModel::ToolTipRole).toString().contains(QStringLiteral("Model: Panel A\nAndroid 13")));
        QCOMPARE(list.summary(), QStringLiteral("1 screen · 1 set up"));
        QCOMPARE(list.windowTitle(), QStringLiteral("Tessary Setup"));
    }

    // What the pane's buttons and the row's Identify may do, and why not.
    void whatCanBeDone()
    {
        Fixture fixture(true);
        fixture.pass(pairLine(QStringLiteral("W1"), QStringLiteral("10.0.0.1")),
                     usbLine(QStringLiteral("AAA"), QStringLiteral("1-1")));
        ScreenListModel list(fixture.model.get(), {});
        QCOMPARE(list.whyNotManualEntry(), QString());
        QCOMPARE(list.whyNotQrPairing(), QString());
        QVERIFY(list.canSetUpAll());
        QCOMPARE(list.setUpAllNote(), QStringLiteral("Left out: 1 screen waiting to pair. Set each up with its code."));
        QCOMPARE(list.whyNotIdentify(QStringLiteral("AAA")), QString());
        QVERIFY(list.whyNotIdentify(QStringLiteral("W1")).startsWith(QStringLiteral("Set this screen up first")));
        QVERIFY(!list.whyNotIdentify(QStringLiteral("unknown")).isEmpty());

        // The one attached screen has a run: nothing is left for "Set up all".
        fixture.model->setUp(*fixture.model->discovery()->screen(QStringLiteral("AAA")), {}, {}, {});
        QVERIFY(!list.canSetUpAll());

        // Without an adb nothing can be done, for the one reason.
        QSettings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup")).clear();
        qunsetenv("ANDROID_HOME");
        SetupModel bare(nullptr, TestEnvironment::adbCandidates());
        if (bare.adbChoice()->path())
            QSKIP("this machine has an adb of its own in the fixed places");
        ScreenListModel none(&bare, {});
        QCOMPARE(none.whyNotManualEntry(), ScreenListModel::noAdbReason());
        QCOMPARE(none.whyNotQrPairing(), ScreenListModel::noAdbReason());
        QCOMPARE(none.whyNotIdentify(QStringLiteral("AAA")), ScreenListModel::noAdbReason());
        QVERIFY(!none.canSetUpAll());
    }

    // Status, tone and button of a row through its run's states, and the summary with them.
    void statusPerRunState()
    {
        Fixture fixture(true);
        fixture.pass(pairLine(QStringLiteral("W1"), QStringLiteral("10.0.0.1")),
                     usbLine(QStringLiteral("AAA"), QStringLiteral("1-1")) + usbLine(QStringLiteral("BBB"), QStringLiteral("1-2"))
                         + usbLine(QStringLiteral("CCC"), QStringLiteral("1-3")));
        fixture.model->setMaxParallelRuns(1);
        ScreenListModel list(fixture.model.get(), {});
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list.summary(), QStringLiteral("4 screens"));
        QCOMPARE(list.screensWaitingToPair(), 1);
        QCOMPARE(list.screensToSetUpAll().size(), 3);

        auto state = [&](const QString &id) {
            const QModelIndex row = list.index(list.rowOf(id));
            return QStringList{row.data(ScreenListModel::StatusRole).toString(),
                               QString::fromLatin1(QMetaEnum::fromType<ScreenListModel::Tone>().valueToKey(
                                   int(row.data(ScreenListModel::ToneRole).value<ScreenListModel::Tone>()))),
                               row.data(ScreenListModel::ActionRole).toString(),
                               row.data(ScreenListModel::EnabledRole).toBool() ? QStringLiteral("enabled")
                                                                                : row.data(ScreenListModel::WhyNotRole).toString()};
        };
        ProvisioningRun *running = fixture.model->setUp(*fixture.model->discovery()->screen(QStringLiteral("AAA")), {}, {}, {});
        ProvisioningRun *queued = fixture.model->setUp(*fixture.model->discovery()->screen(QStringLiteral("BBB")), {}, {}, {});
        QVERIFY(running && queued);
        QTRY_VERIFY(running->runningStep().has_value());
        QCOMPARE(state(QStringLiteral("AAA")).mid(1), (QStringList{QStringLiteral("running"), QStringLiteral("Set up"),
                                                                    ScreenListModel::runningReason()}));
        QCOMPARE(state(QStringLiteral("BBB")), (QStringList{QStringLiteral("Queued"), QStringLiteral("neutral"),
                                                             QStringLiteral("Set up"), ScreenListModel::runningReason()}));
        QCOMPARE(list.summary(), QStringLiteral("4 screens · 1 running · 1 queued"));
        QCOMPARE(list.windowTitle(), QStringLiteral("0 of 4 set up — Tessary Setup"));
        QCOMPARE(list.screensToSetUpAll().size(), 1);

        QSignalSpy finished(fixture.model.get(), &SetupModel::runFinished);
        queued->cancel();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(state(QStringLiteral("BBB")), (QStringList{QStringLiteral("Cancelled"), QStringLiteral("cancelled"),
                                                             QStringLiteral("Set up"), QStringLiteral("enabled")}));
        // "Set up all" takes a cancelled screen again.
        QCOMPARE(list.screensToSetUpAll().size(), 2);
        QVERIFY(list.setUpAllToolTip().contains(QStringLiteral("(again: it was cancelled)")));
        running->cancel();
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(list.summary(), QStringLiteral("4 screens · 2 cancelled"));
        QCOMPARE(list.windowTitle(), QStringLiteral("Tessary Setup"));
    }

    void failedRun()
    {
        Fixture fixture;
        fixture.pass({}, usbLine(QStringLiteral("AAA"), QStringLiteral("1-1")));
        ScreenListModel list(fixture.model.get(), {});
        QSignalSpy finished(fixture.model.get(), &SetupModel::runFinished);
        ProvisioningRun *run = fixture.model->setUp(*fixture.model->discovery()->screen(QStringLiteral("AAA")), {}, {}, {});
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        const QModelIndex row = list.index(0);
        QCOMPARE(row.data(ScreenListModel::StatusRole).toString(),
                 QStringLiteral("Failed: ") + run->resultMessage().value_or(QString()));
        QCOMPARE(row.data(ScreenListModel::ToneRole).value<ScreenListModel::Tone>(), ScreenListModel::Tone::failed);
        QCOMPARE(list.summary(), QStringLiteral("1 screen · 1 failed"));
    }
};

QTEST_GUILESS_MAIN(TestScreenListModel)
#include "tst_screenlistmodel.moc"
