#include "apk/binaryxmlattribute.h"

std::optional<QString> BinaryXmlAttribute::stringValue() const
{
    switch (type) {
    case String:
        return string;
    case IntDecimal:
        return QString::number(qint32(data));
    case IntHex:
        return QStringLiteral("0x%1").arg(data, 8, 16, QLatin1Char('0'));
    case Boolean:
        return data != 0 ? QStringLiteral("true") : QStringLiteral("false");
    default:
        // A reference names a resource in resources.arsc, which this reader does not open.
        if (!string.isEmpty())
            return string;
        return std::nullopt;
    }
}

std::optional<qint64> BinaryXmlAttribute::intValue() const
{
    switch (type) {
    case IntDecimal:
    case IntHex:
        return qint64(qint32(data));
    case String: {
        // aapt keeps an SDK level written as a codename ("Q") or a number in quotes as text.
        bool ok = false;
        const qint64 value = string.toLongLong(&ok);
        return ok ? std::optional<qint64>(value) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> BinaryXmlAttribute::boolValue() const
{
    if (type == Boolean || type == IntDecimal || type == IntHex)
        return data != 0;
    if (type == String && (string == QLatin1String("true") || string == QLatin1String("false")))
        return string == QLatin1String("true");
    return std::nullopt;
}
