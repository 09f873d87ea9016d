#include "ui/windowprogram.h"

#include "base/languages.h"
#include "base/processsetup.h"
#include "base/programidentity.h"
#include "base/userhome.h"
#include "setup/setupmodel.h"
#include "ui/icons.h"
#include "ui/mainwindow.h"
#include "ui/windowstyle.h"

#include <QApplication>
#include <QMessageBox>

namespace WindowProgram {

int main(int argc, char *argv[], QStringList (*adbCandidates)())
{
    ProcessSetup::prepare();
    // Before anything asks for a folder, and before any thread starts.
    UserHome::settle();
    QApplication app(argc, argv);
    // Before the first widget, the message box below included.
    WindowStyle::install();
    ProgramIdentity::apply();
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

} // namespace WindowProgram
