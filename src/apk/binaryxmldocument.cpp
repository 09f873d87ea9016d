#include "apk/binaryxmldocument.h"

#include "apk/apkmessages.h"
#include "apk/binaryxmlstringpool.h"
#include "apk/bytereader.h"

namespace {

enum ChunkType : quint16 {
    XmlFile = 0x0003,
    StringPool = 0x0001,
    ResourceMap = 0x0180,
    StartNamespace = 0x0100,
    EndNamespace = 0x0101,
    StartElement = 0x0102,
    EndElement = 0x0103,
    CData = 0x0104,
};

constexpr quint32 noIndex = 0xffffffff;

ApkError bad() { return {ApkError::Reason::BadManifest, ApkMessages::badManifest}; }

} // namespace

std::vector<const BinaryXmlElement *> BinaryXmlDocument::children(const BinaryXmlElement &parent,
                                                                 QStringView name) const
{
    std::vector<const BinaryXmlElement *> found;
    for (int index : parent.children) {
        if (m_elements[size_t(index)].name == name)
            found.push_back(&m_elements[size_t(index)]);
    }
    return found;
}

ApkResult<BinaryXmlDocument> BinaryXmlDocument::parse(QByteArrayView bytes)
{
    ByteReader file(bytes);
    const quint16 fileType = file.u16();
    const quint16 fileHeaderSize = file.u16();
    const quint32 fileSize = file.u32();
    if (!file.ok() || fileType != XmlFile || fileHeaderSize < 8 || fileSize < fileHeaderSize
        || fileSize > quint32(bytes.size()))
        return bad();
    const QByteArrayView body = bytes.first(fileSize);

    BinaryXmlDocument document;
    BinaryXmlStringPool strings;
    bool havePool = false;
    QByteArrayView resourceMap;
    std::vector<int> open; // the elements not yet closed, innermost last

    auto string = [&strings](quint32 index) -> std::optional<QString> {
        if (index == noIndex)
            return QString();
        return strings.at(index);
    };

    // Every chunk is at least its 8-byte header long and lies within the file, so the walk
    // always moves forward and ends.
    for (qsizetype at = fileHeaderSize; at < body.size();) {
        ByteReader header(body.sliced(at));
        const quint16 type = header.u16();
        const quint16 headerSize = header.u16();
        const quint32 size = header.u32();
        if (!header.ok() || headerSize < 8 || size < headerSize || size > quint32(body.size() - at))
            return bad();
        const QByteArrayView chunk = body.sliced(at, size);
        at += size;

        switch (type) {
        case StringPool: {
            // One pool per file; a second one would let later indexes mean other strings.
            if (havePool)
                return bad();
            const std::optional<BinaryXmlStringPool> pool = BinaryXmlStringPool::parse(chunk);
            if (!pool)
                return bad();
            strings = *pool;
            havePool = true;
            break;
        }
        case ResourceMap:
            resourceMap = chunk.sliced(headerSize);
            break;
        case StartElement: {
            if (!havePool || open.size() >= size_t(maximumDepth))
                return bad();
            ByteReader reader(chunk);
            reader.seek(headerSize);
            const quint32 ns = reader.u32();
            const quint32 name = reader.u32();
            const quint16 attributeStart = reader.u16();
            const quint16 attributeSize = reader.u16();
            const quint16 attributeCount = reader.u16();
            if (!reader.ok() || attributeSize < 20)
                return bad();
            BinaryXmlElement element;
            const std::optional<QString> nsText = string(ns);
            const std::optional<QString> nameText = string(name);
            if (!nsText || !nameText || nameText->isEmpty())
                return bad();
            element.namespaceUri = *nsText;
            element.name = *nameText;
            // The attribute block is measured from the end of the chunk header.
            const qsizetype attributesAt = qsizetype(headerSize) + attributeStart;
            if (qint64(attributesAt) + qint64(attributeCount) * attributeSize > chunk.size())
                return bad();
            element.attributes.reserve(attributeCount);
            for (quint16 i = 0; i < attributeCount; ++i) {
                ByteReader attr(chunk.sliced(attributesAt + qsizetype(i) * attributeSize, attributeSize));
                const quint32 attrNs = attr.u32();
                const quint32 attrName = attr.u32();
                const quint32 rawValue = attr.u32();
                attr.skip(3); // value size and a zero byte
                BinaryXmlAttribute attribute;
                attribute.type = attr.u8();
                attribute.data = attr.u32();
                const std::optional<QString> attrNsText = string(attrNs);
                const std::optional<QString> attrNameText = string(attrName);
                if (!attr.ok() || !attrNsText || !attrNameText)
                    return bad();
                attribute.namespaceUri = *attrNsText;
                attribute.name = *attrNameText;
                if (attrName != noIndex && qint64(attrName) * 4 + 4 <= resourceMap.size())
                    attribute.resourceId = ByteReader::u32At(resourceMap, qsizetype(attrName) * 4);
                const quint32 stringIndex = attribute.type == BinaryXmlAttribute::String ? attribute.data : rawValue;
                if (stringIndex != noIndex) {
                    const std::optional<QString> value = strings.at(stringIndex);
                    if (!value)
                        return bad();
                    attribute.string = *value;
                }
                element.attributes.push_back(std::move(attribute));
            }
            const int index = int(document.m_elements.size());
            if (!open.empty()) {
                element.parent = open.back();
                document.m_elements[size_t(open.back())].children.push_back(index);
            } else if (index != 0) {
                return bad(); // a second root element
            }
            document.m_elements.push_back(std::move(element));
            open.push_back(index);
            break;
        }
        case EndElement:
            if (open.empty())
                return bad();
            open.pop_back();
            break;
        case StartNamespace:
        case EndNamespace:
        case CData:
            // Attributes carry their namespace URI themselves; text is not used by a manifest.
            break;
        default:
            // Unknown chunks are skipped, as Android's own parser does.
            break;
        }
    }
    if (document.m_elements.empty() || !open.empty())
        return bad();
    return document;
}
