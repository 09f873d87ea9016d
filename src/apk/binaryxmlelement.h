#pragma once

#include "apk/binaryxmlattribute.h"

#include <QString>

#include <vector>

// One element of a binary XML document; elements refer to each other by index into the
// document's list, so the tree holds no pointers.
struct BinaryXmlElement
{
    QString namespaceUri;
    QString name;
    std::vector<BinaryXmlAttribute> attributes;
    int parent = -1;
    std::vector<int> children;

    // The attribute with this Android resource id; where the resource map gave an attribute
    // no id, one of this name instead (as Android's own parser falls back).
    const BinaryXmlAttribute *attribute(quint32 resourceId, QStringView fallbackName) const;
    // An attribute without a namespace, such as <manifest package>.
    const BinaryXmlAttribute *plainAttribute(QStringView name) const;
};
