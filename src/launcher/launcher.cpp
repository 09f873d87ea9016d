// tessary-setup, the one command name: the command line and the window are programs of their
// own, so that the command line runs on a machine without any graphics library. This starts
// the one the arguments ask for in its place (exec): its signals, exit status and terminal are
// the caller's, and nothing of Qt is loaded twice. It uses the C library alone (no libstdc++),
// so that it adds next to nothing to either program's start.
#include "launcher/programchoice.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <limits.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace {

// This executable's own path, symbolic links resolved, so that /usr/bin/tessary-setup finds
// the programs of its own installation.
bool ownPath(const char *argv0, char (&path)[PATH_MAX])
{
#if defined(__APPLE__)
    char found[PATH_MAX];
    uint32_t size = sizeof found;
    if (_NSGetExecutablePath(found, &size) == 0 && realpath(found, path))
        return true;
#else
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        path[length] = '\0';
        return true;
    }
#endif
    return realpath(argv0, path) != nullptr;
}

// NAME-cli or NAME-window of this launcher's NAME: installed in LIBEXEC/tessary-setup/, in a
// build folder beside the launcher.
bool program(const char *self, const char *suffix, char (&chosen)[PATH_MAX])
{
    const char *slash = std::strrchr(self, '/');
    const int folderLength = slash ? int(slash - self) : 1;
    const char *folder = slash ? self : ".";
    const char *name = slash ? slash + 1 : self;
    for (const char *between : {"/" TESSARY_PROGRAMS_FROM_LAUNCHER "/", "/"}) {
        const int length = std::snprintf(chosen, sizeof chosen, "%.*s%s%s%s", folderLength, folder, between, name, suffix);
        if (length > 0 && length < int(sizeof chosen) && access(chosen, X_OK) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool commandLine = ProgramChoice::wantsCommandLine(argc, argv);
    char self[PATH_MAX];
    char chosen[PATH_MAX];
    if (!ownPath(argv[0], self) || !program(self, commandLine ? "-cli" : "-window", chosen)) {
        if (commandLine)
            std::fprintf(stderr, "tessary-setup: the command line is not installed beside %s\n", argv[0]);
        else
            std::fprintf(stderr, "tessary-setup: the window is not installed (Debian package tessary-setup); "
                                 "the command line is: tessary-setup --help\n");
        return 1;
    }
    execv(chosen, argv);
    std::fprintf(stderr, "tessary-setup: could not start %s: %s\n", chosen, std::strerror(errno));
    return 1;
}
