// The main window and the QR pairing sheet against a fake adb.

#include "uirig.h"

#include "support/testenvironment.h"
#include "ui/contentview.h"
#include "ui/icons.h"
#include "ui/mainwindow.h"
#include "ui/qrcodewidget.h"
#include "ui/qrpairsheet.h"
#include "ui/screenlistpane.h"
#include "ui/spinner.h"

#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

using namespace UiRig;
using namespace std::chrono_literals;

namespace {

QString pairingServiceLine(const QString &instance, const QString &address)
{
    return instance + QStringLiteral("\t_adb-tls-pairing._tcp\t") + address + QLatin1Char('\n');
}

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::isolate(); }

    void minimumSizeAndPanes()
    {
        Rig rig;
        MainWindow window(rig.model.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tessary Setup"));
        window.resize(300, 200);
        QCOMPARE(window.size(), QSize(880, 620));
        QSplitter *splitter = window.contentView()->splitter();
        QVERIFY(splitter->widget(0)->width() >= 380);
        QVERIFY(splitter->widget(1)->width() >= 420);
        QVERIFY(window.contentView()->screenListPane()->isAncestorOf(
            byAccessibleName(&window, QStringLiteral("Enter IP address manually…"))));
    }

    // The built-in copy is what a window shows when no icon theme holds the installed one; it
    // needs the resource linked in and Qt's SVG icon engine at run time.
    void builtInApplicationIcon()
    {
        const QIcon builtIn(QStringLiteral(":/icons/app.tessary.Setup.svg"));
        for (const int size : {16, 48, 256}) {
            const QPixmap pixmap = builtIn.pixmap(size);
            QVERIFY2(!pixmap.isNull(), "the SVG icon did not render: is libqt6svg6 installed?");
            QCOMPARE(pixmap.width(), size);
        }
        QVERIFY(!Icons::application().isNull());
    }

    void discoveryStartsOnce()
    {
        Rig rig;
        MainWindow window(rig.model.get());
        window.show();
        QTRY_VERIFY(rig.fake.called({QStringLiteral("devices"), QStringLiteral("-l")}));
        window.hide();
        window.show();
        MainWindow second(rig.model.get());
        second.show();
        // Whatever the second show started would have run by the end of this pass.
        QCoro::waitFor(rig.model->refresh());
        const QList<QStringList> calls = rig.fake.calls();
        QCOMPARE(std::count(calls.cbegin(), calls.cend(), QStringList{QStringLiteral("start-server")}), 1);
    }

    void qrSheetFreshPayloadAndCancel()
    {
        Rig rig;
        ContentView content(rig.model.get());
        content.show();
        auto *button = byAccessibleName(&content, QStringLiteral("Pair with QR code…"));

        QTest::mouseClick(button, Qt::LeftButton);
        QPointer<QrPairSheet> first = content.qrPairSheet();
        QVERIFY(first);
        QVERIFY(first->windowModality() == Qt::WindowModal);
        QVERIFY(visibleWithText(first, QStringLiteral("Pair with QR code")));
        QVERIFY(visibleWithText(first, QStringLiteral("On the screen: Settings → Developer options → Wireless "
                                                      "debugging → Pair device with QR code, then scan this code.")));
        QVERIFY(visibleWithText(first, QrPairSheet::waitingText));
        QVERIFY(first->codeWidget()->matrix());
        QVERIFY(first->codeWidget()->width() >= QrCodeWidget::minimumSide);
        const QrPairingPayload old = first->payload();
        QTest::mouseClick(byAccessibleName(first, QStringLiteral("Cancel")), Qt::LeftButton);
        QTRY_VERIFY(!first);

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(content.qrPairSheet());
        QVERIFY(content.qrPairSheet()->payload().serviceName != old.serviceName);
        QVERIFY(content.qrPairSheet()->payload().password != old.password);
        content.qrPairSheet()->reject();
        QTRY_VERIFY(!content.qrPairSheet());

        // A screen scanning a cancelled code starts nothing.
        rig.fake.setRules(listingRules(pairingServiceLine(old.serviceName, QStringLiteral("192.168.1.77:40001")), {}));
        QCoro::waitFor(rig.model->refresh());
        QVERIFY(!rig.model->busy());
    }

    void qrSheetClosesWhenScanned()
    {
        Rig rig;
        ContentView content(rig.model.get());
        content.show();
        QTest::mouseClick(byAccessibleName(&content, QStringLiteral("Pair with QR code…")), Qt::LeftButton);
        QPointer<QrPairSheet> sheet = content.qrPairSheet();
        QVERIFY(sheet);
        const QrPairingPayload payload = sheet->payload();

        // Another screen's pairing service does not count.
        rig.fake.setRules(listingRules(pairingServiceLine(QStringLiteral("tessary-someoneelse"),
                                                          QStringLiteral("192.168.1.78:40002")),
                                       {}));
        QCoro::waitFor(rig.model->refresh());
        QVERIFY(sheet);
        QVERIFY(!rig.model->busy());

        rig.fake.setRules(listingRules(pairingServiceLine(payload.serviceName + QStringLiteral("._adb-tls-pairing._tcp."),
                                                          QStringLiteral("192.168.1.77:40001")),
                                       {}));
        QCoro::waitFor(rig.model->refresh());
        QTRY_VERIFY(!sheet);
        QCOMPARE(rig.model->activeScreenLabel(), std::optional<QString>(QStringLiteral("192.168.1.77")));
        QVERIFY(rig.waitForRunEnd());
        QCOMPARE(rig.fake.inputsTo({QStringLiteral("pair"), QStringLiteral("192.168.1.77:40001")}),
                 QStringList{payload.password + QLatin1Char('\n')});
    }

    void qrSheetGivesUp()
    {
        Rig rig;
        ContentView content(rig.model.get());
        content.setQrPatience(20ms);
        content.show();
        content.openQrPairSheet();
        QrPairSheet *sheet = content.qrPairSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(visibleWithText(sheet, QrPairSheet::timedOutText));
        QVERIFY(!visibleWithText(sheet, QrPairSheet::waitingText));
        const auto spinners = sheet->findChildren<Spinner *>();
        QVERIFY(std::none_of(spinners.cbegin(), spinners.cend(), [](Spinner *s) { return s->isSpinning(); }));
        sheet->reject();
    }
};

QTEST_MAIN(TestWindow)
#include "tst_ui_window.moc"
