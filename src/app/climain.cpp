// The command-line program: QtCore, QtNetwork and QtDBus, no graphics library.
#include "app/adbcandidates.h"
#include "cli/commandline.h"

int main(int argc, char *argv[]) { return CommandLine::main(argc, argv, adbCandidates); }
