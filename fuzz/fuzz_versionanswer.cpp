#include "fuzztext.h"

#include "server/versioninfo.h"

// The Halvex server's version answer: any bytes decode to a record or to one sentence why not.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QString error;
    const std::optional<VersionInfo> info =
        decodeVersionInfo(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &error);
    FUZZ_CHECK(info.has_value() == error.isEmpty());
    return 0;
}
