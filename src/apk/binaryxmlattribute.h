#pragma once

#include <QString>

#include <optional>

// One attribute of a binary XML element, its strings already looked up in the pool.
struct BinaryXmlAttribute
{
    // Typed value kinds of Android's Res_value that the manifest uses.
    enum Type : quint8 {
        Null = 0x00,
        Reference = 0x01,
        String = 0x03,
        IntDecimal = 0x10,
        IntHex = 0x11,
        Boolean = 0x12,
    };

    QString namespaceUri;
    QString name;
    quint32 resourceId = 0; // 0 when the resource map names none
    quint8 type = Null;
    quint32 data = 0;
    QString string; // the string value, or the raw text kept beside a typed one

    std::optional<QString> stringValue() const;
    std::optional<qint64> intValue() const;
    std::optional<bool> boolValue() const;
};
