#include "adb/listingparsers.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace AdbText {

QList<QStringView> lines(QStringView text)
{
    QList<QStringView> result;
    for (QStringView line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        result << line;
    return result;
}

QList<QStringView> tokens(QStringView line)
{
    QList<QStringView> result;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool separator =
            i == line.size() || line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t');
        if (separator) {
            if (start >= 0)
                result << line.sliced(start, i - start);
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    return result;
}

bool startsWithNumeric(QStringView text)
{
    if (text.isEmpty())
        return false;
    char32_t codePoint = text[0].unicode();
    if (text[0].isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate())
        codePoint = QChar::surrogateToUcs4(text[0], text[1]);
    return QChar::isNumber(codePoint);
}

namespace {

bool isAsciiDigits(QStringView text)
{
    return !text.isEmpty()
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The textual shape of an IPv6 address: hexadecimal groups and at least two colons (the
// shortest, "::", has two), perhaps a dotted IPv4 tail, perhaps "%zone". Shape, not validity:
// what adb was given is what it lists.
bool looksLikeIpv6(QStringView host)
{
    const qsizetype percent = host.indexOf(QLatin1Char('%'));
    const QStringView address = percent < 0 ? host : host.first(percent);
    if (percent >= 0 && percent + 1 == host.size())
        return false;
    return address.count(QLatin1Char(':')) >= 2 && std::all_of(address.begin(), address.end(), [](QChar c) {
        return std::isxdigit(c.unicode() < 128 ? int(c.unicode()) : 0) || c == QLatin1Char(':') || c == QLatin1Char('.');
    });
}

// A host name or IPv4 address as `adb connect` keeps it: letters, digits, dots and hyphens.
bool looksLikeHostName(QStringView host)
{
    return !host.isEmpty() && std::all_of(host.begin(), host.end(), [](QChar c) {
        return (c.unicode() < 128 && std::isalnum(int(c.unicode()))) || c == QLatin1Char('.') || c == QLatin1Char('-');
    });
}

} // namespace

std::optional<QString> addressHost(QStringView serial)
{
    if (serial.startsWith(QLatin1Char('['))) {
        const qsizetype close = serial.indexOf(QLatin1String("]:"));
        if (close <= 1 || !isAsciiDigits(serial.sliced(close + 2)))
            return std::nullopt;
        return serial.sliced(1, close - 1).toString();
    }
    const qsizetype colon = serial.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    const QStringView host = serial.first(colon);
    // Any serial that begins with a digit of any script and has a colon was always taken for an
    // address; the port is not looked at there.
    if (startsWithNumeric(serial))
        return host.toString();
    if (!isAsciiDigits(serial.sliced(colon + 1)))
        return std::nullopt;
    if (looksLikeIpv6(host) || looksLikeHostName(host))
        return host.toString();
    return std::nullopt;
}

std::optional<qint64> parseSignedInteger(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-'))) {
        negative = text[0] == QLatin1Char('-');
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Accumulate as a negative number so that the minimum value fits too.
    qint64 value = 0;
    constexpr qint64 minimum = std::numeric_limits<qint64>::min();
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int digit = c.unicode() - '0';
        if (value < (minimum + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    if (value == minimum)
        return std::nullopt;
    return -value;
}

QString withoutPairingPrompt(const QString &output)
{
    static const QString prompt = QStringLiteral("Enter pairing code: ");
    QStringList kept;
    for (QString line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(prompt)) {
            line.remove(0, prompt.size());
            if (line.isEmpty())
                continue;
        } else if (line == QStringView(prompt).chopped(1)) {
            // adb gave up before answering, and the run's trimming took the space.
            continue;
        }
        kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

} // namespace AdbText

QList<MdnsService> MdnsService::parse(const QString &output)
{
    QList<MdnsService> services;
    for (QStringView line : AdbText::lines(output)) {
        // Classified over the whole line, so the Bonjour era's trailing dot
        // ("_adb-tls-connect._tcp.") and the header line need no special case.
        Kind kind;
        if (line.contains(u"_adb-tls-pairing"))
            kind = Kind::pairing;
        else if (line.contains(u"_adb-tls-connect"))
            kind = Kind::connect;
        else if (line.contains(u"_adb._tcp"))
            kind = Kind::legacy;
        else
            continue;

        const QList<QStringView> tokens = AdbText::tokens(line);
        // Right-most candidate only: instance names may hold colons or digits.
        QStringView address;
        for (auto it = tokens.crbegin(); it != tokens.crend(); ++it) {
            if (it->contains(QLatin1Char(':')) && AdbText::startsWithNumeric(*it)) {
                address = *it;
                break;
            }
        }
        if (address.isEmpty())
            continue;
        const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
        const std::optional<qint64> port = AdbText::parseSignedInteger(address.sliced(colon + 1));
        if (!port)
            continue;
        services << MdnsService{tokens.first().toString(), kind, address.first(colon).toString(),
                                *port};
    }
    return services;
}

QList<ConnectedDevice> ConnectedDevice::parse(const QString &output)
{
    QList<ConnectedDevice> devices;
    const QList<QStringView> lines = AdbText::lines(output);
    // The first line is adb's "List of devices attached" header, taken on trust.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QStringView> tokens = AdbText::tokens(lines[i]);
        // Only ready devices: unauthorized, offline and the rest cannot take commands.
        if (tokens.size() < 2 || tokens[1] != u"device")
            continue;
        ConnectedDevice device{tokens[0].toString(), std::nullopt, std::nullopt, std::nullopt};
        bool overUsb = false;
        for (QStringView token : tokens.sliced(2)) {
            if (token.startsWith(u"model:") && !device.model)
                device.model = token.sliced(6).toString().replace(QLatin1Char('_'), QLatin1Char(' '));
            else if (token.startsWith(u"usb:")) {
                overUsb = true;
                if (token.size() > 4 && !device.usbPort)
                    device.usbPort = token.sliced(4).toString();
            }
        }
        // adb's own word on the transport: a "usb:" field. Without one (Windows never prints
        // it) the serial's form tells.
        if (!overUsb)
            device.networkHost = AdbText::addressHost(tokens[0]);
        devices << device;
    }
    return devices;
}

