#include "base/userhome.h"

#include "base/messages.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

namespace UserHome {

namespace {
bool homeMissing = false;
} // namespace

std::optional<QString> choose(const QByteArray &homeVariable, const std::optional<QString> &accountHome)
{
    if (!homeVariable.isEmpty())
        return QString::fromLocal8Bit(homeVariable);
    if (accountHome && !accountHome->isEmpty())
        return accountHome;
    return std::nullopt;
}

std::optional<QString> accountHome()
{
#if defined(Q_OS_UNIX)
    // The reentrant form: nothing else's lookup can overwrite the answer meanwhile.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : std::size_t(16384));
    passwd entry{};
    passwd *found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (found && found->pw_dir && *found->pw_dir)
        return QString::fromLocal8Bit(found->pw_dir);
#endif
    return std::nullopt;
}

void settle()
{
#if defined(Q_OS_UNIX)
    const QByteArray variable = qgetenv("HOME");
    if (!variable.isEmpty())
        return;
    const std::optional<QString> home = choose(variable, accountHome());
    homeMissing = !home;
    if (home)
        qputenv("HOME", home->toLocal8Bit());
#endif
}

std::optional<QString> problem()
{
    if (homeMissing)
        return Messages::noHomeFolder();
    return std::nullopt;
}

} // namespace UserHome
