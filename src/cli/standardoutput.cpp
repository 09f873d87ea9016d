#include "cli/standardoutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <poll.h>
#include <unistd.h>
#endif

StandardOutput &StandardOutput::instance()
{
    static StandardOutput device;
    return device;
}

qint64 StandardOutput::writeData(const char *data, qint64 length)
{
    if (!m_failure && m_closedAtStart)
        m_failure = QString::fromLocal8Bit(std::strerror(EBADF));
    if (!m_failure)
        writeAll(data, length);
    return length;
}

void StandardOutput::writeAll(const char *data, qint64 length)
{
#if defined(Q_OS_UNIX)
    qint64 done = 0;
    while (done < length) {
        const ssize_t written = ::write(STDOUT_FILENO, data + done, size_t(length - done));
        if (written >= 0) {
            done += written;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Someone else's non-blocking terminal or pipe: wait until it takes more.
            pollfd ready{STDOUT_FILENO, POLLOUT, 0};
            ::poll(&ready, 1, -1);
        } else if (errno != EINTR) {
            m_failure = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
    }
#else
    if (std::fwrite(data, 1, size_t(length), stdout) != size_t(length) || std::fflush(stdout) != 0)
        m_failure = QString::fromLocal8Bit(std::strerror(errno));
#endif
}

namespace CommandLine {

QTextStream &out()
{
    static QTextStream stream(&StandardOutput::instance());
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

} // namespace CommandLine
