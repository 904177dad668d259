// SPDX-License-Identifier: MIT
#ifndef KORVAX_FUZZ_HARNESS_H
#define KORVAX_FUZZ_HARNESS_H

// One case of the whole-analysis fuzzer, shared with the regression tests
// that replay the inputs it found.
//
// A case is raw bytes: everything before the first kFileMarker is the
// top-level file a.per, everything after it the file b.per beside it
// (reachable from a.per with (load "b")). Both are written into a scratch
// directory and analysed twice, with block expansion on and off; each
// successful result is pretty-printed and walked; every error message is
// checked against the exception's own fields. Then the checker's modes are
// compared (diagnosticmodes.h), and CR LF line ends with LF ones
// (lineends.h).

#include "casehash.h"

#include "korvax/symbols/gamesettings.h"
#include "tests/support/scratchdir.h"
#include "tests/support/vocabulary.h"

#include <cstdint>
#include <string>
#include <string_view>

class AI_CAnalysisRun;
class AI_CStrategy;
struct AI_AnalysisResult;

namespace korvaxfuzz {

// '%' cannot occur in a valid script outside strings and comments, so the
// marker takes nothing from the inputs worth generating.
inline constexpr std::string_view kFileMarker = "\n%%\n";

// The case's two texts: a.per's, before the first kFileMarker, and b.per's
// after it (empty without a marker).
struct CaseTexts {
    std::string_view a;
    std::string_view b;
};
CaseTexts SplitCase(std::string_view input);

// Game settings drawn from a hash, each within its group.
AI_GameSettings SettingsFrom(std::uint32_t h);

// Whether the results can be printed and walked in reasonable time: files
// that load one file from two places, nested, print in time exponential in
// the nesting.
bool IsShowable(AI_CStrategy &strategy);

// A pretty-print with its constants' lines sorted: they are walked in an
// order of their ids, and a constant's id depends on how many were
// registered in the process before (the counter is never reset).
std::string SortConstants(const std::string &printed);

// The pretty-print (constants sorted) and the results tree of a successful
// run that can be shown in time; empty otherwise.
std::string ShownResults(AI_CAnalysisRun &run, const AI_AnalysisResult &result);

// Runs one case in dir. Returns a description of the first expectation the
// analysis broke (a message that does not say what the exception holds, a
// successful analysis that prints nothing, ...), or an empty string. A
// crash, a hang, a leak or an exception outside the analyzer's own kinds is
// left to surface as itself.
std::string RunAnalysisCase(const korvaxtest::ScratchDir &dir, std::string_view input);

} // namespace korvaxfuzz

#endif
