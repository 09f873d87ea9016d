#pragma once

#include <QStringList>

// The window program: prepares the process, settles the home folder, makes its QApplication
// and shows the main window over a SetupModel that looks for adb where `adbCandidates` says
// once the application exists (the bundled copy lies beside the program).
namespace WindowProgram {

int main(int argc, char *argv[], QStringList (*adbCandidates)());

} // namespace WindowProgram
