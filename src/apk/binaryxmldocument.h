#pragma once

#include "apk/apkresult.h"
#include "apk/binaryxmlelement.h"

#include <QByteArrayView>

#include <vector>

// An Android binary XML file (a compiled AndroidManifest.xml) as a tree of elements.
class BinaryXmlDocument
{
public:
    // Deeper than any manifest; a cap so that a hostile file cannot build an endless stack.
    static constexpr int maximumDepth = 64;

    // Every chunk's size and every index and offset is checked against the bytes; a chunk
    // that lies or loops is refused, never followed.
    static ApkResult<BinaryXmlDocument> parse(QByteArrayView bytes);

    const std::vector<BinaryXmlElement> &elements() const { return m_elements; }
    // The first element, or nothing for a document without one.
    const BinaryXmlElement *root() const { return m_elements.empty() ? nullptr : &m_elements.front(); }
    const BinaryXmlElement &element(int index) const { return m_elements[size_t(index)]; }
    // The element's children of this name.
    std::vector<const BinaryXmlElement *> children(const BinaryXmlElement &parent, QStringView name) const;

private:
    std::vector<BinaryXmlElement> m_elements;
};
