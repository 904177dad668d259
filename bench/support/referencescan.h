// SPDX-License-Identifier: MIT
#ifndef KORVAX_BENCH_SUPPORT_REFERENCESCAN_H
#define KORVAX_BENCH_SUPPORT_REFERENCESCAN_H

#include <string>

namespace refscan {

// Scans the file at path to its end with the reference scanner and returns
// the number of tokens. Throws std::runtime_error when it cannot be opened.
long ScanTokens(const std::string &path);

} // namespace refscan

#endif
