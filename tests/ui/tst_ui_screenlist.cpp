// The left pane against a fake adb: rows and their status lines, the Set up rule, the
// enable states, the app source box and the discovery header.

#include "uirig.h"

#include "adb/adbchannel.h"
#include "adb/adbcommands.h"
#include "base/messages.h"
#include "discovery/identify.h"
#include "discovery/screen.h"
#include "history/history.h"
#include "models/screenlistmodel.h"
#include "run/apkchecks.h"
#include "server/apksource.h"
#include "settings/preferences.h"
#include "support/testenvironment.h"
#include "ui/appsourcebox.h"
#include "ui/contentview.h"
#include "ui/elidedlabel.h"
#include "ui/icons.h"
#include "ui/iconwidget.h"
#include "ui/noadbpanel.h"
#include "ui/pairsheet.h"
#include "ui/progresspane.h"
#include "ui/screenlistpane.h"
#include "ui/screensheader.h"
#include "ui/spinner.h"
#include "ui/stopquestion.h"
#include "ui/textstyles.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QPlainTextEdit>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace UiRig;

namespace {

// Four screens as discovery reports them: attached by USB, attached over the network,
// waiting to pair, and Wireless debugging on without the pairing dialog.
const QString mdnsListing = QStringLiteral(
    "adb-WAIT-aaa-QXjCrW\t_adb-tls-pairing._tcp\t192.168.1.50:37001\n"
    "adb-WAIT-aaa\t_adb-tls-connect._tcp\t192.168.1.50:41567\n"
    "adb-ON-bbb\t_adb-tls-connect._tcp\t192.168.1.70:40123\n");
const QString devicesListing = QStringLiteral(
    "R58M123ABCD            device usb:1-1 product:a52q model:Panel_USB device:a52q transport_id:1\n"
    "192.168.1.60:5555      device product:a52q model:Panel_Net device:a52q transport_id:2\n");

// Four screens on USB.
const QString usbQuartet = QStringLiteral(
    "R58M000AAAA  device usb:1-1 product:x model:Panel_A device:x transport_id:1\n"
    "R58M111BBBB  device usb:1-2 product:x model:Panel_B device:x transport_id:2\n"
    "R58M222CCCC  device usb:1-3 product:x model:Panel_C device:x transport_id:3\n"
    "R58M333DDDD  device usb:1-4 product:x model:Panel_D device:x transport_id:4\n");

// Four USB screens whose runs stay at their first question until cancelled.
QJsonArray hangingQuartet()
{
    QJsonArray rules{
        rule({QStringLiteral("devices"), QStringLiteral("-l")}, devicesHeader + usbQuartet),
        rule({QStringLiteral("mdns"), QStringLiteral("services")}, mdnsHeader),
        rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("getprop"),
              QStringLiteral("**")},
             {}, {{QStringLiteral("hang"), true}}),
    };
    for (const QJsonValue &r : FakeScreen::defaultRules())
        rules << r;
    return rules;
}

int runningSpinners(const QWidget *row)
{
    const auto spinners = row->findChildren<Spinner *>();
    return int(std::count_if(spinners.cbegin(), spinners.cend(), [](Spinner *s) { return s->isSpinning(); }));
}

// The visible label that links to `url`.
QLabel *linkTo(const QWidget *root, const QString &url)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root->window()) && label->openExternalLinks()
            && label->text().contains(QStringLiteral("href=\"%1\"").arg(url)))
            return label;
    }
    return nullptr;
}

// Stands in for the browser: the addresses the window asked the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

QLabel *rowLabel(QPushButton *setUp, const QString &text)
{
    return visibleWithText(setUp->parentWidget(), text);
}

} // namespace

