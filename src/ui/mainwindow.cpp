#include "ui/mainwindow.h"

#include "models/screenlistmodel.h"
#include "ui/preferencesdialog.h"
#include "ui/screenlistpane.h"
#include "ui/stopquestion.h"

#include <QAction>

#include "base/pluraltext.h"
#include "discovery/screennames.h"
#include "setup/setupmodel.h"
#include "ui/contentview.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QWindow>

RunSelection *MainWindow::selection() const { return m_content->selection(); }

MainWindow::MainWindow(SetupModel *model, QWidget *parent)
    : QMainWindow(parent)
    , m_model(model)
    , m_content(new ContentView(model, this))
{
    setWindowTitle(tr("Tessary Setup"));
    // While runs are unfinished the title tells how far the batch is, in the task bar too.
    ScreenListModel *list = m_content->screenListPane()->listModel();
    connect(list, &ScreenListModel::summaryChanged, this, [this, list] { setWindowTitle(list->windowTitle()); });
    connect(m_content->screenListPane(), &ScreenListPane::preferencesRequested, this, &MainWindow::openPreferences);
    setCentralWidget(m_content);
    buildMenus();
    fitToScreen();

    // Starts with room for a whole run's steps and result where the screen allows, centred
    // on the screen the window opens on.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        const QSize roomy = fittedMinimum(m_content->comfortableSize() + QSize(100, 140), available.size(),
                                          frameAllowance());
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, roomy.expandedTo(minimumSize()), available));
    }
}

