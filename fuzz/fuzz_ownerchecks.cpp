#include "fuzztext.h"

#include "run/ownerchecks.h"

// Every owner check over the same text; none may crash or count Tessary among the others.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzzText(data, size);
    const QString package = QStringLiteral("com.tessary.app");

    const OwnerState listed = OwnerChecks::fromListOwners(text, package);
    FUZZ_CHECK(!listed.otherOwners.contains(package));
    const OwnerState dumped = OwnerChecks::fromDevicePolicyDump(text, package);
    FUZZ_CHECK(!dumped.otherOwners.contains(package));
    FUZZ_CHECK(OwnerChecks::countAccounts(text) >= 0);
    FUZZ_CHECK(OwnerChecks::countUsers(text) >= 0);
    OwnerChecks::listOwnersUnsupported(text);
    return 0;
}
