// tessary-setup, the one command name: the command line and the window are programs of their
// own, so that the command line runs on a machine without any graphics library. This starts
// the one the arguments ask for in its place (exec): its signals, exit status and terminal are
// the caller's, and nothing of Qt is loaded twice.
#include "launcher/programchoice.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <limits.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace {

// This executable's own path, symbolic links resolved, so that /usr/bin/tessary-setup finds
// the programs of its own installation.
std::string ownPath(const char *argv0)
{
#if defined(__APPLE__)
    char path[PATH_MAX];
    uint32_t size = sizeof path;
    char resolved[PATH_MAX];
    if (_NSGetExecutablePath(path, &size) == 0 && realpath(path, resolved))
        return resolved;
#else
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0)
        return std::string(path, size_t(length));
#endif
    char resolved[PATH_MAX];
    return realpath(argv0, resolved) ? resolved : argv0;
}

bool executable(const std::string &path) { return access(path.c_str(), X_OK) == 0; }

// NAME-cli or NAME-window of this launcher's NAME: installed in LIBEXEC/tessary-setup/, in a
// build folder beside the launcher.
std::string program(const std::string &self, const char *suffix)
{
    const size_t slash = self.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : self.substr(0, slash);
    const std::string name = (slash == std::string::npos ? self : self.substr(slash + 1)) + suffix;
    for (const std::string &candidate : {folder + "/" TESSARY_PROGRAMS_FROM_LAUNCHER "/" + name, folder + "/" + name}) {
        if (executable(candidate))
            return candidate;
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    const bool commandLine = ProgramChoice::wantsCommandLine(argc, argv);
    const std::string self = ownPath(argv[0]);
    const std::string chosen = program(self, commandLine ? "-cli" : "-window");
    if (chosen.empty()) {
        if (commandLine)
            std::fprintf(stderr, "tessary-setup: the command line is not installed beside %s\n", self.c_str());
        else
            std::fprintf(stderr, "tessary-setup: the window is not installed (Debian package tessary-setup); "
                                 "the command line is: tessary-setup --help\n");
        return 1;
    }
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    execv(chosen.c_str(), arguments.data());
    std::fprintf(stderr, "tessary-setup: could not start %s: %s\n", chosen.c_str(), std::strerror(errno));
    return 1;
}
