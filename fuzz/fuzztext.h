#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// Fuzz input as the parsers receive it: adb's bytes decoded as UTF-8, bad bytes as U+FFFD.
inline QString fuzzText(const std::uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Fails loudly, so that a broken promise of a function shows as a fuzzer finding.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            __builtin_trap();                                                                      \
    } while (false)
