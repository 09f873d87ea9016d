#include "fuzztext.h"

#include "adb/cleanoutput.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = Adb::cleanOutput(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    FUZZ_CHECK(!text.contains(QLatin1Char('\r')));
    FUZZ_CHECK(text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace()));
    return 0;
}
