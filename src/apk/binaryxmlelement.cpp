#include "apk/binaryxmlelement.h"

const BinaryXmlAttribute *BinaryXmlElement::attribute(quint32 resourceId, QStringView fallbackName) const
{
    for (const BinaryXmlAttribute &attribute : attributes) {
        if (attribute.resourceId == resourceId)
            return &attribute;
    }
    for (const BinaryXmlAttribute &attribute : attributes) {
        if (attribute.resourceId == 0 && attribute.name == fallbackName && !attribute.namespaceUri.isEmpty())
            return &attribute;
    }
    return nullptr;
}

const BinaryXmlAttribute *BinaryXmlElement::plainAttribute(QStringView name) const
{
    for (const BinaryXmlAttribute &attribute : attributes) {
        if (attribute.namespaceUri.isEmpty() && attribute.name == name)
            return &attribute;
    }
    return nullptr;
}
