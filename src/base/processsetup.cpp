#include "base/processsetup.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace ProcessSetup {

void prepare(bool *stdoutWasClosed)
{
#if defined(Q_OS_UNIX)
    // A reader that went away makes writes fail with EPIPE instead of ending the process,
    // so runs under way finish and are recorded. Children get the default back from QProcess.
    std::signal(SIGPIPE, SIG_IGN);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor is this one.
        const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null != fd && null >= 0)
            ::close(null);
        if (fd == STDOUT_FILENO && stdoutWasClosed)
            *stdoutWasClosed = true;
    }
#else
    Q_UNUSED(stdoutWasClosed)
#endif
}

} // namespace ProcessSetup
