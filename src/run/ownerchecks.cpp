#include "run/ownerchecks.h"

#include <QRegularExpression>

namespace OwnerChecks {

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

void addOther(OwnerState &state, const QString &package)
{
    if (!state.otherOwners.contains(package))
        state.otherOwners << package;
}

} // namespace

bool listOwnersUnsupported(const QString &listOwnersOutput)
{
    return listOwnersOutput.contains(QLatin1String("unknown command 'list-owners'"));
}

OwnerState fromListOwners(const QString &output, const QString &packageName)
{
    // Padding after "User" differs between releases; flags follow the component, comma-separated.
    static const QRegularExpression ownerLine(
        QStringLiteral("^\\s*User\\s+\\d+:\\s+admin=([^,\\s]+)(,\\S*)?\\s*$"));
    OwnerState state;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = ownerLine.match(line);
        if (!match.hasMatch())
            continue;
        const QString package = match.captured(1).section(QLatin1Char('/'), 0, 0);
        const QStringList flags = match.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (package == packageName) {
            // Tessary as a profile owner of some user is not enrollment.
            if (flags.contains(QLatin1String("DeviceOwner")))
                state.alreadyOwner = true;
        } else {
            addOther(state, package);
        }
    }
    return state;
}

OwnerState fromDevicePolicyDump(const QString &output, const QString &packageName)
{
    OwnerState state;
    if (!output.contains(QLatin1String("Current Device Policy Manager state:")))
        return state;
    static const QRegularExpression profileOwnerHeader(QStringLiteral("^Profile Owner \\(User \\d+\\):$"));
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // "  Device Owner: " has a trailing space; the admin list further down names
        // components too but owns nothing.
        const QString header = lines[i].trimmed();
        const bool deviceOwner = header == QLatin1String("Device Owner:");
        if (!deviceOwner && !profileOwnerHeader.match(header).hasMatch())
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
        if (owner == packageName)
            state.alreadyOwner = state.alreadyOwner || deviceOwner;
        else if (!owner.isEmpty())
            addOther(state, owner);
    }
    return state;
}

int countAccounts(const QString &output)
{
    return int(output.count(QLatin1String("Account {")));
}

QStringList signedInAccounts(const QString &output)
{
    // Account.toString(); a name may hold a comma, a type never does, so the last ", type="
    // of the line divides them.
    static const QRegularExpression account(QStringLiteral("Account \\{name=(.*), type=([^,{}]+)\\}"));
    QStringList accounts;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = account.match(line);
        if (!match.hasMatch())
            continue;
        const QString shown = match.captured(1) + QStringLiteral(" (") + match.captured(2) + QLatin1Char(')');
        if (!accounts.contains(shown))
            accounts << shown;
    }
    return accounts;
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
