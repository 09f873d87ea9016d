#include "fuzztext.h"

#include "apk/apkreader.h"

// Any bytes as a whole APK: facts and signers, or one error with a sentence.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const ApkResult<ApkInfo> info =
        ApkReader::readBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!info) {
        FUZZ_CHECK(!info.error().message.isEmpty());
        return 0;
    }
    FUZZ_CHECK(!info->packageName.isEmpty());
    FUZZ_CHECK(info->verified == (info->problems.isEmpty() && !info->signers.isEmpty()));
    return 0;
}
