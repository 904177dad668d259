// SPDX-License-Identifier: MIT
#ifndef KORVAX_BENCH_SUPPORT_BARESCAN_H
#define KORVAX_BENCH_SUPPORT_BARESCAN_H

// The scanner alone over one file, the yardstick the benchmarks compare the
// whole analysis with: reading and token matching, nothing of the grammar
// or the checks.

#include <string>

class AI_CParser;

namespace barescan {

// Scans the file at path to its end for parser (whose tok_integer the
// scanner calls) and returns the number of tokens. Throws
// std::runtime_error when the file cannot be opened.
long ScanTokens(AI_CParser &parser, const std::string &path);

} // namespace barescan

#endif
