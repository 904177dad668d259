// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_COLOURSCANNER_H
#define SCRIVET_EDITOR_COLOURSCANNER_H

// The syntax-colouring scanner: a pure function from text to the tokens that
// get a colour. It knows nothing of Qt, of widgets or of the symbol table,
// so it runs (and is fuzzed) on its own; the highlighter decides which
// symbols stand out and applies the formats.
//
// Text is UTF-16 code units (what a QStringView holds). The scanner takes
// the longest token at each place; between rules that match the same length
// the earlier rule wins:
//
//   "=>"                                  Arrow
//   "#" "(" ")"                           Punctuation
//   defrule defconst load load-random not and xor or nor xnor nand
//   less-than less-or-equal greater-than greater-or-equal equal not-equal
//   < <= > >= == !=                       Keyword
//   load-if-defined load-if-not-defined else end-if
//                                         Directive
//   [+-]?[0-9]+                           Integer
//   [-0-9A-Za-z_]+                        Symbol
//   a prefix word of typed operands, given, then ":"
//                                         Keyword (one token)
//   "..." with \ escaping the next character unless it is a line break;
//     it ends after its closing quote, after a line break, or at the end
//                                         String (one token)
//   ; to the line break                   Comment
//   blanks, tabs, carriage returns, line feeds
//                                         no token
//   any other character                   InvalidCharacter, one character
//
// A character outside ASCII (and NUL) belongs to no rule's character class:
// it continues a comment or a string and is an invalid character elsewhere;
// a surrogate pair counts as one character. No state crosses a line feed
// except an open string's, which the line feed ends; so scanning a document
// line by line gives the same tokens as scanning it whole.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TokenClass : std::uint8_t {
    Arrow = 0,
    Punctuation = 1,
    Keyword = 2,
    Directive = 3,
    Integer = 4,
    Symbol = 5,
    String = 6,
    Comment = 7,
    InvalidCharacter = 8,
};

struct ColourToken
{
    std::size_t offset;
    std::size_t length;
    TokenClass tokenClass;

    bool operator==(const ColourToken &) const = default;
};

// Replaces tokens' contents with the tokens of text, in text order. A whole
// run of symbol characters that is one of prefixWords (the prefix words of
// typed operands a script's vocabulary declares) with a colon right after
// it is one Keyword token with the colon; without prefix words no colon
// belongs to any rule.
void ScanColourTokens(std::u16string_view text, std::vector<ColourToken> &tokens,
                      std::span<const std::string> prefixWords = {});

inline std::vector<ColourToken> ScanColourTokens(std::u16string_view text,
                                                 std::span<const std::string> prefixWords = {})
{
    std::vector<ColourToken> tokens;
    ScanColourTokens(text, tokens, prefixWords);
    return tokens;
}

// The format element a token class is painted with (the numbering of
// FormatElement), or -1 for a class that keeps the text's format. A Symbol
// takes the non-system-symbol element (1) only when the symbol table does
// not know it as a built-in.
constexpr int FormatElementOf(TokenClass tokenClass)
{
    switch (tokenClass) {
    case TokenClass::Keyword: return 2;
    case TokenClass::Directive: return 3;
    case TokenClass::Integer: return 4;
    case TokenClass::String: return 5;
    case TokenClass::Comment: return 6;
    case TokenClass::InvalidCharacter: return 7;
    case TokenClass::Arrow:
    case TokenClass::Punctuation:
    case TokenClass::Symbol:
        break;
    }
    return -1;
}

inline constexpr int NonSystemSymbolElement = 1;

#endif
