// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/colourscanner.h"

#include "korvax/lexical/lexical.h"

#include <algorithm>

namespace {

using View = std::u16string_view;

// Whether the run of text is the ASCII word, character for character.
bool SameWord(View word, std::string_view ascii)
{
    // The sizes are compared first because std::equal takes no end for the second range. The cast
    // keeps a negative char from being sign-extended into a different code unit.
    return ascii.size() == word.size()
        && std::equal(word.begin(), word.end(), ascii.begin(),
                      [](char16_t a, char b) { return a == char16_t(static_cast<unsigned char>(b)); });
}

// The class of a run of symbol characters that is a whole reserved word of
// the language (korvax/lexical/lexical.h): Directive for the directive
// words, Keyword for the others; Symbol for any other run. Case matters.
TokenClass WordClass(View word)
{
    for (const korvax::lexical::ReservedWord &reserved : korvax::lexical::kReservedWords) {
        if (SameWord(word, reserved.word))
            return reserved.kind == korvax::lexical::TokenKind::directive ? TokenClass::Directive
                                                                           : TokenClass::Keyword;
    }
    return TokenClass::Symbol;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A minus is part of a run but a plus is not, so "load-random" and "-5" are single runs while "+5"
// needs its own case in the scanner.
bool IsSymbolCharacter(char16_t c)
{
    return IsDigit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'-'
        || c == u'_';
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Gives 0 when i is at or past the end, so callers may pass the place after a sign without
// checking it.
std::size_t DigitsFrom(View text, std::size_t i)
{
    std::size_t j = i;
    while (j < text.size() && IsDigit(text[j]))
        ++j;
    return j - i;
}

// Length of the string that opens with the quote at i.
std::size_t StringLength(View text, std::size_t i)
{
    std::size_t j = i + 1;
    while (j < text.size()) {
        const auto c = text[j];
        // The closing quote or line feed counts as part of the string, hence the + 1.
        if (c == u'"' || c == u'\n')
            return j + 1 - i;
        // Stepping over two units keeps an escaped quote from closing the string. Before a line
        // feed only the backslash is passed, so the next round still ends the string there.
        if (c == u'\\' && j + 1 < text.size() && text[j + 1] != u'\n')
            j += 2;
        else
            ++j;
    }
    return text.size() - i;
}

// The line feed is left out and is then skipped as a blank; a carriage return before it stays in
// the comment.
std::size_t CommentLength(View text, std::size_t i)
{
    const std::size_t end = text.find(u'\n', i);
    return (end == View::npos ? text.size() : end) - i;
}

// One character, a surrogate pair counting as one.
std::size_t CharacterLength(View text, std::size_t i)
{
    // A surrogate without its partner counts as one unit.
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
        && text[i + 1] <= 0xDFFF)
        return 2;
    return 1;
}

} // namespace

void ScanColourTokens(View text, std::vector<ColourToken> &tokens, std::span<const std::string> prefixWords)
{
    tokens.clear();
    const std::size_t n = text.size();
    // Past the end this gives NUL, which matches none of the characters tested for, so the cases
    // need no bounds check.
    auto next = [&](std::size_t i) { return i + 1 < n ? text[i + 1] : u'\0'; };

    std::size_t i = 0;
    while (i < n) {
        const char16_t c = text[i];
        std::size_t length = 1;
        // These defaults stand when a case finds no match: a lone "=", "!" or "+" becomes a
        // one-unit InvalidCharacter.
        TokenClass tokenClass = TokenClass::InvalidCharacter;

        if (IsBlank(c)) {
            ++i;
            continue;
        }
        switch (c) {
        case u'=':
            if (next(i) == u'>') {
                length = 2;
                tokenClass = TokenClass::Arrow;
            } else if (next(i) == u'=') {
                length = 2;
                tokenClass = TokenClass::Keyword;
            }
            break;
        case u'!':
            if (next(i) == u'=') {
                length = 2;
                tokenClass = TokenClass::Keyword;
            }
            break;
        case u'<':
        case u'>':
            length = next(i) == u'=' ? 2 : 1;
            tokenClass = TokenClass::Keyword;
            break;
        case u'#':
        case u'(':
        case u')':
            tokenClass = TokenClass::Punctuation;
            break;
        case u'"':
            length = StringLength(text, i);
            tokenClass = TokenClass::String;
            break;
        case u';':
            length = CommentLength(text, i);
            tokenClass = TokenClass::Comment;
            break;
        case u'+':
            // "+12" has two digits and so length 3. The token stops at the last digit: "+12ab"
            // gives an Integer and then the Symbol "ab".
            if (const std::size_t digits = DigitsFrom(text, i + 1); digits > 0) {
                length = 1 + digits;
                tokenClass = TokenClass::Integer;
            }
            break;
        default:
            if (IsSymbolCharacter(c)) {
                std::size_t end = i;
                while (end < n && IsSymbolCharacter(text[end]))
                    ++end;
                length = end - i;
                // Holds the length of the number that starts the run, which is an Integer only if
                // that covers all of it. "-12" gives 1 + 2 = 3, its full length; "12a" gives 2 of
                // 3 and stays a Symbol; a lone "-" gives 0.
                std::size_t integer = DigitsFrom(text, i);
                if (c == u'-') {
                    const std::size_t digits = DigitsFrom(text, i + 1);
                    integer = digits > 0 ? 1 + digits : 0;
                }
                tokenClass = WordClass(text.substr(i, length));
                if (tokenClass == TokenClass::Symbol && integer == length)
                    tokenClass = TokenClass::Integer;
                // Tested last, so a prefix word before a colon becomes a Keyword whatever class it
                // had. The comparison uses the length without the colon, which is added
                // afterwards. After any other run the colon is left for the next round, where it
                // is an InvalidCharacter.
                if (end < n && text[end] == u':'
                    && std::any_of(prefixWords.begin(), prefixWords.end(), [&](const std::string &word) {
                           return SameWord(text.substr(i, length), word);
                       })) {
                    ++length;
                    tokenClass = TokenClass::Keyword;
                }
            } else {
                length = CharacterLength(text, i);
            }
            break;
        }
        tokens.push_back({i, length, tokenClass});
        // The length is at least 1 in every case, so the scan always moves forward.
        i += length;
    }
}
