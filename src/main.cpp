#include "cli/commandline.h"
#include "setup/setupmodel.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QCoreApplication>

#include <memory>

namespace {
void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tessary"));
    QCoreApplication::setApplicationName(QStringLiteral("TessarySetup"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSARY_VERSION));
}
} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    if (CommandLine::wantsHeadless(arguments)) {
        QCoreApplication app(argc, argv);
        nameApplication();
        return CommandLine::run(app.arguments());
    }

    QApplication app(argc, argv);
    nameApplication();
    QApplication::setApplicationDisplayName(QStringLiteral("Tessary Setup"));
    SetupModel model;
    MainWindow window(&model);
    window.show();
    return app.exec();
}
