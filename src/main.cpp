#include "cli/commandline.h"
#include "setup/setupmodel.h"
#include "ui/icons.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QCoreApplication>

#include <memory>

namespace {
void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tessary"));
    QCoreApplication::setApplicationName(QStringLiteral("TessarySetup"));
#ifdef TESSARY_COMMIT
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSARY_VERSION " (" TESSARY_COMMIT ")"));
#else
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSARY_VERSION));
#endif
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
    // Ties the windows to the installed launcher entry (Wayland app id, taskbar grouping).
    QGuiApplication::setDesktopFileName(QStringLiteral("app.tessary.Setup"));
    QApplication::setWindowIcon(Icons::application());
    SetupModel model;
    MainWindow window(&model);
    window.show();
    return app.exec();
}
