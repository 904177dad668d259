// SPDX-License-Identifier: MIT
#ifndef KORVAX_FUZZ_COLOUR_REFERENCE_H
#define KORVAX_FUZZ_COLOUR_REFERENCE_H

// A second, deliberately naive implementation of the colouring rules: at
// every place each rule is tried in turn and the longest match wins, the
// earlier rule on a tie. The colour fuzzer compares the editor's scanner
// with it token for token.

#include "scrivet/editor/colourscanner.h"

#include <string_view>
#include <vector>

namespace korvaxfuzz {

std::vector<ColourToken> ReferenceColourTokens(std::u16string_view text);

} // namespace korvaxfuzz

#endif
