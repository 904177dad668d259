// SPDX-License-Identifier: MIT
#ifndef KORVAX_FUZZ_SERVICE_HARNESS_H
#define KORVAX_FUZZ_SERVICE_HARNESS_H

// One case of the language service fuzzer, shared with the regression
// tests.
//
// A case is laid out as the analysis fuzzer's (harness.h): a.per before the
// first kFileMarker, b.per after it, both written into the scratch
// directory. a.per is opened in a service (b.per too, when the case's hash
// says so), its strategy analysed with the hash's settings, and then every
// feature is asked at a few positions taken from the case: the one its last
// two bytes give, two more from its hash, the end, and one past the last
// line. Every range and location handed out must lie inside its file, the
// semantic tokens must be ordered, disjoint and within their lines, the
// folding ranges within the text, a signature's parameters within its
// label, no diagnostic given twice, and a position outside the text must
// get empty answers.

#include "harness.h"

#include <string>
#include <string_view>

namespace korvaxfuzz {

std::string RunServiceCase(const korvaxtest::ScratchDir &dir, std::string_view input);

} // namespace korvaxfuzz

#endif
