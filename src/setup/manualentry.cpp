#include "setup/manualentry.h"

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
    QString digits;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (QChar::isNumber(QChar::surrogateToUcs4(c, text[i + 1])))
                digits += text.sliced(i, 2);
            ++i;
        } else if (c.isNumber()) {
            digits += c;
        }
    }
    return digits;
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
    const QString pair = trimSpacesAndTabs(pairAddress);
    const QString connect = trimSpacesAndTabs(connectAddress);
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
