#include "setup/ownerchecks.h"

#include <QStringList>

namespace OwnerChecks {

bool listOwnersUnsupported(const QString &listOwnersOutput)
{
    return listOwnersOutput.contains(QLatin1String("unknown command 'list-owners'"));
}

OwnerState fromListOwners(const QString &output, const QString &packageName)
{
    const bool any = output.contains(QLatin1String("DeviceOwner"));
    return {any, any && output.contains(packageName)};
}

namespace {

qsizetype indentation(const QString &line)
{
    qsizetype n = 0;
    while (n < line.size() && (line[n] == QLatin1Char(' ') || line[n] == QLatin1Char('\t')))
        ++n;
    return n;
}

// "ComponentInfo{com.tessary.app/com.tessary.app.AdminReceiver}" -> "com.tessary.app"
QString packageOfComponent(QString admin)
{
    admin.remove(QLatin1String("ComponentInfo{"));
    return admin.section(QLatin1Char('/'), 0, 0).remove(QLatin1Char('}')).trimmed();
}

} // namespace

OwnerState fromDevicePolicyDump(const QString &output, const QString &packageName)
{
    if (!output.contains(QLatin1String("Current Device Policy Manager state:")))
        return {};
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // "  Device Owner: " has a trailing space; profile-owner blocks never count.
        if (lines[i].trimmed() != QLatin1String("Device Owner:"))
            continue;
        const qsizetype blockIndent = indentation(lines[i]);
        QString package;
        QString adminPackage;
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            const QString &line = lines[j];
            if (line.trimmed().isEmpty() || indentation(line) <= blockIndent)
                break;
            const QString entry = line.trimmed();
            if (entry.startsWith(QLatin1String("package=")))
                package = entry.mid(8).trimmed();
            else if (entry.startsWith(QLatin1String("admin=")))
                adminPackage = packageOfComponent(entry.mid(6));
        }
        const QString owner = package.isEmpty() ? adminPackage : package;
        return {true, owner == packageName};
    }
    return {};
}

int countAccounts(const QString &output)
{
    return int(output.count(QLatin1String("Account {")));
}

int countUsers(const QString &output)
{
    int users = 0;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("UserInfo{")))
            ++users;
    }
    return users;
}

} // namespace OwnerChecks
