// SPDX-License-Identifier: MIT
#include "colour_reference.h"


#include <array>

namespace korvaxfuzz {

namespace {

// Cuts text into coloured tokens by measuring the rules at each place. Blanks and line ends are
// skipped, strings and comments are known by their first character, and elsewhere the literals,
// the integer and the symbol are measured in that order. A later candidate replaces the best one
// only when it is strictly longer, which is how ties go to the earlier rule. Each pass moves on by
// at least one code unit, so the loop ends on any input.
struct Literal {
    std::u16string_view text;
    TokenClass tokenClass;
};

// Rules 1 to 31 in their order of priority.
constexpr std::array<Literal, 31> kLiterals = {{
    {u"=>", TokenClass::Arrow},
    {u"#", TokenClass::Punctuation},
    {u"(", TokenClass::Punctuation},
    {u")", TokenClass::Punctuation},
    {u"defrule", TokenClass::Keyword},
    {u"defconst", TokenClass::Keyword},
    {u"load", TokenClass::Keyword},
    {u"load-random", TokenClass::Keyword},
    {u"not", TokenClass::Keyword},
    {u"and", TokenClass::Keyword},
    {u"xor", TokenClass::Keyword},
    {u"or", TokenClass::Keyword},
    {u"nor", TokenClass::Keyword},
    {u"xnor", TokenClass::Keyword},
    {u"nand", TokenClass::Keyword},
    {u"less-than", TokenClass::Keyword},
    {u"less-or-equal", TokenClass::Keyword},
    {u"greater-than", TokenClass::Keyword},
    {u"greater-or-equal", TokenClass::Keyword},
    {u"equal", TokenClass::Keyword},
    {u"not-equal", TokenClass::Keyword},
    {u"<", TokenClass::Keyword},
    {u"<=", TokenClass::Keyword},
    {u">", TokenClass::Keyword},
    {u">=", TokenClass::Keyword},
    {u"==", TokenClass::Keyword},
    {u"!=", TokenClass::Keyword},
    {u"load-if-defined", TokenClass::Directive},
    {u"load-if-not-defined", TokenClass::Directive},
    {u"else", TokenClass::Directive},
    {u"end-if", TokenClass::Directive},
}};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Digits and the minus sign may also come first, so "-5x" is one symbol of three characters, while
// "-5" ties with the integer and stays one.
bool IsSymbolCharacter(char16_t c)
{
    return c == u'-' || c == u'_' || IsDigit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r';
}

// A surrogate pair is one character.
std::size_t CharacterLength(std::u16string_view text, std::size_t at)
{
    const char16_t c = text[at];
    // A lone surrogate, high or low, counts as one code unit, so the text need not be well-formed
    // UTF-16.
    if (c >= 0xD800 && c <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00
        && text[at + 1] <= 0xDFFF)
        return 2;
    return 1;
}

// From the opening quote at start: the end of the string token.
std::size_t StringEnd(std::u16string_view text, std::size_t start)
{
    std::size_t at = start + 1;
    while (at < text.size()) {
        const char16_t c = text[at];
        // The closing character belongs to the token, even when it is the line feed that ends an
        // unclosed string.
        if (c == u'"' || c == u'\n')
            return at + 1;
        // A backslash takes the next character with it, so an escaped quote does not close the
        // string. A line feed is not taken, since it must still end the token.
        if (c == u'\\' && at + 1 < text.size() && text[at + 1] != u'\n')
            at += 2;
        else
            ++at;
    }
    return text.size();
}

} // namespace

std::vector<ColourToken> ReferenceColourTokens(std::u16string_view text)
{
    std::vector<ColourToken> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        const char16_t c = text[at];
        if (c == u'\n' || IsBlank(c)) {
            ++at;
            continue;
        }
        if (c == u'"') {
            const std::size_t end = StringEnd(text, at);
            tokens.push_back({at, end - at, TokenClass::String});
            at = end;
            continue;
        }
        if (c == u';') {
            std::size_t end = at;
            // The comment stops before the line feed, but a carriage return ahead of it is part of
            // the token.
            while (end < text.size() && text[end] != u'\n')
                ++end;
            tokens.push_back({at, end - at, TokenClass::Comment});
            at = end;
            continue;
        }

        const std::u16string_view rest = text.substr(at);
        std::size_t best = 0;
        TokenClass bestClass = TokenClass::InvalidCharacter;
        // All literals are tried, so "load-random" wins over "load" although it comes later in the
        // table.
        for (const Literal &literal : kLiterals)
            if (literal.text.size() > best && rest.substr(0, literal.text.size()) == literal.text) {
                best = literal.text.size();
                bestClass = literal.tokenClass;
            }

        std::size_t digits = rest[0] == u'+' || rest[0] == u'-' ? 1 : 0;
        // Where the digits would start. A sign with no digit after it leaves both counts equal and
        // is no integer: "+" alone ends up an invalid character, "-" a symbol.
        const std::size_t sign = digits;
        while (digits < rest.size() && IsDigit(rest[digits]))
            ++digits;
        if (digits > sign && digits > best) {
            best = digits;
            bestClass = TokenClass::Integer;
        }

        std::size_t symbol = 0;
        while (symbol < rest.size() && IsSymbolCharacter(rest[symbol]))
            ++symbol;
        // Keywords inside longer words lose here: "order" has five symbol characters against two
        // for "or", while "or" itself ties and stays a keyword.
        if (symbol > best) {
            best = symbol;
            bestClass = TokenClass::Symbol;
        }

        if (best == 0) {
            best = CharacterLength(text, at);
            bestClass = TokenClass::InvalidCharacter;
        }
        tokens.push_back({at, best, bestClass});
        at += best;
    }
    return tokens;
}

} // namespace korvaxfuzz
