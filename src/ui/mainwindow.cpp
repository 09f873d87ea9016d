#include "ui/mainwindow.h"

#include "setup/setupmodel.h"
#include "ui/contentview.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QWindow>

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
