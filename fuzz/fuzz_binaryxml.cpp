#include "fuzztext.h"

#include "apk/androidmanifest.h"
#include "apk/binaryxmldocument.h"

// Any bytes as a compiled manifest: a tree whose links stay inside it, or a refusal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ApkResult<BinaryXmlDocument> document = BinaryXmlDocument::parse(bytes);
    if (document) {
        const int count = int(document->elements().size());
        for (const BinaryXmlElement &element : document->elements()) {
            FUZZ_CHECK(element.parent < count);
            for (int child : element.children)
                FUZZ_CHECK(child > 0 && child < count);
        }
    }
    const ApkResult<AndroidManifest> manifest = AndroidManifest::parse(bytes);
    FUZZ_CHECK(!manifest || !manifest->packageName.isEmpty());
    FUZZ_CHECK(manifest || !manifest.error().message.isEmpty());
    return 0;
}
