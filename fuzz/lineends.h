// SPDX-License-Identifier: MIT
#ifndef KORVAX_FUZZ_LINEENDS_H
#define KORVAX_FUZZ_LINEENDS_H

// The analysis fuzzer's check of line ends: the scanner reads a CR LF in
// place as one line feed, so a case whose files hold CR LF must be analysed
// exactly as the same files with LF line ends (every diagnostic, its
// message, code, line, range and notes, and the verdict). Cases whose
// translation makes a new CR LF (from CR CR LF) are not compared.

#include "diagnosticmodes.h"

#include <cstdint>
#include <string>

namespace korvaxfuzz {

// Analyses the case as written, then rewrites both files with LF line ends
// and analyses them again. A description of the first difference, or "".
std::string CheckLineEnds(const CaseFiles &files, std::uint32_t h);

} // namespace korvaxfuzz

#endif
