#include "ui/mainwindow.h"

#include "setup/setupmodel.h"
#include "ui/contentview.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

MainWindow::MainWindow(SetupModel *model, QWidget *parent)
    : QMainWindow(parent)
    , m_model(model)
    , m_content(new ContentView(model, this))
{
    setWindowTitle(QStringLiteral("Tessary Setup"));
    setCentralWidget(m_content);
    setMinimumSize(880, 620);

    // Starts at the minimum, centred on the screen the window opens on.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        const QSize size = minimumSize().boundedTo(available.size()).expandedTo(minimumSize());
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available));
    }
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Front first, then discovery; the model starts its loop only once.
    raise();
    activateWindow();
    m_model->startDiscovery();
}
