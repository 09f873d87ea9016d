#include "fuzztext.h"

#include "apk/apksigningblock.h"
#include "apk/schemesigner.h"

// Any bytes as an APK Signing Block: its pairs, each scheme's signers and their checks
// (against a digest that cannot match) run to an answer without reading past the bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ApkResult<ApkSigningBlock> block = ApkSigningBlock::parse(bytes, 0);
    if (!block)
        return 0;
    const std::map<SignatureAlgorithm::ContentDigest, QByteArray> digests = {
        {SignatureAlgorithm::ContentDigest::ChunkedSha256, QByteArray(32, '\0')},
        {SignatureAlgorithm::ContentDigest::ChunkedSha512, QByteArray(64, '\0')},
    };
    for (const auto &[id, scheme] : {std::pair(ApkSigningBlock::v2Id, ApkSigner::Scheme::V2),
                                     std::pair(ApkSigningBlock::v3Id, ApkSigner::Scheme::V3),
                                     std::pair(ApkSigningBlock::v31Id, ApkSigner::Scheme::V31)}) {
        const ApkResult<std::vector<SchemeSigner>> signers = SchemeSigner::parseAll(block->value(id), scheme);
        if (!signers)
            continue;
        int number = 0;
        for (const SchemeSigner &signer : signers.value()) {
            // A real APK's digest is never all zeros: a signer that parses still fails.
            FUZZ_CHECK(!signer.verify(digests, ++number).isEmpty());
            signer.info();
        }
    }
    return 0;
}