class TestScreenList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::isolate(); }

    void rowsAndSetUpRule_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("asksForCode");

        QTest::newRow("usb") << "R58M123ABCD" << "Connected by USB" << int(Icon::cableConnector) << false;
        QTest::newRow("network attached") << "192.168.1.60" << "Connected" << int(Icon::tv) << false;
        QTest::newRow("waiting to pair") << "192.168.1.50" << "Waiting to pair: enter the 6-digit code"
                                         << int(Icon::tv) << true;
        QTest::newRow("wireless debugging on") << "192.168.1.70" << "Wireless debugging on" << int(Icon::tv) << false;
    }

    void rowsAndSetUpRule()
    {
        QFETCH(QString, id);
        QFETCH(QString, status);
        QFETCH(int, icon);
        QFETCH(bool, asksForCode);

        Rig rig(listingRules(mdnsListing, devicesListing));
        rig.useLocalApk(); // the run goes to the screen without asking a server
        ContentView content(rig.model.get());
        content.show();
        QCoro::waitFor(rig.model->discovery()->refresh());
        QCOMPARE(rig.model->discovery()->screens().size(), 4);

        QPushButton *setUp = content.screenListPane()->setUpButton(id);
        QVERIFY(setUp);
        QVERIFY(setUp->isEnabled());
        QVERIFY2(rowLabel(setUp, status), qPrintable(status));
        const auto icons = setUp->parentWidget()->findChildren<IconWidget *>();
        QCOMPARE(icons.size(), 1);
        QCOMPARE(int(icons.first()->icon()), icon);

        const auto screen = std::find_if(rig.model->discovery()->screens().cbegin(), rig.model->discovery()->screens().cend(),
                                         [&](const Screen &s) { return s.id == id; });
        QTest::mouseClick(setUp, Qt::LeftButton);
        if (asksForCode) {
            QVERIFY(content.pairSheet());
            QCOMPARE(content.pairSheet()->screen(), *screen);
            QVERIFY(!content.selection()->busy());
            QVERIFY(rig.fake.runCalls().isEmpty());
            content.pairSheet()->reject();
        } else {
            QVERIFY(!content.pairSheet());
            QVERIFY(content.selection()->busy());
            QCOMPARE(content.selection()->activeScreenLabel(), std::optional<QString>(screen->label));
            QVERIFY(rig.waitForRunEnd());
            // Started with an empty code: nothing was paired.
            QVERIFY(!rig.fake.called({QStringLiteral("pair")}));
        }
    }

    void screenWithoutAddressesStartsAtOnce()
    {
        Rig rig;
        ContentView content(rig.model.get());
        content.setUpScreen(Screen{QStringLiteral("lobby"), QStringLiteral("Lobby"), {}, {}, {}, false});
        QVERIFY(!content.pairSheet());
        QCOMPARE(content.selection()->activeScreenLabel(), std::optional<QString>(QStringLiteral("Lobby")));
    }

    void emptyListShowsHint()
    {
        Rig rig(listingRules({}, {}));
        ContentView content(rig.model.get());
        content.show();
        QVERIFY(visibleWithText(&content, ScreenListPane::emptyHint()));

        rig.fake.setRules(listingRules({}, devicesListing));
        QCoro::waitFor(rig.model->discovery()->refresh());
        QVERIFY(!visibleWithText(&content, ScreenListPane::emptyHint()));

        rig.fake.setRules(listingRules({}, {}));
        QCoro::waitFor(rig.model->discovery()->refresh());
        QVERIFY(visibleWithText(&content, ScreenListPane::emptyHint()));
    }

    void runningScreenDisablesItsOwnStartOnly()
    {
        Rig rig(listingRules(mdnsListing, devicesListing));
        ContentView content(rig.model.get());
        content.show();
        QCoro::waitFor(rig.model->discovery()->refresh());
        auto *manual = byAccessibleName(&content, QStringLiteral("Enter IP address manually…"));
        auto *qr = byAccessibleName(&content, QStringLiteral("Pair with QR code…"));
        QVERIFY(manual && qr);
        QVERIFY(manual->isEnabled() && qr->isEnabled());

        const QString running = QStringLiteral("R58M123ABCD");
        QTest::mouseClick(content.screenListPane()->setUpButton(running), Qt::LeftButton);
        QVERIFY(rig.model->runQueue()->latestRun(running));
        for (const Screen &screen : rig.model->discovery()->screens()) {
            QPushButton *button = content.screenListPane()->setUpButton(screen.id);
            QCOMPARE(button->isEnabled(), screen.id != running);
            if (screen.id == running)
                QCOMPARE(button->toolTip(), ScreenListModel::runningReason());
        }
        // Other screens can be started by hand or by QR code meanwhile.
        QVERIFY(manual->isEnabled());
        QVERIFY(qr->isEnabled());
        QVERIFY(byAccessibleName(&content, QStringLiteral("Latest published"))->isEnabled());
        QVERIFY(byAccessibleName<QLineEdit>(&content, QStringLiteral("Halvex server address"))->isEnabled());

        QVERIFY(rig.waitForRunEnd());
        QVERIFY(content.screenListPane()->setUpButton(running)->isEnabled());
    }

    // Four screens on USB: one that is set up, one whose check fails, one that never answers
    // the first question about it, and one that waits for a free slot.
    void rowsShowTheirRuns()
    {
        QJsonArray rules{
            rule({QStringLiteral("devices"), QStringLiteral("-l")}, devicesHeader + usbQuartet),
            rule({QStringLiteral("mdns"), QStringLiteral("services")}, mdnsHeader),
            rule({QStringLiteral("-s"), QStringLiteral("R58M111BBBB"), QStringLiteral("shell"), QStringLiteral("dpm"),
                  QStringLiteral("list-owners")},
                 FakeScreen::otherOwnerListing),
            rule({QStringLiteral("-s"), QStringLiteral("R58M222CCCC"), QStringLiteral("shell"), QStringLiteral("getprop"),
                  QStringLiteral("**")},
                 {}, {{QStringLiteral("hang"), true}}),
        };
        for (const QJsonValue &r : FakeScreen::defaultRules())
            rules << r;
        Rig rig(rules);
        rig.useLocalApk();
        ContentView content(rig.model.get());
        content.show();
        QCoro::waitFor(rig.model->discovery()->refresh());
        ScreenListPane *pane = content.screenListPane();
        const auto start = [&](const QString &id) {
            QTest::mouseClick(pane->setUpButton(id), Qt::LeftButton);
            return rig.model->runQueue()->latestRun(id);
        };

        ProvisioningRun *done = start(QStringLiteral("R58M000AAAA"));
        QVERIFY(rig.waitForRunEnd());
        QVERIFY(done->succeeded());
        QCOMPARE(pane->statusLine(QStringLiteral("R58M000AAAA"))->fullText(),
                 QStringLiteral("Set up \u2713 ") + done->finishedAt().toLocalTime().toString(QStringLiteral("HH:mm")));
        QCOMPARE(pane->setUpButton(QStringLiteral("R58M000AAAA"))->text(), QStringLiteral("Set up again"));
        QVERIFY(pane->setUpButton(QStringLiteral("R58M000AAAA"))->isEnabled());

        ProvisioningRun *failed = start(QStringLiteral("R58M111BBBB"));
        QVERIFY(rig.waitForRunEnd());
        QCOMPARE(failed->resultMessage(), std::optional(Messages::anotherOwner()));
        ElidedLabel *failure = pane->statusLine(QStringLiteral("R58M111BBBB"));
        QCOMPARE(failure->fullText(), QStringLiteral("Failed: ") + Messages::anotherOwner());
        QCOMPARE(failure->toolTip(), failure->fullText());
        // Far too long for the row: cut, with the button still in the row.
        QVERIFY(failure->shownText().endsWith(QChar(0x2026)));
        QPushButton *again = pane->setUpButton(QStringLiteral("R58M111BBBB"));
        QCOMPARE(again->text(), QStringLiteral("Set up"));
        QVERIFY(again->geometry().right() <= again->parentWidget()->width());

        rig.model->setMaxParallelRuns(1);
        ProvisioningRun *hanging = start(QStringLiteral("R58M222CCCC"));
        QTRY_VERIFY(hanging->runningStep());
        const QString title = hanging->steps().at(*hanging->runningStep()).title;
        QTRY_COMPARE(pane->statusLine(QStringLiteral("R58M222CCCC"))->fullText(), title);
        QCOMPARE(runningSpinners(pane->setUpButton(QStringLiteral("R58M222CCCC"))->parentWidget()), 1);
        QVERIFY(!pane->setUpButton(QStringLiteral("R58M222CCCC"))->isEnabled());

        ProvisioningRun *queued = start(QStringLiteral("R58M333DDDD"));
        QCOMPARE(queued->state(), ProvisioningRun::State::queued);
        QCOMPARE(pane->statusLine(QStringLiteral("R58M333DDDD"))->fullText(), ScreenListModel::queuedText());
        QCOMPARE(runningSpinners(pane->setUpButton(QStringLiteral("R58M333DDDD"))->parentWidget()), 0);
        QVERIFY(!pane->setUpButton(QStringLiteral("R58M333DDDD"))->isEnabled());

        // A click on a row, not on its button, shows that row's run.
        QCOMPARE(content.selection()->selectedRun(), queued);
        QTest::mouseClick(pane->statusLine(QStringLiteral("R58M000AAAA")), Qt::LeftButton);
        QCOMPARE(content.selection()->selectedRun(), done);
        QTest::mouseClick(pane->setUpButton(QStringLiteral("R58M111BBBB"))->parentWidget(), Qt::LeftButton, {},
                          QPoint(2, 2));
        QCOMPARE(content.selection()->selectedRun(), failed);
        QCOMPARE(content.selection()->resultMessage(), std::optional(Messages::anotherOwner()));

        rig.model->runQueue()->cancelAll();
        QVERIFY(rig.waitForRunEnd());
        QVERIFY(hanging->wasCancelled());
        // A cancelled run is no failure: it has its own word.
        QCOMPARE(pane->statusLine(QStringLiteral("R58M222CCCC"))->fullText(), QStringLiteral("Cancelled"));
    }

    // Each row names what identifies the physical screen; the tooltip has all of it.
    void rowsTellScreensApart()
    {
        Rig rig(listingRules(mdnsListing, devicesListing));
        ContentView content(rig.model.get());
        content.show();
        QCoro::waitFor(rig.model->discovery()->refresh());
        ScreenListPane *pane = content.screenListPane();
        QCOMPARE(pane->identityLine(QStringLiteral("R58M123ABCD"))->fullText(), QStringLiteral("R58M123ABCD · usb:1-1"));
        QVERIFY(pane->identityLine(QStringLiteral("R58M123ABCD"))->isVisible());
        QCOMPARE(pane->identityLine(QStringLiteral("192.168.1.50"))->fullText(), QStringLiteral("WAIT"));
        QVERIFY(!pane->identityLine(QStringLiteral("192.168.1.60"))->isVisible());
        const QString tip = pane->row(QStringLiteral("R58M123ABCD"))->toolTip();
        QVERIFY2(tip.contains(QStringLiteral("Serial number: R58M123ABCD")) && tip.contains(QStringLiteral("USB port: usb:1-1")),
                 qPrintable(tip));
        QCOMPARE(pane->row(QStringLiteral("R58M123ABCD"))->accessibleName(), QStringLiteral("Panel USB (USB)"));
        QCOMPARE(pane->row(QStringLiteral("R58M123ABCD"))->accessibleDescription(), QStringLiteral("Connected by USB"));
    }

    // The right pane's heading names the screen as its row does, whether it has a run or
    // not and when discovery names it anew; what the run learned goes below the heading.
    void headingNamesTheScreenAsItsRowDoes_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("setUp");
        QTest::newRow("USB, identified by its run") << "R58M123ABCD" << true;
        QTest::newRow("USB, no run") << "R58M123ABCD" << false;
        QTest::newRow("Wi-Fi, renamed once connected") << "192.168.1.70" << false;
    }
    void headingNamesTheScreenAsItsRowDoes()
    {
        QFETCH(QString, id);
        QFETCH(bool, setUp);
        QJsonArray rules = listingRules(mdnsListing, devicesListing);
        const QStringList getprop{QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("getprop")};
        rules.insert(0, rule(getprop + QStringList{QStringLiteral("ro.product.model")}, QStringLiteral("SM-A525F\n")));
        rules.insert(0, rule(getprop + QStringList{QStringLiteral("ro.build.version.release")}, QStringLiteral("13\n")));
        Rig rig(rules);
        rig.useLocalApk(); // the run reads the screen without asking a server first
        ContentView content(rig.model.get());
        content.show();
        QCoro::waitFor(rig.model->discovery()->refresh());
        ScreenListPane *list = content.screenListPane();
        ProgressPane *progress = content.progressPane();

        if (setUp) {
            QTest::mouseClick(list->setUpButton(id), Qt::LeftButton);
            QVERIFY(rig.waitForRunEnd());
            QCOMPARE(progress->headingDetails()->fullText(), QStringLiteral("SM-A525F • Android 13"));
            QVERIFY(progress->headingDetails()->isVisible());
        } else {
            QTest::mouseClick(list->row(id), Qt::LeftButton);
            QVERIFY(!progress->headingDetails()->isVisible());
        }
        QVERIFY(!list->nameLine(id)->fullText().isEmpty());
        QCOMPARE(progress->heading()->fullText(), list->nameLine(id)->fullText());

        if (id == QLatin1String("192.168.1.70")) {
            QCOMPARE(progress->heading()->fullText(), QStringLiteral("192.168.1.70"));
            rig.fake.setRules(listingRules(mdnsListing, QStringLiteral("192.168.1.70:40123 device product:x model:Panel_Hall device:x\n")));
            QCoro::waitFor(rig.model->discovery()->refresh());
            QCOMPARE(list->nameLine(id)->fullText(), QStringLiteral("Panel Hall (192.168.1.70)"));
            QCOMPARE(progress->heading()->fullText(), list->nameLine(id)->fullText());
        }
    }

    // The focus ring and the selected row's mark stand 3:1 (WCAG, for what is not text)
    // against the list, and the ring against the selection's tint, in the palettes operators
    // have, dark ones with a dim highlight included. Measured on the drawn pixels.
    void selectionAndFocusStandOut_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("highlight");
        QTest::newRow("Fusion dark") << "#353535" << "#2a2a2a" << "#ffffff" << "#2a82da";
        QTest::newRow("Breeze dark") << "#202326" << "#141618" << "#fcfcfc" << "#3daee9";
        QTest::newRow("dark, dim blue highlight") << "#1e1e1e" << "#1e1e1e" << "#d4d4d4" << "#264f78";
        QTest::newRow("dark, grey highlight") << "#2d2d2d" << "#262626" << "#eeeeee" << "#4a4a4a";
        QTest::newRow("light, pale highlight") << "#f3f3f3" << "#ffffff" << "#000000" << "#cce8ff";
    }
    void selectionAndFocusStandOut()
    {
        QFETCH(QString, window);
        QFETCH(QString, base);
        QFETCH(QString, text);
        QFETCH(QString, highlight);
        QPalette palette;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Window, QColor(window));
            palette.setColor(group, QPalette::Base, QColor(base));
            palette.setColor(group, QPalette::WindowText, QColor(text));
            palette.setColor(group, QPalette::Text, QColor(text));
            palette.setColor(group, QPalette::Button, QColor(window));
            palette.setColor(group, QPalette::ButtonText, QColor(text));
            palette.setColor(group, QPalette::Highlight, QColor(highlight));
        }
        Rig rig(listingRules({}, usbQuartet));
        ContentView content(rig.model.get());
        content.setPalette(palette);
        content.show();
        QVERIFY(QTest::qWaitForWindowActive(&content));
        QCoro::waitFor(rig.model->discovery()->refresh());
        ScreenListPane *pane = content.screenListPane();
        QWidget *a = pane->row(QStringLiteral("R58M000AAAA"));
        QWidget *b = pane->row(QStringLiteral("R58M111BBBB"));
        const QColor list = palette.color(QPalette::Base);
        // A row as the list draws it, its background included.
        const auto drawn = [](QWidget *row) { return row->parentWidget()->grab(row->geometry()).toImage(); };
        const auto check = [](const QString &what, const QColor &color, const QColor &against) {
            const qreal ratio = Colors::contrast(color, against);
            QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 %2 on %3: %4:1").arg(what, color.name(), against.name()).arg(ratio, 0, 'f', 2)));
        };

        // Tab brings the focus to a row, which selects it: the ring on the tint.
        a->setFocus(Qt::TabFocusReason);
        QVERIFY(a->hasFocus());
        QTRY_COMPARE(content.selection()->selectedScreenId(), QStringLiteral("R58M000AAAA"));
        QImage image = drawn(a);
        const QColor ring = image.pixelColor(image.width() / 2, 1);
        const QColor tint = image.pixelColor(image.width() - 4, image.height() / 2);
        QVERIFY2(tint != list, "the selected row has no tint");
        check(QStringLiteral("focus ring"), ring, list);
        check(QStringLiteral("focus ring"), ring, tint);

        // Another row selected while the first keeps the focus: its mark, without a ring.
        content.selection()->selectScreen(QStringLiteral("R58M111BBBB"));
        QVERIFY(a->hasFocus());
        image = drawn(b);
        check(QStringLiteral("selection mark"), image.pixelColor(1, image.height() / 2), list);
        image = drawn(a);
        check(QStringLiteral("focus ring"), image.pixelColor(image.width() / 2, 1), list);
        QCOMPARE(image.pixelColor(image.width() - 4, image.height() / 2), list);
    }

    // Identify, by Ctrl+I on a row or from its context menu: the screen is asked to show itself
    // under its row's name, and the right pane shows the screen with the commands and their
    // answers. A Wi-Fi screen waiting to pair has nothing to ask it with.
    void identifyFromTheRow()
    {
        const QString usb = QStringLiteral("R58M123ABCD");
        const QStringList post = AdbCommands::postIdentifyNotification(usb, QStringLiteral("Panel USB (USB)")).arguments;
        QJsonArray rules = listingRules(mdnsListing, devicesListing);
        rules.insert(0, rule(post, QStringLiteral("posting:\n  Notification(channel=shellcmd)\n")));
        Rig rig(rules);
        ContentView content(rig.model.get());
        content.show();
        QVERIFY(QTest::qWaitForWindowActive(&content));
        QCoro::waitFor(rig.model->discovery()->refresh());
        ScreenListPane *pane = content.screenListPane();
        QVERIFY(pane->row(usb)->toolTip().contains(QStringLiteral("Ctrl+I")));

        QWidget *row = pane->row(usb);
        row->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(row, Qt::Key_I, Qt::ControlModifier);
        QTRY_COMPARE(rig.fake.runCalls(), QList<QStringList>{post});
        QCOMPARE(content.selection()->selectedScreenId(), usb);
        QCOMPARE(content.progressPane()->heading()->fullText(), QStringLiteral("Panel USB (USB)"));
        QPlainTextEdit *log = content.progressPane()->logView();
        QTRY_VERIFY2(log->toPlainText().contains(Identify::outcomeText(Identify::Outcome::notified)), qPrintable(log->toPlainText()));
        QVERIFY(log->toPlainText().startsWith(AdbChannel::echoLine(AdbCommands::postIdentifyNotification(usb, QStringLiteral("Panel USB (USB)")))));

        // The context menu: Identify for a connected screen, greyed with the reason for one
        // waiting to pair.
        const auto menuOf = [&](const QString &id) -> QMenu * {
            QWidget *target = pane->row(id);
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4), target->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(target, &event);
            QMenu *menu = nullptr;
            [&] { QTRY_VERIFY((menu = target->findChild<QMenu *>())); }();
            return menu;
        };
        const auto identifyIn = [](QMenu *menu) {
            for (QAction *action : menu->actions()) {
                if (action->text() == ScreenListPane::identifyText())
                    return action;
            }
            return static_cast<QAction *>(nullptr);
        };
        QMenu *menu = menuOf(QStringLiteral("192.168.1.50"));
        QVERIFY(menu);
        QAction *identify = identifyIn(menu);
        QVERIFY(identify && !identify->isEnabled());
        QVERIFY(!identify->toolTip().isEmpty());
        menu->close();
        QTRY_VERIFY(!pane->row(QStringLiteral("192.168.1.50"))->findChild<QMenu *>());

        menu = menuOf(usb);
        QVERIFY(menu);
        identify = identifyIn(menu);
        QVERIFY(identify && identify->isEnabled());
        identify->trigger();
        QTRY_COMPARE(rig.fake.runCalls(), (QList<QStringList>{post, post}));
        QTRY_VERIFY(!rig.model->identifier()->isIdentifying(usb));
        QCOMPARE(rig.fake.runCalls().size(), 2);
    }

    // A screen keeps its row when its label changes; a new one goes to the end of its kind.
    void rowsKeepTheirPlaces()
    {
        Rig rig(listingRules({}, QStringLiteral("BBB device usb:1-2\nAAA device usb:1-1\n")));
        ContentView content(rig.model.get());
        content.show();
        QCoro::waitFor(rig.model->discovery()->refresh());
        ScreenListPane *pane = content.screenListPane();
        QCOMPARE(pane->rowOrder(), (QStringList{QStringLiteral("AAA"), QStringLiteral("BBB")}));
        QWidget *first = pane->row(QStringLiteral("AAA"));
        rig.fake.setRules(listingRules(mdnsListing, QStringLiteral("AAA device usb:1-1 model:Zulu\n"
                                                                   "BBB device usb:1-2 model:Alpha\n"
                                                                   "CCC device usb:1-3\n")));
        QCoro::waitFor(rig.model->discovery()->refresh());
        QCOMPARE(pane->rowOrder(), (QStringList{QStringLiteral("AAA"), QStringLiteral("BBB"), QStringLiteral("CCC"),
                                                QStringLiteral("192.168.1.50"), QStringLiteral("192.168.1.70")}));
        QCOMPARE(pane->row(QStringLiteral("AAA")), first);
        // The rows are laid out in that order too.
        QTRY_VERIFY(pane->row(QStringLiteral("192.168.1.50"))->y() > pane->row(QStringLiteral("CCC"))->y());
        QVERIFY(pane->row(QStringLiteral("BBB"))->y() > first->y());
        QVERIFY(pane->row(QStringLiteral("CCC"))->y() > pane->row(QStringLiteral("BBB"))->y());
    }

    // Up and Down move between rows and the right pane follows; Return starts the row's
    // "Set up"; Escape or Delete asks before cancelling its run.
    void keyboardSelectsRuns()
    {
        QJsonArray rules{
            rule({QStringLiteral("devices"), QStringLiteral("-l")}, devicesHeader + usbQuartet),
            rule({QStringLiteral("mdns"), QStringLiteral("services")}, mdnsHeader),
            rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("getprop"),
                  QStringLiteral("**")},
                 {}, {{QStringLiteral("hang"), true}}),
        };
        for (const QJsonValue &r : FakeScreen::defaultRules())
            rules << r;
        Rig rig(rules);
        rig.useLocalApk();
        ContentView content(rig.model.get());
        content.show();
        QVERIFY(QTest::qWaitForWindowActive(&content));
        QCoro::waitFor(rig.model->discovery()->refresh());
        ScreenListPane *pane = content.screenListPane();
        const QString a = QStringLiteral("R58M000AAAA");
        const QString b = QStringLiteral("R58M111BBBB");

        pane->row(a)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pane->row(a), Qt::Key_Return);
        ProvisioningRun *runA = rig.model->runQueue()->latestRun(a);
        QVERIFY(runA);
        QCOMPARE(content.selection()->selectedRun(), runA);
        QTest::keyClick(pane->row(a), Qt::Key_Down);
        QVERIFY(pane->row(b)->hasFocus());
        // A screen without a run: the right pane shows none.
        QCOMPARE(content.selection()->selectedRun(), nullptr);
        QTest::keyClick(pane->row(b), Qt::Key_Enter);
        ProvisioningRun *runB = rig.model->runQueue()->latestRun(b);
        QVERIFY(runB);
        QTest::keyClick(pane->row(b), Qt::Key_Up);
        QVERIFY(pane->row(a)->hasFocus());
        QCOMPARE(content.selection()->selectedRun(), runA);
        QTest::keyClick(pane->row(a), Qt::Key_Up);
        QVERIFY(pane->row(a)->hasFocus());

        // The question first, naming the screen with its serial; Return keeps the run.
        QTest::keyClick(pane->row(a), Qt::Key_Escape);
        StopQuestion *question = nullptr;
        QTRY_VERIFY((question = content.findChild<StopQuestion *>()));
        QCOMPARE(question->text(), QStringLiteral("Stop setting up Panel A (USB) · R58M000AAAA?"));
        QCOMPARE(question->defaultButton(), question->keepButton());
        QCOMPARE(question->keepButton()->text(), QStringLiteral("Keep running"));
        QCOMPARE(question->stopButton()->text(), QStringLiteral("Stop set-up"));
        QTest::keyClick(question, Qt::Key_Return);
        QTRY_VERIFY(!content.findChild<StopQuestion *>());
        QVERIFY(!runA->isFinished());

        QTest::keyClick(pane->row(a), Qt::Key_Delete);
        QTRY_VERIFY((question = content.findChild<StopQuestion *>()));
        question->stopButton()->click();
        QTRY_VERIFY(runA->isFinished());
        QVERIFY(runA->wasCancelled());
        QVERIFY(!runB->isFinished());
        rig.model->runQueue()->cancelAll();
        QVERIFY(rig.waitForRunEnd());
    }

    // The row acted on is the row selected: a started row keeps the focus and the right pane,
    // "Set up all" leaves the operator's row chosen, and a queued run says what it waits for.
    void startedRowKeepsFocusAndSelection()
    {
        Rig rig(hangingQuartet());
        rig.useLocalApk();
        rig.model->setMaxParallelRuns(1);
        ContentView content(rig.model.get());
        content.show();
        QVERIFY(QTest::qWaitForWindowActive(&content));
        QCoro::waitFor(rig.model->discovery()->refresh());
        ScreenListPane *pane = content.screenListPane();
        const QStringList ids = pane->rowOrder();
        QCOMPARE(ids.size(), 4);
        const QString &a = ids[0];
        const QString &c = ids[2];
        const QString &d = ids[3];
        const auto paneSays = [&](const QString &text) { return visibleWithText(content.progressPane(), text) != nullptr; };
        QVERIFY(paneSays(ProgressPane::noStepsText()));

        // Space on the first row's button: that row keeps the keyboard and the right pane.
        pane->setUpButton(a)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pane->setUpButton(a), Qt::Key_Space);
        QVERIFY(rig.model->runQueue()->latestRun(a));
        QTRY_VERIFY(rig.model->runQueue()->latestRun(a)->runningStep());
        QVERIFY(pane->row(a)->hasFocus());
        QCOMPARE(content.selection()->selectedScreenId(), a);
        QCOMPARE(content.selection()->selectedRun(), rig.model->runQueue()->latestRun(a));
        // A second Space starts nothing else.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(rig.model->runQueue()->runs().size(), 1);

        // A screen without a run: the pane says so, not "choose a screen".
        QTest::mouseClick(pane->statusLine(c), Qt::LeftButton);
        QCOMPARE(content.selection()->selectedScreenId(), c);
        QVERIFY(paneSays(ProgressPane::noRunText()));
        QVERIFY(!paneSays(ProgressPane::noStepsText()));

        // "Set up all" with the keyboard: the chosen row stays chosen and gets the focus.
        pane->setUpAllButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pane->setUpAllButton(), Qt::Key_Space);
        QCOMPARE(rig.model->runQueue()->runs().size(), 4);
        QCOMPARE(content.selection()->selectedScreenId(), c);
        QCOMPARE(content.selection()->selectedRun(), rig.model->runQueue()->latestRun(c));
        QVERIFY(pane->row(c)->hasFocus());
        QVERIFY(paneSays(ProgressPane::waitingText(1)));
        QCOMPARE(ProgressPane::waitingText(1), QStringLiteral("Waiting for a free slot (1 ahead)"));
        QCOMPARE(pane->summaryLine()->text(), QStringLiteral("4 screens · 1 running · 3 queued"));

        QTest::keyClick(pane->row(c), Qt::Key_Down);
        QCOMPARE(content.selection()->selectedRun(), rig.model->runQueue()->latestRun(d));
        QVERIFY(paneSays(QStringLiteral("Waiting for a free slot (2 ahead)")));
        // The queue moves up as the running one ends.
        rig.model->runQueue()->latestRun(a)->cancel();
        QTRY_VERIFY(paneSays(ProgressPane::waitingText(1)));
    }

    // "Set up all" starts every attached screen without a run and leaves out the ones that
    // wait for their code, saying so; the summary above the list counts the rows.
    void setUpAllAndSummary()
    {
        Rig rig(listingRules(mdnsListing, devicesListing));
        ContentView content(rig.model.get());
        content.show();
        QCoro::waitFor(rig.model->discovery()->refresh());
        ScreenListPane *pane = content.screenListPane();
        QCOMPARE(pane->summaryLine()->text(), QStringLiteral("4 screens"));
        QCOMPARE(pane->listModel()->windowTitle(), QStringLiteral("Tessary Setup"));
        QVERIFY(pane->setUpAllNote()->isVisible());
        QVERIFY(pane->setUpAllNote()->text().contains(QStringLiteral("1 screen waiting to pair")));

        QTest::mouseClick(pane->setUpAllButton(), Qt::LeftButton);
        QVERIFY(!content.pairSheet());
        QStringList started;
        for (const ProvisioningRun *run : rig.model->runQueue()->runs())
            started << run->screen().id;
        QCOMPARE(started, (QStringList{QStringLiteral("R58M123ABCD"), QStringLiteral("192.168.1.60")}));
        // Counted as waiting until the event loop starts them.
        QCOMPARE(pane->summaryLine()->text(), QStringLiteral("4 screens · 2 queued"));
        QCOMPARE(pane->listModel()->windowTitle(), QStringLiteral("0 of 4 set up — Tessary Setup"));
        // Nothing is left to start.
        QVERIFY(!pane->setUpAllButton()->isEnabled());

        QVERIFY(rig.waitForRunEnd());
        QCOMPARE(pane->summaryLine()->text(), QStringLiteral("4 screens · 2 failed"));
        QCOMPARE(pane->listModel()->windowTitle(), QStringLiteral("Tessary Setup"));

        // At a large font in the narrowest window the buttons go below the summary rather
        // than cut it or their own texts (as German's longer words did at 14 pt).
        {
            const QFont original = QApplication::font();
            const auto restore = qScopeGuard([&] { QApplication::setFont(original); });
            QFont large = original;
            large.setPointSizeF(14);
            QApplication::setFont(large);
            content.resize(content.minimumSizeHint().width(), content.height());
            QTRY_COMPARE(pane->summaryLine()->height(),
                         pane->summaryLine()->heightForWidth(pane->summaryLine()->width()));
            QLabel *summary = pane->summaryLine();
            QVERIFY2(summary->width() >= summary->fontMetrics().horizontalAdvance(summary->text()),
                     qPrintable(QStringLiteral("%1 px for %2").arg(summary->width()).arg(summary->text())));
            for (QPushButton *button : {pane->enrollButton(), pane->setUpAllButton()})
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        }

        // The failed ones go again together, as the tooltip says; the screen still waiting to
        // pair is still left out, and said to be.
        QVERIFY(pane->setUpAllButton()->isEnabled());
        QCOMPARE(pane->setUpAllButton()->toolTip(),
                 QStringLiteral("Sets up 2 screens:\nPanel USB (USB) (again: it failed)\nPanel Net (192.168.1.60) (again: it failed)"));
        QVERIFY(pane->setUpAllNote()->isVisible());
        QTest::mouseClick(pane->setUpAllButton(), Qt::LeftButton);
        QCOMPARE(rig.model->runQueue()->runs().size(), 4);
        QVERIFY(!pane->setUpAllButton()->isEnabled());
        QVERIFY(pane->setUpAllButton()->toolTip().startsWith(QStringLiteral("Every attached screen is set up or being set up")));
        QVERIFY(rig.waitForRunEnd());
    }

    // "Searching…" stops turning while the list stands still, and turns again on a change.
    void searchingSpinnerRestsWhenNothingChanges()
    {
        Rig rig(listingRules({}, devicesListing));
        ContentView content(rig.model.get());
        content.show();
        QVERIFY(QTest::qWaitForWindowExposed(&content));
        ScreenListPane *pane = content.screenListPane();
        QVERIFY(pane->header()->spinner()->isSpinning());
        pane->header()->setQuietAfter(std::chrono::milliseconds(20));
        QTRY_VERIFY(!pane->header()->spinner()->isSpinning());
        QVERIFY(pane->header()->spinner()->isVisible());
        QCoro::waitFor(rig.model->discovery()->refresh());
        QTRY_VERIFY(!pane->header()->spinner()->isSpinning());
        rig.fake.setRules(listingRules(mdnsListing, devicesListing));
        pane->header()->setQuietAfter(std::chrono::seconds(60));
        QCoro::waitFor(rig.model->discovery()->refresh());
        QVERIFY(pane->header()->spinner()->isSpinning());
    }

    void severalScreensAtOnce()
    {
        QJsonArray rules{
            rule({QStringLiteral("devices"), QStringLiteral("-l")}, devicesHeader + usbQuartet),
            rule({QStringLiteral("mdns"), QStringLiteral("services")}, mdnsHeader),
            rule({QStringLiteral("-s"), QStringLiteral("R58M111BBBB"), QStringLiteral("shell"), QStringLiteral("dpm"),
                  QStringLiteral("list-owners")},
                 FakeScreen::otherOwnerListing),
        };
        for (const QJsonValue &r : FakeScreen::defaultRules())
            rules << r;
        Rig rig(rules);
        rig.useLocalApk();
        ContentView content(rig.model.get());
        content.show();
        QCoro::waitFor(rig.model->discovery()->refresh());
        ScreenListPane *pane = content.screenListPane();

        const QStringList ids{QStringLiteral("R58M000AAAA"), QStringLiteral("R58M111BBBB"), QStringLiteral("R58M333DDDD")};
        for (const QString &id : ids)
            QTest::mouseClick(pane->setUpButton(id), Qt::LeftButton);
        QCOMPARE(rig.model->runQueue()->runs().size(), 3);
        for (const QString &id : ids) {
            QVERIFY2(!pane->setUpButton(id)->isEnabled(), qPrintable(id));
            QCOMPARE(rig.model->runQueue()->latestRun(id)->screen().id, id);
        }
        QVERIFY(pane->setUpButton(QStringLiteral("R58M222CCCC"))->isEnabled());

        QVERIFY(rig.waitForRunEnd());
        for (const QString &id : ids) {
            const ProvisioningRun *run = rig.model->runQueue()->latestRun(id);
            const QString expected = run->succeeded()
                                         ? QStringLiteral("Set up \u2713 ")
                                               + run->finishedAt().toLocalTime().toString(QStringLiteral("HH:mm"))
                                         : QStringLiteral("Failed: ") + run->resultMessage().value_or(QString());
            QCOMPARE(pane->statusLine(id)->fullText(), expected);
            QCOMPARE(run->succeeded(), id != QLatin1String("R58M111BBBB"));
        }
    }

    // The steps that prepare a screen fold away once one is set up, here or before; the
    // operator unfolds or folds them, and a later window keeps what they chose.
    void instructionsFoldOnceAScreenIsSetUp_data()
    {
        QTest::addColumn<QString>("before"); // the history's one run: "", "failed", "set up"
        QTest::addColumn<bool>("setUpNow");
        QTest::newRow("nothing set up") << "" << false;
        QTest::newRow("only a failure before") << "failed" << false;
        QTest::newRow("set up before") << "set up" << false;
        QTest::newRow("set up now") << "" << true;
    }
    void instructionsFoldOnceAScreenIsSetUp()
    {
        QFETCH(QString, before);
        QFETCH(bool, setUpNow);
        QJsonArray rules{
            rule({QStringLiteral("devices"), QStringLiteral("-l")}, devicesHeader + usbQuartet),
            rule({QStringLiteral("mdns"), QStringLiteral("services")}, mdnsHeader),
        };
        for (const QJsonValue &r : FakeScreen::defaultRules())
            rules << r;
        Rig rig(rules);
        rig.useLocalApk();
        if (!before.isEmpty()) {
            const bool success = before == QLatin1String("set up");
            QVERIFY(History::append(SetupModel::historyFile(),
                                    History::Record::fromJson(
                                        {{QStringLiteral("finished"), QStringLiteral("2024-03-05T10:00:00.000Z")},
                                         {QStringLiteral("serialNumber"), QStringLiteral("R58N40XYZ")},
                                         {QStringLiteral("success"), success},
                                         {QStringLiteral("message"), success ? Messages::success() : Messages::installFailed()}})));
        }
        auto content = std::make_unique<ContentView>(rig.model.get());
        // Room for the steps and every row: a short window folds them for room alone.
        content->resize(1000, 1100);
        content->show();
        QCoro::waitFor(rig.model->discovery()->refresh());
        const auto folded = [&] {
            ScreenListPane *pane = content->screenListPane();
            // The toggle says what a press does.
            const bool shown = pane->instructions()->isVisible();
            [&] { QCOMPARE(pane->instructionsToggle()->arrowType(), shown ? Qt::DownArrow : Qt::RightArrow); }();
            return !shown;
        };
        QCOMPARE(folded(), before == QLatin1String("set up"));
        if (setUpNow) {
            QTest::mouseClick(content->screenListPane()->setUpButton(QStringLiteral("R58M000AAAA")), Qt::LeftButton);
            QVERIFY(rig.waitForRunEnd());
            QVERIFY(rig.model->runQueue()->latestRun(QStringLiteral("R58M000AAAA"))->succeeded());
            QVERIFY(folded());
        }

        // The operator's choice, either way, outlives the window.
        const bool wasFolded = folded();
        QToolButton *toggle = content->screenListPane()->instructionsToggle();
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Space);
        QCOMPARE(folded(), !wasFolded);
        content = std::make_unique<ContentView>(rig.model.get());
        content->show();
        QCOMPARE(folded(), !wasFolded);
        SetupModel later(nullptr, TestEnvironment::adbCandidates());
        content = std::make_unique<ContentView>(&later);
        content->show();
        QCOMPARE(folded(), !wasFolded);
    }

    void setUpBeforeARestart_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("status"); // empty: the finished time's local date

        QTest::newRow("usb serial") << "R58M000AAAA" << "";
        QTest::newRow("serial number inside an mDNS name") << "192.168.1.70" << "";
        QTest::newRow("only a failure") << "R58M111BBBB" << "Connected by USB";
        QTest::newRow("never set up") << "R58M222CCCC" << "Connected by USB";
    }

    void setUpBeforeARestart()
    {
        QFETCH(QString, id);
        QFETCH(QString, status);
        QJsonArray rules = listingRules(
            QStringLiteral("adb-R58N40XYZ-Ab12Cd\t_adb-tls-connect._tcp\t192.168.1.70:40123\n"),
            usbQuartet.section(QLatin1Char('\n'), 0, 2)
                + QStringLiteral("\nadb-R58N40XYZ-Ab12Cd._adb-tls-connect._tcp device product:x model:Panel_W device:x "
                                 "transport_id:5\n"));
        Rig rig(rules);
        const QString finished = QStringLiteral("2024-03-05T23:40:00.000Z");
        const auto entry = [&](const QString &serialNumber, const QString &adbSerial, bool success) {
            return QJsonObject{{QStringLiteral("finished"), finished},
                               {QStringLiteral("serialNumber"), serialNumber},
                               {QStringLiteral("adbSerial"), adbSerial},
                               {QStringLiteral("success"), success}};
        };
        for (const QJsonObject &line : {entry(QStringLiteral("R58M000AAAA"), QStringLiteral("R58M000AAAA"), true),
                                        entry(QStringLiteral("R58N40XYZ"), QStringLiteral("192.168.1.70:40123"), true),
                                        entry(QStringLiteral("R58M111BBBB"), QStringLiteral("R58M111BBBB"), false)})
            QVERIFY(History::append(SetupModel::historyFile(), History::Record::fromJson(line)));

        ContentView content(rig.model.get());
        content.show();
        QCoro::waitFor(rig.model->discovery()->refresh());
        ScreenListPane *pane = content.screenListPane();
        QVERIFY2(pane->statusLine(id), qPrintable(id));
        const bool setUp = status.isEmpty();
        if (setUp) {
            status = QStringLiteral("Set up \u2713 ")
                     + QDateTime::fromString(finished, Qt::ISODateWithMs).toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
        }
        QCOMPARE(pane->statusLine(id)->fullText(), status);
        QCOMPARE(pane->setUpButton(id)->text(), setUp ? QStringLiteral("Set up again") : QStringLiteral("Set up"));
    }

    void withoutAdb()
    {
        qunsetenv("ANDROID_HOME");
        forgetPreferences();
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        QVERIFY(!model.adbChoice()->path());
        ContentView content(&model);
        content.show();
        model.discovery()->start();
        QVERIFY(visibleWithText(&content, QStringLiteral("adb not found")));
        QVERIFY(!visibleWithText(&content, QStringLiteral("Searching…")));
        // The list area explains itself instead of asking to open the pairing dialog.
        QVERIFY(!visibleWithText(&content, ScreenListPane::emptyHint()));
        QVERIFY(visibleWithText(&content, NoAdbPanel::title()));
        QVERIFY(linkTo(&content, NoAdbPanel::platformToolsPage));
        for (const QString &place : Adb::candidatePaths())
            QVERIFY2(visibleWithText<ElidedLabel>(&content, place), qPrintable(place));
        for (const QString &name : {QStringLiteral("Enter IP address manually…"), QStringLiteral("Pair with QR code…")}) {
            auto *button = byAccessibleName(&content, name);
            QVERIFY(!button->isEnabled());
            QCOMPARE(button->toolTip(), ScreenListModel::noAdbReason());
        }

        // A file that cannot run is refused with a reason, and nothing is stored.
        const QString folder = TestEnvironment::freshFolder(QStringLiteral("chosen"));
        QFile plain(folder + QStringLiteral("/adb"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        auto choose = [&](const QString &path) {
            QTest::mouseClick(byAccessibleName(&content, QStringLiteral("Choose adb…")), Qt::LeftButton);
            // The dialog just opened: an answered one lingers until its deferred deletion.
            QPointer<QFileDialog> dialog;
            for (QFileDialog *open : content.findChildren<QFileDialog *>()) {
                if (open->isVisible())
                    dialog = open;
            }
            QVERIFY(dialog);
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog.data())->accept();
            QTRY_VERIFY(!dialog);
        };
        choose(plain.fileName());
        QVERIFY(!model.adbChoice()->path());
        QTRY_VERIFY(visibleWithText(&content, Messages::notAnAdb(plain.fileName())));
        QCOMPARE(Preferences::load().adbPath(), std::nullopt);

        // So is a program that runs but does not answer as adb: asked for its version, a
        // text file with the run bit says something else.
        QFile script(folder + QStringLiteral("/not-adb"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho hello\n");
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        choose(script.fileName());
        QTRY_VERIFY(visibleWithText(&content, script.fileName() + QStringLiteral(" is not an adb: asked for its version, it answered \"hello\".")));
        QVERIFY(!model.adbChoice()->path());
        QCOMPARE(Preferences::load().adbPath(), std::nullopt);
        QVERIFY(visibleWithText(&content, NoAdbPanel::title()));

        // A working adb is stored, used at once, and discovery starts with it.
        FakeAdb fake;
        fake.setRules(listingRules(mdnsListing, devicesListing));
        choose(fake.adbPath());
        QTRY_COMPARE(model.adbChoice()->path(), std::optional(fake.adbPath()));
        QCOMPARE(Preferences::load().adbPath(), std::optional(fake.adbPath()));
        QVERIFY(!visibleWithText(&content, NoAdbPanel::title()));
        QVERIFY(visibleWithText(&content, QStringLiteral("Searching…")));
        QTRY_VERIFY(content.screenListPane()->setUpButton(QStringLiteral("R58M123ABCD")));
        QVERIFY(byAccessibleName(&content, QStringLiteral("Enter IP address manually…"))->isEnabled());
    }

    // The platform-tools page in the no-adb panel opens in the browser, from the keyboard too:
    // Tab reaches its link and Return follows it.
    void adbPageOpensFromThePanel()
    {
        qunsetenv("ANDROID_HOME");
        forgetPreferences();
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        ContentView content(&model);
        content.show();
        QVERIFY(QTest::qWaitForWindowActive(&content));
        QLabel *link = linkTo(&content, NoAdbPanel::platformToolsPage);
        QVERIFY(link);
        QVERIFY(link->text().contains(QStringLiteral(">developer.android.com/tools/releases/platform-tools</a>")));

        UrlCatcher browser;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        // Tab order: the last place looked in... then the link, then "Choose adb…".
        QWidget *chooseAdb = byAccessibleName(&content, QStringLiteral("Choose adb…"));
        chooseAdb->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chooseAdb, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(link->hasFocus());
        QTest::keyClick(link, Qt::Key_Return);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(NoAdbPanel::platformToolsPage)});
    }

    void storedAdbPathComesFirst_data()
    {
        QTest::addColumn<bool>("storedRuns");
        QTest::newRow("stored adb runs") << true;
        QTest::newRow("stored file gone") << false;
    }

    void storedAdbPathComesFirst()
    {
        QFETCH(bool, storedRuns);
        // Another adb where the usual search looks first.
        Rig rig;
        FakeAdb chosen;
        Preferences::load().setAdbPath(storedRuns ? chosen.adbPath() : chosen.adbPath() + QStringLiteral("-gone"));
        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        QCOMPARE(model.adbChoice()->path(), std::optional(storedRuns ? chosen.adbPath() : rig.fake.adbPath()));
    }

    void searchingIndicatorWithAdb()
    {
        Rig rig;
        ContentView content(rig.model.get());
        content.show();
        QVERIFY(visibleWithText(&content, QStringLiteral("Searching…")));
        QVERIFY(!visibleWithText(&content, QStringLiteral("adb not found")));
        const auto spinners = content.screenListPane()->findChildren<Spinner *>();
        QVERIFY(std::any_of(spinners.cbegin(), spinners.cend(), [](Spinner *s) { return s->isSpinning(); }));
    }

    void oldAdbWarningUnderHeader()
    {
        QJsonArray rules = shortRunRules();
        rules << rule({QStringLiteral("mdns"), QStringLiteral("services")}, {},
                      {{QStringLiteral("err"), QStringLiteral("adb: unknown command mdns\n")}, {QStringLiteral("rc"), 1}});
        rules << rule({QStringLiteral("devices"), QStringLiteral("-l")}, devicesHeader);
        Rig rig(rules);
        ContentView content(rig.model.get());
        content.show();
        QVERIFY(!visibleWithText(&content, Messages::oldAdb()));
        QCoro::waitFor(rig.model->discovery()->refresh());
        QVERIFY(visibleWithText(&content, Messages::oldAdb()));
        // Pairing over Wi-Fi cannot work with this adb: the buttons say so.
        for (const QString &name : {QStringLiteral("Enter IP address manually…"), QStringLiteral("Pair with QR code…")}) {
            auto *button = byAccessibleName(&content, name);
            QVERIFY(!button->isEnabled());
            QCOMPARE(button->toolTip(), Messages::oldAdb());
        }

        rig.fake.setRules(listingRules({}, {}));
        QCoro::waitFor(rig.model->discovery()->refresh());
        QVERIFY(!visibleWithText(&content, Messages::oldAdb()));
        QVERIFY(byAccessibleName(&content, QStringLiteral("Pair with QR code…"))->isEnabled());
    }

    // The warning under the header, and what each pairing button can still do: typed addresses
    // need an adb that pairs, a QR code also a way to find the screen on the network.
    void pairingButtonsFollowWhatAdbCanDo_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("mdnsErr");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("manualWorks");
        QTest::newRow("adb 29") << QStringLiteral("Android Debug Bridge version 1.0.39\nVersion 29.0.6-debian\n")
                                << QStringLiteral("adb: unknown command mdns\n") << QString(Messages::oldAdb())
                                << false;
        QTest::newRow("adb 34 without mDNS or Avahi")
            << QStringLiteral("Android Debug Bridge version 1.0.41\nVersion 34.0.5-debian\n")
            << QStringLiteral("error: unknown host service 'mdns:services'\n") << QString(Messages::noAvahi) << true;
    }
    void pairingButtonsFollowWhatAdbCanDo()
    {
        QFETCH(QString, version);
        QFETCH(QString, mdnsErr);
        QFETCH(QString, warning);
        QFETCH(bool, manualWorks);
        QJsonArray rules = shortRunRules();
        rules << rule({QStringLiteral("version")}, version);
        rules << rule({QStringLiteral("mdns"), QStringLiteral("**")}, {},
                      {{QStringLiteral("err"), mdnsErr}, {QStringLiteral("rc"), 1}});
        rules << rule({QStringLiteral("devices"), QStringLiteral("-l")}, devicesHeader);
        Rig rig(rules);
        ContentView content(rig.model.get());
        content.show();
        QVERIFY(!visibleWithText(&content, warning));
        QCoro::waitFor(rig.model->discovery()->refresh());
        QVERIFY(visibleWithText(&content, warning));
        auto *manual = byAccessibleName(&content, QStringLiteral("Enter IP address manually…"));
        QCOMPARE(manual->isEnabled(), manualWorks);
        if (!manualWorks)
            QCOMPARE(manual->toolTip(), warning);
        auto *qr = byAccessibleName(&content, QStringLiteral("Pair with QR code…"));
        QVERIFY(!qr->isEnabled());
        QCOMPARE(qr->toolTip(), warning);
    }

    void appSourceControl()
    {
        Rig rig;
        ContentView content(rig.model.get());
        content.show();
        auto *published = byAccessibleName(&content, QStringLiteral("Latest published"));
        auto *local = byAccessibleName(&content, QStringLiteral("Local APK file"));
        auto *server = byAccessibleName<QLineEdit>(&content, QStringLiteral("Halvex server address"));
        QVERIFY(published->isChecked());
        QVERIFY(server->isVisible());
        QCOMPARE(server->placeholderText(), SetupModel::defaultServerURL());

        // Typing alone changes nothing (a new address is checked when the operator is done);
        // an emptied field stands for the built-in address, shown greyed.
        QCOMPARE(server->text(), QStringLiteral("http://127.0.0.1:9"));
        server->selectAll();
        QTest::keyClick(server, Qt::Key_Backspace);
        QCOMPARE(rig.model->serverURL(), QStringLiteral("http://127.0.0.1:9"));
        QTest::keyClick(server, Qt::Key_Return);
        QCOMPARE(rig.model->serverURL(), SetupModel::defaultServerURL());
        QCOMPARE(server->text(), QString());
        // An address taken elsewhere (the preferences) shows here; the built-in one never as
        // typed text.
        rig.model->setServerURL(QStringLiteral("https://halvex.test"));
        QCOMPARE(server->text(), QStringLiteral("https://halvex.test"));
        rig.model->setServerURL(SetupModel::defaultServerURL());
        QCOMPARE(server->text(), QString());

        QTest::mouseClick(local, Qt::LeftButton);
        QCOMPARE(rig.model->apkSource(), ApkSource::localFile);
        QVERIFY(!server->isVisible());
        QVERIFY(visibleWithText<ElidedLabel>(&content, QStringLiteral("No file chosen")));

        QTest::mouseClick(published, Qt::LeftButton);
        QCOMPARE(rig.model->apkSource(), ApkSource::published);
        QVERIFY(server->isVisible());
    }

    // A chosen local APK is read off the GUI thread and described as `inspect` describes it:
    // whether it can become device owner (another app cannot), version and signer, and the
    // rest under Details.
    void localApkSummary()
    {
        Rig rig;
        ContentView content(rig.model.get());
        content.show();
        auto *box = content.findChild<AppSourceBox *>();
        QVERIFY(box);
        const QString folder = TestEnvironment::freshFolder(QStringLiteral("chosen"));
        TestApks::Build other;
        other.packageName = QStringLiteral("com.example.foo");
        QVERIFY(TestApks::write(folder + QStringLiteral("/Other.apk"), other));
        QVERIFY(TestApks::write(folder + QStringLiteral("/Tessary.apk")));

        QSignalSpy described(box, &AppSourceBox::localApkDescribed);
        // A small file may be read before the choice even returns.
        QVERIFY(rig.model->chooseLocalApk(folder + QStringLiteral("/Other.apk")));
        QTRY_COMPARE_WITH_TIMEOUT(described.size(), 1, 20000);
        QVERIFY(box->apkVerdictLabel()->isVisible());
        QCOMPARE(box->apkVerdictLabel()->text(),
                 QStringLiteral("Can't become device owner: ") + Messages::otherApp(QStringLiteral("com.example.foo")));

        QVERIFY(rig.model->chooseLocalApk(folder + QStringLiteral("/Tessary.apk")));
        QTRY_COMPARE_WITH_TIMEOUT(described.size(), 2, 20000);
        QCOMPARE(box->apkVerdictLabel()->text(), QStringLiteral("Can become device owner over adb and by QR code."));
        QCOMPARE(box->apkDetailLabel()->text(),
                 Messages::apkDetail(QStringLiteral("2.3.1 (231)"),
                                     ApkChecks::shortFingerprint(TestApks::Key::named(QStringLiteral("tessary")).sha256())));
        QVERIFY(!box->apkFacts()->isVisible());
        QTest::mouseClick(box->apkDetailsButton(), Qt::LeftButton);
        QVERIFY(box->apkFacts()->isVisible());
        QVERIFY(visibleWithText(box->apkFacts(), QStringLiteral("com.tessary.app")));
        QVERIFY(visibleWithText(box->apkFacts(), QStringLiteral("com.tessary.app/.AdminReceiver")));

        // The published build is read at its run, not here.
        rig.model->setApkSource(ApkSource::published);
        QVERIFY(!box->apkVerdictLabel()->isVisible());
    }

    void chooseLocalApk_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("lower case") << "tessary.apk" << true;
        QTest::newRow("upper case") << "Tessary-Kiosk.APK" << true;
        QTest::newRow("not an apk") << "notes.txt" << false;
    }

    void chooseLocalApk()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, accepted);
        Rig rig;
        ContentView content(rig.model.get());
        content.show();
        const QString path = TestEnvironment::freshFolder(QStringLiteral("apk")) + QLatin1Char('/') + fileName;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QTest::mouseClick(byAccessibleName(&content, QStringLiteral("Local APK file")), Qt::LeftButton);
        QTest::mouseClick(byAccessibleName(&content, QStringLiteral("Choose APK file")), Qt::LeftButton);
        auto *dialog = content.findChild<QFileDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose the Tessary APK to install"));
        // A successful choice switches the source back to the local file by itself.
        rig.model->setApkSource(ApkSource::published);
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();

        if (accepted) {
            QCOMPARE(rig.model->localApk(), std::optional<QString>(path));
            QCOMPARE(rig.model->apkSource(), ApkSource::localFile);
            QVERIFY(visibleWithText<ElidedLabel>(&content, fileName));
        } else {
            QCOMPARE(rig.model->localApk(), std::nullopt);
            QCOMPARE(rig.model->apkSource(), ApkSource::published);
        }
    }

    void storedApkChoiceRestored_data()
    {
        QTest::addColumn<bool>("storeLocal");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<int>("expectedSource");
        QTest::addColumn<bool>("expectFile");
        QTest::addColumn<bool>("expectNote");

        QTest::newRow("nothing stored") << false << false << int(ApkSource::published) << false << false;
        QTest::newRow("local file") << true << true << int(ApkSource::localFile) << true << false;
        QTest::newRow("published, file kept") << false << true << int(ApkSource::published) << true << false;
        QTest::newRow("local file gone") << true << false << int(ApkSource::published) << false << true;
    }

    void storedApkChoiceRestored()
    {
        QFETCH(bool, storeLocal);
        QFETCH(bool, fileExists);
        QFETCH(int, expectedSource);
        QFETCH(bool, expectFile);
        QFETCH(bool, expectNote);

        // A first session makes the choices through the window.
        const QString path = TestEnvironment::freshFolder(QStringLiteral("apk")) + QStringLiteral("/Kiosk.apk");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        {
            Rig first;
            if (storeLocal || fileExists)
                QVERIFY(first.model->chooseLocalApk(path));
            if (!storeLocal)
                first.model->setApkSource(ApkSource::published);
        }
        if (!fileExists)
            QVERIFY(QFile::remove(path));
        if (!storeLocal && !fileExists)
            forgetPreferences();

        SetupModel model(nullptr, TestEnvironment::adbCandidates());
        ContentView content(&model);
        content.show();
        QCOMPARE(int(model.apkSource()), expectedSource);
        QCOMPARE(model.localApk(), expectFile ? std::optional(path) : std::nullopt);
        QVERIFY(byAccessibleName(&content, ApkSources::label(ApkSource(expectedSource)))->isChecked());
        const QString note = AppSourceBox::missingApkNote(path);
        QCOMPARE(bool(visibleWithText(&content, note)), expectNote);
        if (expectNote) {
            // Any new choice makes the note old news.
            QTest::mouseClick(byAccessibleName(&content, QStringLiteral("Local APK file")), Qt::LeftButton);
            QVERIFY(!visibleWithText(&content, note));
        }
    }

    void setUpWithoutLocalFileAsksForOne_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("file chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void setUpWithoutLocalFileAsksForOne()
    {
        QFETCH(bool, choose);
        Rig rig(listingRules(mdnsListing, devicesListing));
        ContentView content(rig.model.get());
        content.show();
        QCoro::waitFor(rig.model->discovery()->refresh());
        rig.model->setApkSource(ApkSource::localFile);
        const QString path = TestEnvironment::freshFolder(QStringLiteral("apk")) + QStringLiteral("/Kiosk.apk");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QTest::mouseClick(content.screenListPane()->setUpButton(QStringLiteral("R58M123ABCD")), Qt::LeftButton);
        auto *dialog = content.findChild<QFileDialog *>();
        QVERIFY(dialog);
        QVERIFY(!content.selection()->busy());
        if (choose) {
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
            QCOMPARE(rig.model->localApk(), std::optional(path));
            QVERIFY(content.selection()->busy());
            QVERIFY(rig.waitForRunEnd());
        } else {
            static_cast<QDialog *>(dialog)->reject();
            QCoreApplication::processEvents();
            QVERIFY(!content.selection()->busy());
            QVERIFY(rig.fake.runCalls().isEmpty());
        }
    }

    void longFileNameElidedInTheMiddle()
    {
        Rig rig;
        ContentView content(rig.model.get());
        content.show();
        const QString name = QStringLiteral("Tessary-") + QString(300, QLatin1Char('x')) + QStringLiteral("-end.apk");
        QVERIFY(rig.model->chooseLocalApk(QStringLiteral("/tmp/") + name));
        auto *label = visibleWithText<ElidedLabel>(&content, name);
        QVERIFY(label);
        QCOMPARE(label->toolTip(), name);
        const QString shown = label->shownText();
        QVERIFY2(shown.startsWith(QStringLiteral("Tessary-")) && shown.endsWith(QStringLiteral("-end.apk"))
                     && shown.contains(QChar(0x2026)),
                 qPrintable(shown));
        QVERIFY(!shown.contains(QLatin1Char('\n')));
    }
};

QTEST_MAIN(TestScreenList)
#include "tst_ui_screenlist.moc"
