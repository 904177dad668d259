// SPDX-License-Identifier: MIT
#ifndef KORVAX_FUZZ_FORMAT_HARNESS_H
#define KORVAX_FUZZ_FORMAT_HARNESS_H

// One case of the formatter's fuzzer, on the analysis fuzzer's corpus (laid
// out as harness.h says). Each of the case's two files is formatted. What
// must hold: the formatter refuses a file exactly when the analysis finds a
// scan or syntax error in it; for a file it formats, formatting the result
// changes nothing, and the result's tokens are the original's, byte for
// byte and in order (every comment and string literal included); and the
// strategy of the formatted files analyses as the original's does: the
// same verdict, cause and quoted text, and on success the same pretty-print
// and results tree.

#include "tests/support/scratchdir.h"

#include <string>
#include <string_view>

namespace korvaxfuzz {

// A description of the first expectation broken, or "".
std::string RunFormatCase(const korvaxtest::ScratchDir &dir, std::string_view input);

} // namespace korvaxfuzz

#endif
