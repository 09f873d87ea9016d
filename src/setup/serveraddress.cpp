#include "setup/serveraddress.h"

#include "setup/manualentry.h"

#include <QCoreApplication>

namespace ServerAddress {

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

QString withoutPassword(const QString &typed)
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
