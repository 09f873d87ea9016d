#include "discovery/manualentry.h"

#include <QCoreApplication>
#include <QStringList>

namespace ManualEntry {

namespace {
bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}
} // namespace

QString codeDigits(const QString &text)
{
    // Decimal digits of any script count as that digit (a full-width "４" is "4"); other
    // numeric characters (superscripts, fractions, Roman numerals) are not digits a screen shows.
    QString digits;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (QChar::category(c) == QChar::Number_DecimalDigit) {
            const int value = QChar::digitValue(c);
            if (value >= 0 && value <= 9)
                digits += QLatin1Char(char('0' + value));
        }
    }
    return digits;
}

QString cleanAddress(const QString &text)
{
    QString address = trimSpacesAndTabs(text);
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")}) {
        if (address.startsWith(scheme, Qt::CaseInsensitive)) {
            address.remove(0, scheme.size());
            break;
        }
    }
    if (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

std::optional<QString> addressProblem(const QString &typed)
{
    const QString address = cleanAddress(typed);
    if (address.isEmpty())
        return QCoreApplication::translate("ManualEntry", "Enter an address as IP:port, for example 192.168.1.50:37001.");
    QString host;
    QString port;
    if (address.startsWith(QLatin1Char('['))) {
        // An IPv6 literal in brackets: "[fe80::1]:37001".
        const qsizetype close = address.indexOf(QLatin1String("]:"));
        if (close < 0)
            return QCoreApplication::translate("ManualEntry", "Put the port after the bracketed IPv6 address, as [address]:port.");
        host = address.sliced(1, close - 1);
        port = address.sliced(close + 2);
    } else {
        const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
        if (colon < 0)
            return QCoreApplication::translate("ManualEntry", "Add the port after a colon, as IP:port.");
        host = address.first(colon);
        port = address.sliced(colon + 1);
        if (host.contains(QLatin1Char(':')))
            return QCoreApplication::translate("ManualEntry", "Put an IPv6 address in brackets, as [address]:port.");
    }
    if (host.isEmpty())
        return QCoreApplication::translate("ManualEntry", "The address needs a host before the colon.");
    for (const QChar c : std::as_const(host)) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return QCoreApplication::translate("ManualEntry", "The host can't contain spaces.");
    }
    bool isNumber = !port.isEmpty();
    for (const QChar c : std::as_const(port))
        isNumber = isNumber && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const int value = isNumber && port.size() <= 5 ? port.toInt() : 0;
    if (value < 1 || value > 65535)
        return QCoreApplication::translate("ManualEntry", "The port must be a number from 1 to 65535.");
    return std::nullopt;
}

QString trimSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text[begin]))
        ++begin;
    while (end > begin && isSpaceOrTab(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

Request fromTypedAddresses(const QString &pairAddress, const QString &code, const QString &connectAddress)
{
    const QString pair = cleanAddress(pairAddress);
    const QString connect = cleanAddress(connectAddress);
    const QString host = connect.isEmpty() ? pair : connect;
    const QStringList pieces = host.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QString label = pieces.isEmpty() ? QStringLiteral("screen") : pieces.first();

    Request request;
    request.pairAddress = pair.isEmpty() ? std::nullopt : std::optional<QString>(pair);
    request.connectAddress = connect.isEmpty() ? std::nullopt : std::optional<QString>(connect);
    request.screen = Screen{label, label, request.pairAddress, request.connectAddress, std::nullopt, false};
    request.code = codeDigits(code);
    return request;
}

} // namespace ManualEntry
