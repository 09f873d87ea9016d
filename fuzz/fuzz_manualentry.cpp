#include "fuzztext.h"

#include "discovery/manualentry.h"

#include <QStringList>

// The input holds the three typed fields, separated by U+0001.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzzText(data, size);
    const QStringList fields = text.split(QChar(1));
    const QString pair = fields.value(0);
    const QString code = fields.value(1);
    const QString connect = fields.value(2);

    const QString digits = ManualEntry::codeDigits(code);
    FUZZ_CHECK(digits.size() <= code.size());
    const QString trimmed = ManualEntry::trimSpacesAndTabs(pair);
    FUZZ_CHECK(ManualEntry::trimSpacesAndTabs(trimmed) == trimmed);

    const ManualEntry::Request request = ManualEntry::fromTypedAddresses(pair, code, connect);
    FUZZ_CHECK(!request.screen.label.isEmpty());
    return 0;
}
