// The main window and the QR pairing sheet against a fake adb.

#include "uirig.h"

#include "base/messages.h"
#include "run/qrpairingwatcher.h"
#include "run/steps.h"
#include "support/runprobe.h"
#include "support/testenvironment.h"
#include "ui/contentview.h"
#include "ui/elidedlabel.h"
#include "ui/historysheet.h"
#include "ui/icons.h"
#include "ui/iconwidget.h"
#include "ui/keyboardsupport.h"
#include "ui/mainwindow.h"
#include "ui/manualsheet.h"
#include "ui/progresspane.h"
#include "ui/qrcodewidget.h"
#include "ui/qrpairsheet.h"
#include "ui/screenlistpane.h"
#include "ui/spinner.h"
#include "ui/textstyles.h"
#include "ui/windowstyle.h"

#include <QCoro/QCoroTask>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSplitter>
#include <QTest>
#include <QTimer>

using namespace UiRig;
using namespace std::chrono_literals;

namespace {

// Two screens on USB, listed by name.
const QString usbScreens = QStringLiteral(
    "R58M000AAAA  device usb:1-1 product:x model:Panel_A device:x transport_id:1\n"
    "R58M111BBBB  device usb:1-2 product:x model:Panel_B device:x transport_id:2\n");

QString pairingServiceLine(const QString &instance, const QString &address)
{
    return instance + QStringLiteral("\t_adb-tls-pairing._tcp\t") + address + QLatin1Char('\n');
}

// The application font at `pointSize` (0: the platform's) until the guard goes.
auto useFontSize(qreal pointSize)
{
    const QFont original = QApplication::font();
    if (pointSize > 0) {
        QFont large = original;
        large.setPointSizeF(pointSize);
        QApplication::setFont(large);
    }
    return qScopeGuard([original] { QApplication::setFont(original); });
}

ContentView *content(const MainWindow &window)
{
    return window.contentView();
}

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::isolate();
        // As the program: its message boxes' symbols come from this style.
        WindowStyle::install();
    }

    void minimumFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("comfortable");
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("minimum");

        const QMargins frame(4, 30, 4, 4);
        QTest::newRow("room to spare") << QSize(880, 620) << QSize(1920, 1050) << frame << QSize(880, 620);
        QTest::newRow("large font, room") << QSize(1010, 840) << QSize(1440, 900) << frame << QSize(1010, 840);
        QTest::newRow("large font, too tall") << QSize(1010, 900) << QSize(1440, 870) << frame << QSize(1010, 836);
        QTest::newRow("scale 2 on 1920x1080") << QSize(880, 620) << QSize(960, 510) << frame << QSize(880, 476);
        QTest::newRow("scale 2 on 1440x900") << QSize(880, 620) << QSize(720, 420) << frame << QSize(712, 386);
        QTest::newRow("no frame") << QSize(880, 620) << QSize(800, 600) << QMargins() << QSize(800, 600);
    }

    void minimumFitsTheScreen()
    {
        QFETCH(QSize, comfortable);
        QFETCH(QSize, available);
        QFETCH(QMargins, frame);
        QFETCH(QSize, minimum);
        QCOMPARE(MainWindow::fittedMinimum(comfortable, available, frame), minimum);
    }

    void windowWithinTheScreen_data()
    {
        QTest::addColumn<qreal>("pointSize");
        QTest::newRow("platform font") << 0.0;
        QTest::newRow("14 pt") << 14.0;
    }

    void windowWithinTheScreen()
    {
        QFETCH(qreal, pointSize);
        const auto restore = useFontSize(pointSize);
        Rig rig(listingRules({}, QStringLiteral("R58M123ABCD  device usb:1-1 product:x model:A_screen_with_a_rather_long_"
                                                "model_name_that_goes_on device:x transport_id:1\n")));
        MainWindow window(rig.model.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(content(window)->screenListPane()->setUpButton(QStringLiteral("R58M123ABCD")));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tessary Setup"));

        const QSize available = window.screen()->availableGeometry().size();
        QVERIFY(window.minimumWidth() <= available.width());
        QVERIFY(window.minimumHeight() <= available.height());
        window.resize(1, 1);
        QCOMPARE(window.size(), window.minimumSize());
        if (available.width() >= 880 && available.height() >= 620 && pointSize == 0)
            QCOMPARE(window.minimumSize(), QSize(880, 620 + window.menuBar()->sizeHint().height()));

        // Every control can be brought into view, and no button's text is cut.
        QCoreApplication::processEvents();
        const auto buttons = window.findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            if (!button->isVisibleTo(&window))
                continue;
            for (QWidget *w = button->parentWidget(); w; w = w->parentWidget()) {
                if (auto *scroll = qobject_cast<QScrollArea *>(w))
                    scroll->ensureWidgetVisible(button, 0, 0);
            }
            const QRect inWindow(button->mapTo(&window, QPoint(0, 0)), button->size());
            QVERIFY2(window.rect().contains(inWindow), qPrintable(button->text()));
            QVERIFY2(button->width() >= button->minimumSizeHint().width(), qPrintable(button->text()));
        }

        // Maximized, both panes get wider.
        const int leftBefore = content(window)->splitter()->widget(0)->width();
        const int rightBefore = content(window)->splitter()->widget(1)->width();
        window.resize(window.minimumWidth() + 400, window.minimumHeight());
        QCoreApplication::processEvents();
        QVERIFY(content(window)->splitter()->widget(0)->width() > leftBefore);
        QVERIFY(content(window)->splitter()->widget(1)->width() > rightBefore);
    }

    // Symbols keep their size beside the text, whatever the operator's font: the screen's
    // icon in its row, the step marks and the spinner of a running step, none cut by the
    // column it sits in.
    void symbolsGrowWithTheFont_data()
    {
        QTest::addColumn<qreal>("pointSize");
        QTest::newRow("8 pt") << 8.0;
        QTest::newRow("14 pt") << 14.0;
        QTest::newRow("24 pt") << 24.0;
    }
    void symbolsGrowWithTheFont()
    {
        QFETCH(qreal, pointSize);
        const QFont original = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(original); });
        QFont font = original;
        font.setPointSizeF(pointSize);
        QApplication::setFont(font);
        Rig rig(listingRules({}, usbScreens));
        ContentView view(rig.model.get());
        view.resize(1200, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCoro::waitFor(rig.model->discovery()->refresh());
        ProvisioningRun *run = RunProbe::idleRun(*rig.model, rig.model->discovery()->screens().first());
        const auto end = qScopeGuard([run] { run->cancelNow(); });
        view.selection()->selectRun(run);
        RunProbe::setStep(run, Steps::pair, StepState::done);
        RunProbe::setStep(run, Steps::connect, StepState::running);
        QCoreApplication::processEvents();

        // Beside text of the height `line`, a symbol `scale` times as tall, give or take a tenth.
        const auto checkBeside = [](const QWidget *symbol, int line, qreal scale) {
            const qreal ratio = qreal(symbol->height()) / line;
            QVERIFY2(ratio > scale - 0.1 && ratio < scale + 0.1,
                     qPrintable(QStringLiteral("%1: %2 px beside %3 px text").arg(QLatin1String(symbol->metaObject()->className())).arg(symbol->height()).arg(line)));
            QCOMPARE(symbol->width(), symbol->height());
            // Not cut by its column.
            const QRect inParent(symbol->mapTo(symbol->parentWidget(), QPoint(0, 0)), symbol->size());
            QVERIFY(symbol->parentWidget()->rect().contains(inParent));
        };
        ElidedLabel *name = view.screenListPane()->nameLine(QStringLiteral("R58M000AAAA"));
        const auto rowIcons = view.screenListPane()->row(QStringLiteral("R58M000AAAA"))->findChildren<IconWidget *>();
        QCOMPARE(rowIcons.size(), 1);
        checkBeside(rowIcons.first(), name->fontMetrics().height(), 1.15);

        const int stepLine = visibleWithText(view.progressPane(), Steps::titles()[Steps::pair])->fontMetrics().height();
        int marks = 0;
        for (IconWidget *mark : view.progressPane()->findChildren<IconWidget *>()) {
            if (!mark->isVisibleTo(&view))
                continue;
            checkBeside(mark, stepLine, 0.9);
            ++marks;
        }
        QCOMPARE(marks, Steps::titles().size() - 1);
        int spinners = 0;
        for (Spinner *spinner : view.progressPane()->findChildren<Spinner *>()) {
            if (spinner->isVisibleTo(&view)) {
                checkBeside(spinner, stepLine, 0.9);
                ++spinners;
            }
        }
        QCOMPARE(spinners, 1);
    }

    // A stack of six screens on a small or enlarged desktop: with the window filling the
    // screen, every row and both pairing buttons are in view without scrolling anything.
    void sixScreensInView_data() { windowWithinTheScreen_data(); }
    void sixScreensInView()
    {
        QFETCH(qreal, pointSize);
        // 14 pt is the case of a 1440 x 900 desktop; on a smaller one (or at scale 2, a 28 pt
        // font on 960 x 540) the pane scrolls.
        const QSize desktop = QGuiApplication::primaryScreen()->availableGeometry().size();
        if (pointSize > 0 && (desktop.width() < 1440 || desktop.height() < 900))
            QSKIP("14 pt needs a 1440 x 900 desktop");
        const auto restore = useFontSize(pointSize);
        // Five panels on USB and one on Wi-Fi waiting to pair, which brings the "Set up all"
        // note; the window at the size it opens with.
        QString devices;
        for (int i = 1; i <= 5; ++i)
            devices += QStringLiteral("R58M00%1AAAA  device usb:1-%1 product:x model:Panel_A device:x transport_id:%1\n").arg(i);
        Rig rig(listingRules(QStringLiteral("adb-R58N40XYZ-Ab12Cd-QXjCrW\t_adb-tls-pairing._tcp\t192.168.1.50:37001\n"),
                             devices));
        MainWindow window(rig.model.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ScreenListPane *pane = content(window)->screenListPane();
        QTRY_COMPARE(pane->rowOrder().size(), 6);
        QCoreApplication::processEvents();

        const auto inView = [&window](QWidget *widget) {
            // Visible means inside every scroll area's viewport up to the window, as it stands.
            const QRect own(widget->mapTo(&window, QPoint(0, 0)), widget->size());
            for (QWidget *w = widget->parentWidget(); w && w != &window; w = w->parentWidget()) {
                if (auto *scroll = qobject_cast<QAbstractScrollArea *>(w)) {
                    const QRect port(scroll->viewport()->mapTo(&window, QPoint(0, 0)), scroll->viewport()->size());
                    if (!port.contains(own))
                        return false;
                }
            }
            return window.rect().contains(own);
        };
        QTRY_VERIFY(pane->setUpAllNote()->isVisible());
        // The pane folds and closes up over a few turns of the event loop, as the list settles.
        for (const QString &id : pane->rowOrder()) {
            QTRY_VERIFY2(inView(pane->row(id)), qPrintable(id));
            // Panels of one model differ only there: it must not be cut.
            QTRY_COMPARE(pane->identityLine(id)->shownText(), pane->identityLine(id)->fullText());
        }
        for (const QString &name : {QStringLiteral("Enter IP address manually…"), QStringLiteral("Pair with QR code…")})
            QTRY_VERIFY2(inView(byAccessibleName(&window, name)), qPrintable(name));

        // With one screen left the pane has room again: a title that gave way comes back.
        rig.fake.setRules(listingRules({}, devices.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n')));
        QCoro::waitFor(rig.model->discovery()->refresh());
        QTRY_COMPARE(pane->rowOrder().size(), 1);
        QTRY_VERIFY(pane->title()->isVisible());
    }

    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("row's Set up") << "R58M000AAAA";
        QTest::newRow("segment") << "Local APK file";
        QTest::newRow("manual entry") << "Enter IP address manually…";
        QTest::newRow("sheet's Cancel") << "Cancel";
    }

    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        Rig rig(listingRules({}, usbScreens));
        MainWindow window(rig.model.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(content(window)->screenListPane()->setUpButton(QStringLiteral("R58M000AAAA")));

        QWidget *root = &window;
        if (button == QLatin1String("Cancel")) {
            content(window)->openManualSheet();
            root = content(window)->manualSheet();
            QVERIFY(QTest::qWaitForWindowActive(root));
        }
        QPushButton *target = button.startsWith(QLatin1String("R58M"))
                                  ? content(window)->screenListPane()->setUpButton(button)
                                  : byAccessibleName<QPushButton>(root, button);
        QVERIFY(target);
        target->setFocus();
        QTRY_COMPARE(KeyboardSupport::ringTarget(), target);
        QTest::keyClick(target, Qt::Key_Return);

        if (button.startsWith(QLatin1String("R58M"))) {
            QVERIFY(window.selection()->busy());
            QVERIFY(rig.waitForRunEnd());
        } else if (button == QLatin1String("Local APK file")) {
            QCOMPARE(rig.model->apkSource(), ApkSource::localFile);
        } else if (button == QLatin1String("Cancel")) {
            QTRY_VERIFY(!content(window)->manualSheet());
            QVERIFY(!window.selection()->busy());
        } else {
            QVERIFY(content(window)->manualSheet());
            content(window)->manualSheet()->reject();
        }
    }

    void focusStaysOnTheStartedRow_data()
    {
        QTest::addColumn<QString>("started");
        QTest::addColumn<bool>("operatorMovesOn");
        QTest::addColumn<QString>("focusAfter");
        // The started row itself: another Return must not start the next screen.
        QTest::newRow("first row") << "R58M000AAAA" << false << "R58M000AAAA";
        QTest::newRow("last row") << "R58M111BBBB" << false << "R58M111BBBB";
        QTest::newRow("operator moved on") << "R58M000AAAA" << true << "server";
    }

    void focusStaysOnTheStartedRow()
    {
        QFETCH(QString, started);
        QFETCH(bool, operatorMovesOn);
        QFETCH(QString, focusAfter);
        Rig rig(listingRules({}, usbScreens));
        MainWindow window(rig.model.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ScreenListPane *pane = content(window)->screenListPane();
        QTRY_VERIFY(pane->setUpButton(started));

        pane->setUpButton(started)->setFocus();
        QTest::keyClick(pane->setUpButton(started), Qt::Key_Return);
        QVERIFY(rig.model->runQueue()->latestRun(started));
        auto *server = byAccessibleName<QLineEdit>(&window, QStringLiteral("Halvex server address"));
        if (operatorMovesOn)
            server->setFocus();
        QVERIFY(rig.waitForRunEnd());
        QWidget *expected = focusAfter == QLatin1String("server") ? static_cast<QWidget *>(server)
                                                                   : pane->row(focusAfter);
        QCOMPARE(QApplication::focusWidget(), expected);
    }

    void closingWhileRunsAreUnfinished_data()
    {
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("no runs: no question") << 0 << QString() << true;
        QTest::newRow("keep running keeps the window") << 1 << MainWindow::keepRunningText() << false;
        QTest::newRow("quit cancels and closes") << 2 << MainWindow::quitText() << true;
    }

    void closingWhileRunsAreUnfinished()
    {
        QFETCH(int, runs);
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        // Every screen's first command never answers.
        QJsonArray rules{rule({QStringLiteral("-s"), QStringLiteral("**")}, {}, {{QStringLiteral("hang"), true}})};
        for (const QJsonValue &r : listingRules({}, usbScreens))
            rules << r;
        Rig rig(rules);
        rig.useLocalApk(); // the runs go to their screens without asking a server
        MainWindow window(rig.model.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ScreenListPane *pane = content(window)->screenListPane();
        QTRY_VERIFY(pane->setUpButton(QStringLiteral("R58M111BBBB")));
        for (const QString &id : QStringList{QStringLiteral("R58M000AAAA"), QStringLiteral("R58M111BBBB")}.first(runs))
            QTest::mouseClick(pane->setUpButton(id), Qt::LeftButton);
        QCOMPARE(rig.model->runQueue()->unfinishedRunCount(), runs);

        QString asked;
        QString details;
        QString defaultAnswer;
        QTimer answerer;
        answerer.setInterval(10);
        connect(&answerer, &QTimer::timeout, &window, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            asked = box->text();
            details = box->informativeText();
            defaultAnswer = box->defaultButton()->text();
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == answer)
                    button->click();
            }
        });
        answerer.start();
        window.close();
        // Quitting closes the window once the runs have ended, without holding up the event loop.
        if (closes)
            QTRY_VERIFY(!window.isVisible());
        answerer.stop();
        QCOMPARE(window.isVisible(), !closes);
        if (runs == 0) {
            QVERIFY(asked.isEmpty());
            return;
        }
        // The question counts the screens still being set up, in the right number, and names
        // each with its serial.
        const QStringList names{QStringLiteral("Panel A (USB) · R58M000AAAA"), QStringLiteral("Panel B (USB) · R58M111BBBB")};
        QCOMPARE(asked, runs == 1 ? QStringLiteral("Quit and stop setting up 1 screen?")
                                  : QStringLiteral("Quit and stop setting up 2 screens?"));
        QVERIFY(details.startsWith(names.first(runs).join(QLatin1Char('\n')) + QStringLiteral("\n\n")));
        QCOMPARE(defaultAnswer, QStringLiteral("Keep running"));
        if (closes) {
            // Closed only once every run had ended.
            QCOMPARE(rig.model->runQueue()->unfinishedRunCount(), 0);
            for (const ProvisioningRun *run : rig.model->runQueue()->runs()) {
                QVERIFY(run->wasCancelled());
                QCOMPARE(run->resultMessage(), std::optional(Messages::cancelled()));
            }
        } else {
            QCOMPARE(rig.model->runQueue()->unfinishedRunCount(), runs);
            rig.model->runQueue()->cancelAll();
        }
    }

    // The question follows the runs: once the last one ends it goes, and the window with it.
    void quitQuestionGoesWhenTheRunsEnd()
    {
        QJsonArray rules{rule({QStringLiteral("-s"), QStringLiteral("**")}, {}, {{QStringLiteral("hang"), true}})};
        for (const QJsonValue &r : listingRules({}, usbScreens))
            rules << r;
        Rig rig(rules);
        rig.useLocalApk(); // the run goes to the screen without asking a server
        MainWindow window(rig.model.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ScreenListPane *pane = content(window)->screenListPane();
        QTRY_VERIFY(pane->setUpButton(QStringLiteral("R58M111BBBB")));
        QTest::mouseClick(pane->setUpButton(QStringLiteral("R58M000AAAA")), Qt::LeftButton);
        QTest::mouseClick(pane->setUpButton(QStringLiteral("R58M111BBBB")), Qt::LeftButton);

        QStringList asked;
        int step = 0;
        QTimer ender;
        ender.setInterval(10);
        connect(&ender, &QTimer::timeout, &window, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (asked.isEmpty() || asked.last() != box->informativeText())
                asked << box->informativeText();
            // One run ends, then the other, while the question is up.
            const QList<ProvisioningRun *> &runs = rig.model->runQueue()->runs();
            if (step == 0 || (step == 1 && runs.at(0)->isFinished()))
                runs.at(step++)->cancel();
        });
        ender.start();
        window.close();
        QTRY_VERIFY(!window.isVisible());
        ender.stop();
        QVERIFY(asked.first().startsWith(QStringLiteral("Panel A (USB) · R58M000AAAA\nPanel B (USB) · R58M111BBBB\n\n")));
        QVERIFY(asked.value(1).startsWith(QStringLiteral("Panel B (USB) · R58M111BBBB\n\n")));
    }

    // Ctrl+H opens History, Ctrl+Q quits (asking while runs go on); the menus list them.
    void historyAndQuitShortcuts()
    {
        Rig rig(listingRules({}, usbScreens));
        MainWindow window(rig.model.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QStringList listed;
        for (QAction *action : window.menuBar()->findChildren<QAction *>()) {
            if (!action->shortcut().isEmpty())
                listed << action->text() + QLatin1Char(' ') + action->shortcut().toString();
        }
        for (const QString &entry : {QStringLiteral("History… Ctrl+H"), QStringLiteral("Quit Ctrl+Q"),
                                     QStringLiteral("Preferences… Ctrl+,")})
            QVERIFY2(listed.contains(entry), qPrintable(listed.join(QStringLiteral(", "))));

        QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
        QTRY_VERIFY(content(window)->historySheet());
        content(window)->historySheet()->reject();
        QTRY_VERIFY(!content(window)->historySheet());
        QTRY_VERIFY(QApplication::activeWindow() == &window);
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!window.isVisible());
    }

    void shortcutsOpenTheSheets_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+M manual entry") << int(Qt::Key_M);
        QTest::newRow("Ctrl+R pair by QR") << int(Qt::Key_R);
    }

    void shortcutsOpenTheSheets()
    {
        QFETCH(int, key);
        Rig rig;
        MainWindow window(rig.model.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key(key), Qt::ControlModifier);
        ContentView *view = content(window);
        const auto sheet = [&]() -> QDialog * {
            return key == Qt::Key_M ? static_cast<QDialog *>(view->manualSheet()) : view->qrPairSheet();
        };
        QTRY_VERIFY(sheet());
        sheet()->reject();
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

    // No icon theme here, as on a fresh machine: the message boxes' symbols are drawn in the
    // colours of the box's palette, light or dark, not taken from Qt's old fixed bitmaps.
    void messageBoxSymbolsFollowThePalette_data()
    {
        QTest::addColumn<QMessageBox::Icon>("kind");
        QTest::addColumn<bool>("dark");
        for (const bool dark : {false, true}) {
            const char *palette = dark ? "dark" : "light";
            QTest::addRow("question, %s", palette) << QMessageBox::Question << dark;
            QTest::addRow("information, %s", palette) << QMessageBox::Information << dark;
            QTest::addRow("warning, %s", palette) << QMessageBox::Warning << dark;
            QTest::addRow("critical, %s", palette) << QMessageBox::Critical << dark;
        }
    }

    void messageBoxSymbolsFollowThePalette()
    {
        QFETCH(QMessageBox::Icon, kind);
        QFETCH(bool, dark);
        QPalette palette = QApplication::palette();
        if (dark) {
            palette.setColor(QPalette::Window, QColor(40, 42, 46));
            palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
            palette.setColor(QPalette::Base, QColor(28, 29, 32));
            palette.setColor(QPalette::Text, QColor(230, 230, 230));
            palette.setColor(QPalette::Highlight, QColor(61, 142, 230));
        }
        QMessageBox box;
        box.setPalette(palette);
        box.setIcon(kind);
        const QImage symbol = box.iconPixmap().toImage();
        QVERIFY(!symbol.isNull());
        const QColor expected = kind == QMessageBox::Warning    ? Colors::orange(palette)
                                : kind == QMessageBox::Critical ? Colors::red(palette)
                                                                : Colors::accent(palette);
        // Low on the left, inside the shape and clear of its white mark.
        const QColor seen = symbol.pixelColor(int(symbol.width() * 0.3), int(symbol.height() * 0.85));
        const auto near = [](int a, int b) { return std::abs(a - b) <= 8; };
        QVERIFY2(near(seen.red(), expected.red()) && near(seen.green(), expected.green())
                     && near(seen.blue(), expected.blue()) && seen.alpha() == 255,
                 qPrintable(QStringLiteral("%1, not %2").arg(seen.name(QColor::HexArgb), expected.name())));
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
        QCoro::waitFor(rig.model->discovery()->refresh());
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
        QVERIFY(visibleWithText(first, QrPairSheet::waitingText()));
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
        QCoro::waitFor(rig.model->discovery()->refresh());
        QVERIFY(!content.selection()->busy());
    }

    void qrSheetClosesWhenScanned()
    {
        Rig rig;
        rig.useLocalApk(); // the run goes to the screen without asking a server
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
        QCoro::waitFor(rig.model->discovery()->refresh());
        QVERIFY(sheet);
        QVERIFY(!content.selection()->busy());

        rig.fake.setRules(listingRules(pairingServiceLine(payload.serviceName + QStringLiteral("._adb-tls-pairing._tcp."),
                                                          QStringLiteral("192.168.1.77:40001")),
                                       {}));
        QCoro::waitFor(rig.model->discovery()->refresh());
        QTRY_VERIFY(!sheet);
        QCOMPARE(content.selection()->activeScreenLabel(), std::optional<QString>(QStringLiteral("192.168.1.77")));
        QVERIFY(rig.waitForRunEnd());
        QCOMPARE(rig.fake.inputsTo({QStringLiteral("pair"), QStringLiteral("192.168.1.77:40001")}),
                 QStringList{payload.password + QLatin1Char('\n')});
    }

    void qrSheetNewCodeAfterTimeOut()
    {
        Rig rig;
        ContentView content(rig.model.get());
        content.setQrPatience(20ms);
        content.show();
        content.openQrPairSheet();
        QPointer<QrPairSheet> sheet = content.qrPairSheet();
        QVERIFY(sheet);
        auto *newCode = byAccessibleName<QPushButton>(sheet, QStringLiteral("New code"));
        QVERIFY(!newCode->isVisible());
        QVERIFY(!sheet->codeWidget()->dimmed());

        // The dead code fades and a fresh one is offered.
        QTRY_VERIFY(visibleWithText(sheet, QrPairSheet::timedOutText()));
        QVERIFY(sheet->codeWidget()->dimmed());
        QVERIFY(newCode->isVisible());
        const QrPairingPayload old = sheet->payload();
        sheet->setPatience(60s);
        QTest::mouseClick(newCode, Qt::LeftButton);
        QVERIFY(sheet->payload().serviceName != old.serviceName);
        QVERIFY(!sheet->codeWidget()->dimmed());
        QVERIFY(!newCode->isVisible());
        QVERIFY(visibleWithText(sheet, QrPairSheet::waitingText()));

        // The new code is watched; the old one starts nothing.
        rig.fake.setRules(listingRules(pairingServiceLine(old.serviceName, QStringLiteral("192.168.1.77:40001")), {}));
        QCoro::waitFor(rig.model->discovery()->refresh());
        QVERIFY(!content.selection()->busy());
        rig.fake.setRules(listingRules(
            pairingServiceLine(sheet->payload().serviceName, QStringLiteral("192.168.1.78:40002")), {}));
        QCoro::waitFor(rig.model->discovery()->refresh());
        QTRY_VERIFY(!sheet);
        QVERIFY(rig.waitForRunEnd());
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
        QTRY_VERIFY(visibleWithText(sheet, QrPairSheet::timedOutText()));
        QVERIFY(!visibleWithText(sheet, QrPairSheet::waitingText()));
        const auto spinners = sheet->findChildren<Spinner *>();
        QVERIFY(std::none_of(spinners.cbegin(), spinners.cend(), [](Spinner *s) { return s->isSpinning(); }));
        sheet->reject();
    }
};

QTEST_MAIN(TestWindow)
#include "tst_ui_window.moc"