void MainWindow::buildMenus()
{
    // Every shortcut of the window is listed here, beside what it does.
    QMenu *file = menuBar()->addMenu(tr("&File"));
    QAction *history = file->addAction(tr("History…"), m_content, &ContentView::openHistorySheet);
    history->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    // The preferences are always reachable, also while runs go on.
    QAction *preferences = file->addAction(tr("Preferences…"), this, &MainWindow::openPreferences);
    preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    preferences->setShortcutContext(Qt::ApplicationShortcut);
    preferences->setMenuRole(QAction::PreferencesRole);
    file->addSeparator();
    // Closing asks first while screens are being set up.
    QAction *quit = file->addAction(tr("Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);

    QMenu *screens = menuBar()->addMenu(tr("&Screens"));
    ScreenListPane *pane = m_content->screenListPane();
    QAction *manual = screens->addAction(tr("Enter IP address manually…"), m_content, &ContentView::openManualSheet);
    manual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    QAction *qr = screens->addAction(tr("Pair with QR code…"), m_content, &ContentView::openQrPairSheet);
    qr->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // The pane's buttons have these keys: the menu shows them, and does what the buttons do
    // only while they can.
    connect(screens, &QMenu::aboutToShow, this, [pane, manual, qr] {
        manual->setEnabled(pane->listModel()->whyNotManualEntry().isEmpty());
        qr->setEnabled(pane->listModel()->whyNotQrPairing().isEmpty());
    });
    manual->setShortcutContext(Qt::WidgetShortcut);
    qr->setShortcutContext(Qt::WidgetShortcut);
    // The route without adb, open whatever the screen list shows.
    screens->addSeparator();
    QAction *enroll = screens->addAction(tr("Enroll new screens with a QR code…"), m_content,
                                         &ContentView::openEnrollmentDialog);
    enroll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
}

QSize MainWindow::fittedMinimum(const QSize &comfortable, const QSize &available, const QMargins &frame)
{
    const QSize usable(available.width() - frame.left() - frame.right(),
                       available.height() - frame.top() - frame.bottom());
    return comfortable.boundedTo(usable).expandedTo(QSize(1, 1));
}

QMargins MainWindow::frameAllowance() const
{
    // The window manager's frame is known once the window is shown; before that, allow
    // for a title bar and thin borders.
    if (const QWindow *handle = windowHandle(); handle && isVisible()) {
        const QMargins margins = handle->frameMargins();
        if (!margins.isNull())
            return margins;
    }
    const int border = 4;
    return {border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
}

void MainWindow::fitToScreen()
{
    QScreen *screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize available = screen->availableGeometry().size();
    const QMargins frame = frameAllowance();
    const QSize minimum =
        fittedMinimum(m_content->comfortableSize() + QSize(0, menuBar()->sizeHint().height()), available, frame);
    m_content->fitTo(minimum);
    setMinimumSize(minimum);

    if (screen != m_watchedScreen) {
        if (m_watchedScreen)
            disconnect(m_watchedScreen, nullptr, this, nullptr);
        m_watchedScreen = screen;
        connect(screen, &QScreen::availableGeometryChanged, this, &MainWindow::fitToScreen);
    }
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (windowHandle()) {
        // Moved to another monitor, or its resolution or scale changed.
        connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::fitToScreen, Qt::UniqueConnection);
    }
    fitToScreen();
    raise();
    activateWindow();
    // Discovery (the system bus, the first adb child) begins once the window has been painted,
    // so that it does not delay the first sight of the window; the model starts its loop only
    // once. A window that is never exposed (minimized at start) begins a little later.
    if (QWindow *handle = windowHandle())
        handle->installEventFilter(this);
    QTimer::singleShot(std::chrono::seconds(1), m_model->discovery(), &Discovery::start);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        // The expose paints the window once it is handled; discovery follows from the event loop.
        QTimer::singleShot(0, m_model->discovery(), &Discovery::start);
    }
    return QMainWindow::eventFilter(watched, event);
}

PreferencesDialog *MainWindow::preferencesDialog() const
{
    return m_preferences;
}

void MainWindow::openPreferences()
{
    if (m_preferences) {
        m_preferences->raise();
        m_preferences->activateWindow();
        return;
    }
    m_preferences = new PreferencesDialog(m_model, this);
    m_preferences->setAttribute(Qt::WA_DeleteOnClose);
    m_preferences->open();
}

QString MainWindow::quitQuestion(const QStringList &unfinishedScreens)
{
    const int n = int(unfinishedScreens.size());
    return PluralText::english(tr("Quit and stop setting up %n screen(s)?", nullptr, n), n);
}

QString MainWindow::quitDetails(const QStringList &unfinishedScreens)
{
    return unfinishedScreens.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
           + tr("A screen left partly set up can be set up again later.");
}

QString MainWindow::quitText() { return tr("Stop set-up and quit"); }
QString MainWindow::keepRunningText() { return StopQuestion::keepRunningText(); }

QStringList MainWindow::unfinishedScreens() const
{
    QStringList names;
    for (const ProvisioningRun *run : m_model->runQueue()->runs()) {
        if (!run->isFinished())
            names << ScreenNames::withSerial(run->screen());
    }
    return names;
}

void MainWindow::closeOnceWoundDown()
{
    if (m_woundDown)
        return;
    disconnect(m_windingDown);
    m_woundDown = true;
    m_closing = false;
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_woundDown) {
        QMainWindow::closeEvent(event);
        return;
    }
    // A second close while the runs wind down waits for the first.
    if (m_closing) {
        event->ignore();
        return;
    }
    if (m_model->runQueue()->unfinishedRunCount() == 0) {
        QMainWindow::closeEvent(event);
        return;
    }
    m_closing = true;
    QMessageBox question(QMessageBox::Warning, tr("Tessary Setup"), quitQuestion(unfinishedScreens()),
                         QMessageBox::NoButton, this);
    question.setInformativeText(quitDetails(unfinishedScreens()));
    QPushButton *quit = question.addButton(quitText(), QMessageBox::DestructiveRole);
    QPushButton *keep = question.addButton(keepRunningText(), QMessageBox::RejectRole);
    question.setDefaultButton(keep);
    question.setEscapeButton(keep);
    // The question follows the runs: it names those still going, and goes once none is,
    // as nothing is left to cancel.
    bool allEnded = false;
    const QMetaObject::Connection following = connect(m_model->runQueue(), &RunQueue::runsChanged, &question, [&] {
        if (m_model->runQueue()->unfinishedRunCount() == 0) {
            allEnded = true;
            question.done(QDialog::Accepted);
        } else {
            question.setText(quitQuestion(unfinishedScreens()));
            question.setInformativeText(quitDetails(unfinishedScreens()));
        }
    });
    question.exec();
    disconnect(following);
    if (!allEnded && question.clickedButton() != quit) {
        m_closing = false;
        event->ignore();
        return;
    }

    // The runs end their adb children (SIGTERM, then SIGKILL after the grace); the window
    // closes once they have, or at the model's own limit, and the event loop turns meanwhile.
    m_model->runQueue()->cancelAll();
    if (m_model->runQueue()->unfinishedRunCount() > 0) {
        event->ignore();
        m_windingDown = connect(m_model->runQueue(), &RunQueue::runsChanged, this, [this] {
            if (m_model->runQueue()->unfinishedRunCount() == 0)
                closeOnceWoundDown();
        });
        QTimer::singleShot(m_model->timings().killGrace + std::chrono::seconds(5), this, &MainWindow::closeOnceWoundDown);
        return;
    }
    m_closing = false;
    QMainWindow::closeEvent(event);
}
