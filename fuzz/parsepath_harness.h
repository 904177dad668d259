// SPDX-License-Identifier: MIT
#ifndef KORVAX_FUZZ_PARSEPATH_HARNESS_H
#define KORVAX_FUZZ_PARSEPATH_HARNESS_H

// One case of the parse path fuzzer: the two readers of a script file side
// by side. The case (laid out as harness.h says) is analysed as the checker
// runs it in the first-error mode, as written and with every branch, once
// with every file read by the generated parser and once with the fast path
// first. What must hold: the same result (verdict, message, every
// diagnostic with its place, suggestions and notes, the counts) and on
// success the same objects (the pretty-print and the results tree); on
// success the fast path read every file itself (it may leave one that nests
// deeper than it reads), and on a script error it gave up on one at least.
// Then the same with the files parsed side by side on three threads, in the
// first-error and in the all-errors mode: the same result and objects as
// with one. Half the cases, as the case's hash chooses, are read with
// language options on (typed operands, numbers for symbols, defconsts over
// built-in names).

#include "tests/support/scratchdir.h"

#include <string>
#include <string_view>

namespace korvaxfuzz {

// A description of the first expectation broken, or "".
std::string RunParsePathCase(const korvaxtest::ScratchDir &dir, std::string_view input);

} // namespace korvaxfuzz

#endif
