// SPDX-License-Identifier: MIT
#ifndef KORVAX_BASE_NUMBER_H
#define KORVAX_BASE_NUMBER_H

#include "korvax/base/export.h"

#include <cstdint>

namespace korvax {

// strtol with a 32-bit long, whatever the width of this platform's long:
// leading white space, an optional sign, decimal digits; an overflow gives
// 2147483647 or -2147483648. *end (when end is not null) points after the
// last digit used, or at text when no number was found.
KORVAX_API std::int32_t StrToLong32(const char *text, const char **end);

} // namespace korvax

#endif
