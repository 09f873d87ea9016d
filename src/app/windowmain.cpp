// The window program.
#include "app/adbcandidates.h"
#include "ui/windowprogram.h"

int main(int argc, char *argv[]) { return WindowProgram::main(argc, argv, adbCandidates); }
