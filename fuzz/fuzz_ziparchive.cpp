#include "fuzztext.h"

#include "apk/ziparchive.h"

// Any bytes as a ZIP: the directory is read or refused, and every entry it lists decompresses
// within its limit or is refused, never past the bytes given.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const ByteSource source(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const ApkResult<ZipArchive> archive = ZipArchive::open(source);
    if (!archive) {
        FUZZ_CHECK(!archive.error().message.isEmpty());
        return 0;
    }
    for (const ZipEntry &entry : archive->entries()) {
        FUZZ_CHECK(entry.localHeaderOffset < quint64(size));
        const ApkResult<QByteArray> contents = archive->contents(entry, 1 << 20);
        if (contents)
            FUZZ_CHECK(quint64(contents->size()) == entry.uncompressedSize);
    }
    return 0;
}
