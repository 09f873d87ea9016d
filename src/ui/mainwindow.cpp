#include "ui/mainwindow.h"

#include "setup/setupmodel.h"

#include <QShowEvent>

MainWindow::MainWindow(SetupModel *model, QWidget *parent)
    : QMainWindow(parent)
    , m_model(model)
{
    setWindowTitle(QStringLiteral("Tessary Setup"));
    setMinimumSize(880, 620);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    raise();
    activateWindow();
    m_model->startDiscovery();
}
