// SPDX-License-Identifier: MIT
#ifndef TESTS_EDITOR_SCANNERINVARIANTS_H
#define TESTS_EDITOR_SCANNERINVARIANTS_H

// What holds for the colouring scanner's tokens on any text; shared by the
// property test and the fuzzer. Each check returns an empty string when it
// holds, otherwise what is wrong.

#include "scrivet/editor/colourscanner.h"

#include <string>
#include <string_view>
#include <vector>

inline bool IsScannerBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Tokens are in order, do not overlap, stay inside the text, are never
// empty, and every character that is not a blank lies in a token.
inline std::string CheckTokens(std::u16string_view text, const std::vector<ColourToken> &tokens)
{
    std::size_t covered = 0;
    for (const ColourToken &token : tokens) {
        if (token.length == 0)
            return "empty token at " + std::to_string(token.offset);
        if (token.offset < covered)
            return "token overlaps at " + std::to_string(token.offset);
        if (token.offset + token.length > text.size())
            return "token past the end at " + std::to_string(token.offset);
        for (std::size_t i = covered; i < token.offset; ++i) {
            if (!IsScannerBlank(text[i]))
                return "character outside every token at " + std::to_string(i);
        }
        covered = token.offset + token.length;
    }
    for (std::size_t i = covered; i < text.size(); ++i) {
        if (!IsScannerBlank(text[i]))
            return "character outside every token at " + std::to_string(i);
    }
    return {};
}

// Scanning line by line gives the tokens of scanning the whole text, once
// the line feed that ends an open string is taken out of its token.
inline std::string CheckLineByLine(std::u16string_view text)
{
    std::vector<ColourToken> whole = ScanColourTokens(text);
    for (ColourToken &token : whole) {
        if (token.tokenClass == TokenClass::String && text[token.offset + token.length - 1] == u'\n')
            --token.length;
    }
    std::vector<ColourToken> joined;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        for (ColourToken token : ScanColourTokens(text.substr(start, end - start))) {
            token.offset += start;
            joined.push_back(token);
        }
        start = end + 1;
    }
    if (joined.size() != whole.size())
        return "line-by-line scan gives " + std::to_string(joined.size()) + " tokens, whole scan "
            + std::to_string(whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (!(joined[i] == whole[i]))
            return "line-by-line scan differs at token " + std::to_string(i) + " (offset "
                + std::to_string(whole[i].offset) + ")";
    }
    return {};
}

#endif
