#pragma once

#include <string_view>

// Which of the two programs a command line asks for, decided without Qt: the launcher runs
// before any library of either is loaded.
namespace ProgramChoice {

// Qt's own options for a GUI application ("-style", "--platform=offscreen"): these still open
// the window.
inline bool isQtWindowOption(std::string_view argument)
{
    constexpr std::string_view options[] = {
        "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowicon",
        "-qwindowtitle", "-reverse", "-session", "-style", "-stylesheet", "-widgetcount", "-display", "-geometry",
        "-qmljsdebugger", "-nograb", "-dograb", "-name", "-title", "-visual",
    };
    std::string_view name = argument.substr(0, argument.find('='));
    for (std::string_view option : options) {
        if (name == option || (name.size() > 1 && name.substr(1) == option))
            return true;
    }
    return false;
}

// True when the arguments (argv[1] onwards) ask for the command line: anything but Qt's window
// options, so that an unknown option is a usage error rather than a window opened by mistake.
inline bool wantsCommandLine(int argc, const char *const *argv)
{
    return argc >= 2 && !isQtWindowOption(argv[1]);
}

} // namespace ProgramChoice
