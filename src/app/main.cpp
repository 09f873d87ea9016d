// The window and the command line in one program, where they are not built apart (macOS,
// Windows): the arguments choose.
#include "app/adbcandidates.h"
#include "cli/commandline.h"
#include "launcher/programchoice.h"
#include "ui/windowprogram.h"

int main(int argc, char *argv[])
{
    if (ProgramChoice::wantsCommandLine(argc, argv))
        return CommandLine::main(argc, argv, adbCandidates);
    return WindowProgram::main(argc, argv, adbCandidates);
}
