#include "server/serveraddress.h"

#include "discovery/manualentry.h"

#include <QCoreApplication>

#include <QUrl>

namespace {

// Where the user part of the address lies: between "://" and the last "@" of the authority
// (a password may hold "@" only percent-encoded, but user names typed with one still end at
// the last). Empty when the address has no user part.
struct UserPart
{
    qsizetype start = -1; // first character of the user name
    qsizetype end = -1;   // the "@"
    bool found() const { return start >= 0; }
};

UserPart userPart(const QString &address)
{
    const qsizetype schemeEnd = address.indexOf(QLatin1String("://"));
    if (schemeEnd < 0)
        return {};
    const qsizetype start = schemeEnd + 3;
    qsizetype authorityEnd = address.size();
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = address.indexOf(stop, start);
        if (at >= 0 && at < authorityEnd)
            authorityEnd = at;
    }
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'), authorityEnd - 1);
    if (at < start)
        return {};
    return {start, at};
}

// The ":" that ends the user name, or -1.
qsizetype passwordColon(const QString &address, const UserPart &part)
{
    const qsizetype colon = address.indexOf(QLatin1Char(':'), part.start);
    return colon >= 0 && colon < part.end ? colon : -1;
}

} // namespace

namespace ServerAddress {

QString password(const QString &address)
{
    const UserPart part = userPart(address);
    if (!part.found())
        return {};
    const qsizetype colon = passwordColon(address, part);
    if (colon < 0)
        return {};
    return QUrl::fromPercentEncoding(address.mid(colon + 1, part.end - colon - 1).toUtf8());
}

QString withoutPassword(const QString &address)
{
    const UserPart part = userPart(address);
    if (!part.found())
        return address;
    const qsizetype colon = passwordColon(address, part);
    if (colon < 0)
        return address;
    QString result = address;
    result.remove(colon, part.end - colon);
    // "http://:pw@host": nothing is left of the user part.
    if (colon == part.start)
        result.remove(part.start, 1);
    return result;
}

QString withPassword(const QString &address, const QString &password)
{
    QString result = withoutPassword(address);
    if (password.isEmpty())
        return result;
    const UserPart part = userPart(result);
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(password));
    if (part.found())
        return result.insert(part.end, QLatin1Char(':') + encoded);
    const qsizetype schemeEnd = result.indexOf(QLatin1String("://"));
    if (schemeEnd < 0)
        return result;
    return result.insert(schemeEnd + 3, QLatin1Char(':') + encoded + QLatin1Char('@'));
}

bool hasUserName(const QString &address)
{
    const UserPart part = userPart(address);
    if (!part.found())
        return false;
    const qsizetype colon = passwordColon(address, part);
    return (colon < 0 ? part.end : colon) > part.start;
}

QString secretKey(const QString &address)
{
    if (!hasUserName(address))
        return {};
    const QUrl url(withoutPassword(address).trimmed());
    if (!url.isValid() || url.host().isEmpty())
        return {};
    // Brackets around an IPv6 host kept, the host in lower case.
    return url.adjusted(QUrl::RemovePassword | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

namespace {
QString tr(const char *text) { return QCoreApplication::translate("ServerAddress", text); }
} // namespace

QString base(const QString &typed)
{
    QString text = ManualEntry::trimSpacesAndTabs(typed);
    while (text.startsWith(QLatin1Char('/')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

std::optional<QString> problem(const QString &typed)
{
    const QString text = base(typed);
    if (text.isEmpty())
        return tr("Enter the Halvex server's address, such as https://halvex.example.com.");
    if (!text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
        && !text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return tr("The Halvex server's address must be a web address that begins with https:// or http://.");
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return tr("The Halvex server's address holds a character that a web address can't, such as a space or a "
                  "line break.");
    if (url.host().isEmpty())
        return tr("The Halvex server's address needs a host name after https:// or http://.");
    // The endpoint "/api/app/version?platform=android" is appended to the text: after a "?" it
    // would become part of the query, after a "#" it would never be sent at all.
    if (url.hasQuery())
        return tr("The Halvex server's address can't contain a query (from \"?\" on). Give the server's base "
                  "address only.");
    if (url.hasFragment())
        return tr("The Halvex server's address can't contain a fragment (from \"#\" on). Give the server's base "
                  "address only.");
    return std::nullopt;
}

QString masked(const QString &typed)
{
    // Done on the text, not through QUrl: an address that is no valid URL is quoted too, and
    // must not carry its password into the message that says so. A password may hold a "/"
    // typed without encoding, so the user part runs to the last "@" before any "?" or "#";
    // at worst a port is masked too.
    const qsizetype slashes = typed.indexOf(QLatin1String("://"));
    const qsizetype start = slashes < 0 ? 0 : slashes + 3;
    qsizetype end = start;
    while (end < typed.size() && typed[end] != QLatin1Char('?') && typed[end] != QLatin1Char('#'))
        ++end;
    const QStringView rest = QStringView(typed).sliced(start, end - start);
    const qsizetype at = rest.lastIndexOf(QLatin1Char('@'));
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (at < 0 || colon < 0 || colon + 1 >= at || rest.first(colon).contains(QLatin1Char('/')))
        return typed;
    return typed.first(start + colon + 1) + QStringLiteral("***") + typed.sliced(start + at);
}

QString shown(const QUrl &url) { return url.toDisplayString(QUrl::RemovePassword); }

} // namespace ServerAddress
