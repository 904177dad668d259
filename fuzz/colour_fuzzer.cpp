// SPDX-License-Identifier: MIT
// libFuzzer target: arbitrary text through the editor's colouring scanner,
// no window involved. The bytes are read twice, as Latin-1 (one character
// per byte, the script files' own view) and as UTF-16 code units (what an
// edited document can hold, lone surrogates included). Each time the tokens
// must equal the reference scanner's, and scanning line by line must give
// the tokens of the whole text cut at the line ends.
#include "colour_reference.h"

#include "scrivet/editor/colourscanner.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fail(const char *what, std::size_t offset)
{
    std::fprintf(stderr, "colour fuzzer: %s at offset %zu\n", what, offset);
    std::abort();
}

void CompareWithReference(std::u16string_view text, const std::vector<ColourToken> &tokens)
{
    const std::vector<ColourToken> expected = korvaxfuzz::ReferenceColourTokens(text);
    for (std::size_t i = 0; i < tokens.size() && i < expected.size(); ++i)
        if (!(tokens[i] == expected[i]))
            Fail("the scanner and the reference disagree", expected[i].offset);
    if (tokens.size() != expected.size())
        Fail("the scanner and the reference give different numbers of tokens", text.size());
}

void CompareLineByLine(std::u16string_view text, const std::vector<ColourToken> &whole)
{
    std::vector<ColourToken> lineTokens;
    std::size_t next = 0; // the next whole-text token to meet
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        ScanColourTokens(text.substr(start, end - start), lineTokens);
        for (const ColourToken &token : lineTokens) {
            if (next == whole.size())
                Fail("a line has a token the whole text has not", start + token.offset);
            ColourToken cut = whole[next++];
            if (cut.offset + cut.length > end)
                cut.length = end - cut.offset; // a string ends with its line
            if (!(ColourToken{start + token.offset, token.length, token.tokenClass} == cut))
                Fail("line-by-line scanning differs from the whole text", start + token.offset);
        }
        start = end + 1;
    }
    if (next != whole.size())
        Fail("the whole text has a token no line has", whole[next].offset);
}

void Check(std::u16string_view text)
{
    std::vector<ColourToken> tokens;
    ScanColourTokens(text, tokens);
    CompareWithReference(text, tokens);
    CompareLineByLine(text, tokens);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::u16string latin1(data, data + size);
    Check(latin1);

    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    Check(units);
    return 0;
}
