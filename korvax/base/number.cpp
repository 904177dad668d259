// SPDX-License-Identifier: MIT
#include "korvax/base/number.h"

#include <cstdint>

namespace korvax {

// Parses a decimal integer in 64-bit arithmetic, checking each step against the 32-bit limit for
// its sign, so clamping needs no errno.
std::int32_t StrToLong32(const char *text, const char **end)
{
    const char *p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9') {
        if (end)
            *end = text;
        return 0;
    }
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    bool overflow = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // After an overflow the digits are still consumed but no longer added, so value stays
        // within 64 bits and "99999999999x" gives 2147483647 with *end at the x.
        if (!overflow) {
            value = value * 10 + (*p - '0');
            if (value > limit)
                overflow = true;
        }
    }
    if (end)
        *end = p;
    if (overflow)
        return negative ? INT32_MIN : INT32_MAX;
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace korvax
