#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Builds the pieces of test APKs: a compiled (binary XML) manifest and a ZIP around it, byte
// for byte as aapt and zip lay them out, so tests can also break them in chosen places.
namespace ApkBuilder {

inline const QString androidNamespace = QStringLiteral("http://schemas.android.com/apk/res/android");

struct XmlAttribute
{
    enum Type : quint8 { Reference = 0x01, String = 0x03, Int = 0x10, IntHex = 0x11, Boolean = 0x12 };

    QString name;
    quint32 resourceId = 0; // 0: left out of the resource map
    Type type = String;
    QString text;           // for String
    quint32 data = 0;       // for the other types
    bool android = true;    // in the android namespace

    static XmlAttribute string(const QString &name, quint32 id, const QString &value)
    {
        return {name, id, String, value, 0, true};
    }
    static XmlAttribute integer(const QString &name, quint32 id, quint32 value) { return {name, id, Int, {}, value, true}; }
    static XmlAttribute boolean(const QString &name, quint32 id, bool value)
    {
        return {name, id, Boolean, {}, value ? 0xffffffffu : 0u, true};
    }
};

struct XmlElement
{
    QString name;
    QList<XmlAttribute> attributes;
    QList<XmlElement> children;
};

QByteArray binaryXml(const XmlElement &root, bool utf8 = false);

// A typical device-owner manifest: package, versions, SDK levels, an admin receiver named
// relative to the package, and both provisioning activities. Target SDK 29, the last that
// apksigner accepts with a v1 signature alone.
XmlElement ownerManifest(const QString &packageName = QStringLiteral("com.example.kiosk"));

struct ZipFile
{
    QString name;
    QByteArray data;
    bool deflate = false;
};

QByteArray zip(const QList<ZipFile> &files);

// Raw deflate, as a ZIP stores it.
QByteArray deflateRaw(const QByteArray &data);

} // namespace ApkBuilder
