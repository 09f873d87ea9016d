#include "support/apkbuilder.h"

#include <QHash>
#include <QtEndian>

#include <zlib.h>

namespace ApkBuilder {

namespace {

void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

constexpr quint32 none = 0xffffffff;

// The pool: resource-mapped attribute names first, as aapt orders them, so that their
// indexes line up with the resource map.
struct Pool
{
    QStringList strings;
    QList<quint32> ids;
    QHash<QString, quint32> index;

    quint32 add(const QString &text)
    {
        if (!index.contains(text)) {
            index.insert(text, quint32(strings.size()));
            strings.append(text);
        }
        return index.value(text);
    }
};

void collectMapped(const XmlElement &element, Pool &pool)
{
    for (const XmlAttribute &attribute : element.attributes) {
        if (attribute.resourceId != 0 && !pool.index.contains(attribute.name)) {
            pool.add(attribute.name);
            pool.ids.append(attribute.resourceId);
        }
    }
    for (const XmlElement &child : element.children)
        collectMapped(child, pool);
}

void collectRest(const XmlElement &element, Pool &pool)
{
    pool.add(element.name);
    for (const XmlAttribute &attribute : element.attributes) {
        pool.add(attribute.name);
        if (attribute.type == XmlAttribute::String)
            pool.add(attribute.text);
    }
    for (const XmlElement &child : element.children)
        collectRest(child, pool);
}

void putLength8(QByteArray &out, qsizetype length)
{
    if (length > 0x7f)
        out.append(char(0x80 | (length >> 8)));
    out.append(char(length & 0xff));
}

QByteArray stringPool(const Pool &pool, bool utf8)
{
    QByteArray data;
    QList<quint32> offsets;
    for (const QString &text : pool.strings) {
        offsets.append(quint32(data.size()));
        if (utf8) {
            const QByteArray bytes = text.toUtf8();
            putLength8(data, text.size());
            putLength8(data, bytes.size());
            data.append(bytes);
            data.append('\0');
        } else {
            put16(data, quint16(text.size()));
            for (QChar c : text)
                put16(data, c.unicode());
            put16(data, 0);
        }
    }
    while (data.size() % 4)
        data.append('\0');
    QByteArray chunk;
    const quint32 headerSize = 28;
    const quint32 stringsStart = headerSize + 4 * quint32(pool.strings.size());
    put16(chunk, 0x0001);
    put16(chunk, headerSize);
    put32(chunk, stringsStart + quint32(data.size()));
    put32(chunk, quint32(pool.strings.size()));
    put32(chunk, 0);
    put32(chunk, utf8 ? 0x100 : 0);
    put32(chunk, stringsStart);
    put32(chunk, 0);
    for (quint32 offset : offsets)
        put32(chunk, offset);
    return chunk + data;
}

void writeElement(const XmlElement &element, const Pool &pool, quint32 androidUri, QByteArray &out)
{
    put16(out, 0x0102);
    put16(out, 16);
    put32(out, 16 + 20 + 20 * quint32(element.attributes.size()));
    put32(out, 1);
    put32(out, none);
    put32(out, none);
    put32(out, pool.index.value(element.name));
    put16(out, 20);
    put16(out, 20);
    put16(out, quint16(element.attributes.size()));
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    for (const XmlAttribute &attribute : element.attributes) {
        const bool isString = attribute.type == XmlAttribute::String;
        put32(out, attribute.android ? androidUri : none);
        put32(out, pool.index.value(attribute.name));
        put32(out, isString ? pool.index.value(attribute.text) : none);
        put16(out, 8);
        out.append('\0');
        out.append(char(attribute.type));
        put32(out, isString ? pool.index.value(attribute.text) : attribute.data);
    }
    for (const XmlElement &child : element.children)
        writeElement(child, pool, androidUri, out);
    put16(out, 0x0103);
    put16(out, 16);
    put32(out, 24);
    put32(out, 1);
    put32(out, none);
    put32(out, none);
    put32(out, pool.index.value(element.name));
}

} // namespace

QByteArray binaryXml(const XmlElement &root, bool utf8)
{
    Pool pool;
    collectMapped(root, pool);
    collectRest(root, pool);
    const quint32 prefix = pool.add(QStringLiteral("android"));
    const quint32 uri = pool.add(androidNamespace);

    QByteArray body = stringPool(pool, utf8);
    put16(body, 0x0180);
    put16(body, 8);
    put32(body, 8 + 4 * quint32(pool.ids.size()));
    for (quint32 id : pool.ids)
        put32(body, id);
    for (quint16 type : {quint16(0x0100), quint16(0x0101)}) {
        if (type == 0x0101)
            writeElement(root, pool, uri, body);
        put16(body, type);
        put16(body, 16);
        put32(body, 24);
        put32(body, 1);
        put32(body, none);
        put32(body, prefix);
        put32(body, uri);
    }
    QByteArray file;
    put16(file, 0x0003);
    put16(file, 8);
    put32(file, 8 + quint32(body.size()));
    return file + body;
}

XmlElement ownerManifest(const QString &packageName)
{
    auto named = [](const QString &element, const QString &name) {
        return XmlElement{element, {XmlAttribute::string(QStringLiteral("name"), 0x01010003, name)}, {}};
    };
    auto filter = [&](const QString &action) {
        return XmlElement{QStringLiteral("intent-filter"), {}, {named(QStringLiteral("action"), action)}};
    };
    XmlElement receiver{QStringLiteral("receiver"),
                        {XmlAttribute::string(QStringLiteral("name"), 0x01010003, QStringLiteral(".AdminReceiver")),
                         XmlAttribute::string(QStringLiteral("permission"), 0x01010006,
                                              QStringLiteral("android.permission.BIND_DEVICE_ADMIN"))},
                        {named(QStringLiteral("meta-data"), QStringLiteral("android.app.device_admin")),
                         filter(QStringLiteral("android.app.action.DEVICE_ADMIN_ENABLED"))}};
    XmlElement provisioning = named(QStringLiteral("activity"), QStringLiteral(".ProvisioningModeActivity"));
    provisioning.children = {filter(QStringLiteral("android.app.action.GET_PROVISIONING_MODE"))};
    XmlElement compliance = named(QStringLiteral("activity"), QStringLiteral("com.example.shared.ComplianceActivity"));
    compliance.children = {filter(QStringLiteral("android.app.action.ADMIN_POLICY_COMPLIANCE"))};

    XmlAttribute package{QStringLiteral("package"), 0, XmlAttribute::String, packageName, 0, false};
    return XmlElement{
        QStringLiteral("manifest"),
        {XmlAttribute::integer(QStringLiteral("versionCode"), 0x0101021b, 42),
         XmlAttribute::string(QStringLiteral("versionName"), 0x0101021c, QStringLiteral("4.2.0")), package},
        {XmlElement{QStringLiteral("uses-sdk"),
                    {XmlAttribute::integer(QStringLiteral("minSdkVersion"), 0x0101020c, 24),
                     XmlAttribute::integer(QStringLiteral("targetSdkVersion"), 0x01010270, 29)},
                    {}},
         XmlElement{QStringLiteral("application"),
                    {XmlAttribute::boolean(QStringLiteral("debuggable"), 0x0101000f, false)},
                    {receiver, provisioning, compliance}}}};
}

QByteArray deflateRaw(const QByteArray &data)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray zip(const QList<ZipFile> &files)
{
    QByteArray out;
    QByteArray directory;
    for (const ZipFile &file : files) {
        const QByteArray name = file.name.toUtf8();
        const QByteArray stored = file.deflate ? deflateRaw(file.data) : file.data;
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(file.data.constData()), uInt(file.data.size())));
        const quint32 offset = quint32(out.size());
        auto common = [&](QByteArray &record) {
            put16(record, 20);
            put16(record, 0x0800); // UTF-8 names
            put16(record, file.deflate ? 8 : 0);
            put32(record, 0);
            put32(record, crc);
            put32(record, quint32(stored.size()));
            put32(record, quint32(file.data.size()));
            put16(record, quint16(name.size()));
            put16(record, 0);
        };
        put32(out, 0x04034b50);
        common(out);
        out.append(name);
        out.append(stored);
        put32(directory, 0x02014b50);
        put16(directory, 20);
        common(directory);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory.append(name);
    }
    const quint32 directoryOffset = quint32(out.size());
    out.append(directory);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(files.size()));
    put16(out, quint16(files.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

} // namespace ApkBuilder
