#include "adb/adbrunner.h"
#include "cli/commandline.h"
#include "setup/languages.h"
#include "setup/setupmodel.h"
#include "setup/userhome.h"
#include "ui/icons.h"
#include "ui/mainwindow.h"
#include "ui/windowstyle.h"

#include "tessary_commit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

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

// The test suite builds a copy of this program that looks for adb only in the SDK that
// ANDROID_HOME names, so the machine's own adb never answers a test. The installed
// program is never built that way.
QStringList adbCandidates()
{
#ifdef TESSARY_ADB_FROM_SDK_VARIABLES_ONLY
    return Adb::sdkCandidatePaths();
#else
    return Adb::candidatePaths();
#endif
}
} // namespace

int main(int argc, char *argv[])
{
    CommandLine::prepareProcess();
    // Before anything asks for a folder, and before any thread starts.
    UserHome::settle();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    if (CommandLine::wantsHeadless(arguments)) {
        QCoreApplication app(argc, argv);
        nameApplication();
        Languages::install();
        return CommandLine::run(app.arguments(), adbCandidates());
    }

    QApplication app(argc, argv);
    // Before the first widget, the message box below included.
    WindowStyle::install();
    nameApplication();
    Languages::install();
    QApplication::setApplicationDisplayName(QStringLiteral("Tessary Setup"));
    // Ties the windows to the installed launcher entry (Wayland app id, taskbar grouping).
    QGuiApplication::setDesktopFileName(QStringLiteral("app.tessary.Setup"));
    QApplication::setWindowIcon(Icons::application());
    if (const std::optional<QString> problem = UserHome::problem()) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), *problem);
        return 1;
    }
    SetupModel model(nullptr, adbCandidates());
    MainWindow window(&model);
    window.show();
    return app.exec();
}
