#include "ui/mainwindow.h"

#include "setup/setupmodel.h"
#include "ui/contentview.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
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
    setWindowTitle(QStringLiteral("Tessary Setup"));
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

QString MainWindow::quitQuestion(int unfinishedRuns)
{
    return QStringLiteral("%1 screen(s) are still being set up. Quit anyway?").arg(unfinishedRuns);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A second close while the runs wind down waits for the first.
    if (m_closing) {
        event->ignore();
        return;
    }
    const int unfinished = m_model->unfinishedRunCount();
    if (unfinished == 0) {
        QMainWindow::closeEvent(event);
        return;
    }
    m_closing = true;
    QMessageBox question(QMessageBox::Warning, QStringLiteral("Tessary Setup"), quitQuestion(unfinished),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setInformativeText(
        QStringLiteral("Their setup is cancelled; a screen may be left partly set up and can be set up again later."));
    question.setDefaultButton(QMessageBox::No);
    question.setEscapeButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes) {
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
