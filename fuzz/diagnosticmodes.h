// SPDX-License-Identifier: MIT
#ifndef KORVAX_FUZZ_DIAGNOSTICMODES_H
#define KORVAX_FUZZ_DIAGNOSTICMODES_H

// The analysis fuzzer's second half: the case's strategy analysed as the
// checker runs it, in the first-error mode and in the all-errors mode, each
// once as written and once with every branch. What must hold: both modes
// agree on success; the all-errors mode's first diagnostic is the
// first-error mode's error (message, code, line and range); no more
// diagnostics than asked for (the all-errors mode asks for at most 64 where
// the case loads files); every diagnostic's range, and every related
// place's, lies inside its file; and every diagnostic is written in each of
// the checker's formats, the JSON and SARIF documents parsing back with
// one entry per diagnostic.

#include "korvax/korvax.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvaxfuzz {

struct CaseFiles {
    std::string pathA;
    std::string_view textA;
    std::string pathB;
    std::string_view textB;
};

// line:column-line:column, for messages.
std::string ShowRange(const AI_SourceSpan &range);

// The case's strategy as the checker analyses it in the all-errors mode,
// with the game settings, extra file, extra constant, expansion switch,
// error limit and seed the hash draws.
AI_AnalysisRequest CheckerRequest(const CaseFiles &files, std::uint32_t h);

// A description of the first expectation broken, or "".
std::string CheckDiagnosticModes(const CaseFiles &files, std::uint32_t h);

} // namespace korvaxfuzz

#endif
