#include "ui/mainwindow.h"

#include "models/screenlistmodel.h"
#include "ui/preferencesdialog.h"
#include "ui/screenlistpane.h"

#include <QAction>

#include "setup/setupmodel.h"
#include "ui/contentview.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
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
    // The preferences are always reachable, also while runs go on.
    auto *preferences = new QAction(tr("Preferences…"), this);
    preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    preferences->setShortcutContext(Qt::ApplicationShortcut);
    connect(preferences, &QAction::triggered, this, &MainWindow::openPreferences);
    addAction(preferences);
    connect(m_content->screenListPane(), &ScreenListPane::preferencesRequested, this, &MainWindow::openPreferences);
    // The route without adb, reachable whatever the screen list shows.
    auto *enroll = new QAction(tr("Enroll new screens with a QR code…"), this);
    enroll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(enroll, &QAction::triggered, m_content, &ContentView::openEnrollmentDialog);
    addAction(enroll);
    setCentralWidget(m_content);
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
    const QSize minimum = fittedMinimum(m_content->comfortableSize(), available, frame);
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
    // Front first, then discovery; the model starts its loop only once.
    raise();
    activateWindow();
    m_model->startDiscovery();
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
    return tr("Still setting up: %1").arg(unfinishedScreens.join(QStringLiteral(", ")));
}

QString MainWindow::quitText() { return tr("Quit and cancel them"); }
QString MainWindow::keepRunningText() { return tr("Keep running"); }

QStringList MainWindow::unfinishedScreens() const
{
    QStringList labels;
    for (const ProvisioningRun *run : m_model->runs()) {
        if (!run->isFinished())
            labels << ScreenListModel::labelOf(run->screen());
    }
    return labels;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A second close while the runs wind down waits for the first.
    if (m_closing) {
        event->ignore();
        return;
    }
    if (m_model->unfinishedRunCount() == 0) {
        QMainWindow::closeEvent(event);
        return;
    }
    m_closing = true;
    QMessageBox question(QMessageBox::Warning, tr("Tessary Setup"), quitQuestion(unfinishedScreens()),
                         QMessageBox::NoButton, this);
    question.setInformativeText(
        tr("Their setup is cancelled; a screen may be left partly set up and can be set up again later."));
    QPushButton *quit = question.addButton(quitText(), QMessageBox::DestructiveRole);
    QPushButton *keep = question.addButton(keepRunningText(), QMessageBox::RejectRole);
    question.setDefaultButton(keep);
    question.setEscapeButton(keep);
    // The question follows the runs: it names those still going, and goes once none is,
    // as nothing is left to cancel.
    bool allEnded = false;
    const QMetaObject::Connection following = connect(m_model, &SetupModel::runsChanged, &question, [&] {
        if (m_model->unfinishedRunCount() == 0) {
            allEnded = true;
            question.done(QDialog::Accepted);
        } else {
            question.setText(quitQuestion(unfinishedScreens()));
        }
    });
    question.exec();
    disconnect(following);
    if (!allEnded && question.clickedButton() != quit) {
        m_closing = false;
        event->ignore();
        return;
    }

    // The runs end their adb children (SIGTERM, then SIGKILL after the grace); the event
    // loop keeps turning meanwhile so that they can. The limit is the model's own.
    m_model->cancelAll();
    if (m_model->unfinishedRunCount() > 0) {
        QEventLoop waiting;
        connect(m_model, &SetupModel::runsChanged, &waiting, [this, &waiting] {
            if (m_model->unfinishedRunCount() == 0)
                waiting.quit();
        });
        QTimer::singleShot(m_model->timings().killGrace + std::chrono::seconds(5), &waiting, &QEventLoop::quit);
        waiting.exec();
    }
    m_closing = false;
    QMainWindow::closeEvent(event);
}
