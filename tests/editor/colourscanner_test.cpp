// SPDX-License-Identifier: MIT
// The colouring scanner on its own: no Qt, no window, no symbol table.

#include "scannerinvariants.h"
#include "scrivet/editor/colourscanner.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

using namespace std::literals;

namespace {

// The switch has no default, so a compiler can warn when a new token class is not listed; the "?"
// is reached only by a value outside the enumeration.
const char *ClassName(TokenClass tokenClass)
{
    switch (tokenClass) {
    case TokenClass::Arrow: return "Arrow";
    case TokenClass::Punctuation: return "Punctuation";
    case TokenClass::Keyword: return "Keyword";
    case TokenClass::Directive: return "Directive";
    case TokenClass::Integer: return "Integer";
    case TokenClass::Symbol: return "Symbol";
    case TokenClass::String: return "String";
    case TokenClass::Comment: return "Comment";
    case TokenClass::InvalidCharacter: return "InvalidCharacter";
    }
    return "?";
}

// Each token as Class:text, line feeds as \n and other characters beyond
// ASCII as \u{hex}, separated by blanks.
std::string Describe(std::u16string_view text, std::span<const std::string> prefixWords = {})
{
    std::string out;
    for (const ColourToken &token : ScanColourTokens(text, prefixWords)) {
        if (!out.empty())
            out += ' ';
        out += ClassName(token.tokenClass);
        out += ':';
        for (char16_t c : text.substr(token.offset, token.length)) {
            if (c == u'\n') {
                out += "\\n";
            } else if (c >= 0x20 && c < 0x7F) {
                out += char(c);
            } else {
                char hex[16];
                std::snprintf(hex, sizeof hex, "\\u{%x}", unsigned(c));
                out += hex;
            }
        }
    }
    return out;
}

struct Case
{
    // A literal converted without the sv suffix ends at its first NUL, so a text that contains one
    // must be written with sv.
    std::u16string_view text;
    std::string_view tokens;
};

TEST(ColourScanner, TokenClassesOnLines)
{
    // Blanks yield no token and so leave no trace in the expected text. The longest match wins: in
    // "-5a" the integer would take two characters and the symbol three, so it is a symbol, while
    // "+5a" splits because no symbol starts with a plus. In the same way "==>" gives == and then
    // >, not an arrow.
    const Case cases[] = {
        {u"(defrule (true) => (chat-to-all \"hi there\"))",
         "Punctuation:( Keyword:defrule Punctuation:( Symbol:true Punctuation:) Arrow:=> "
         "Punctuation:( Symbol:chat-to-all String:\"hi there\" Punctuation:) Punctuation:)"},
        {u"#load-if-not-defined DEATH-MATCH", "Punctuation:# Directive:load-if-not-defined Symbol:DEATH-MATCH"},
        {u"#load-if-defined #else #end-if", "Punctuation:# Directive:load-if-defined Punctuation:# "
                                            "Directive:else Punctuation:# Directive:end-if"},
        {u"; (defrule x \"y", "Comment:; (defrule x \"y"},
        {u"x;y\nz", "Symbol:x Comment:;y Symbol:z"},
        {u"defconst load load-random not and xor or nor xnor nand",
         "Keyword:defconst Keyword:load Keyword:load-random Keyword:not Keyword:and Keyword:xor "
         "Keyword:or Keyword:nor Keyword:xnor Keyword:nand"},
        {u"less-than less-or-equal greater-than greater-or-equal equal not-equal",
         "Keyword:less-than Keyword:less-or-equal Keyword:greater-than Keyword:greater-or-equal "
         "Keyword:equal Keyword:not-equal"},
        {u"< <= > >= == != =>", "Keyword:< Keyword:<= Keyword:> Keyword:>= Keyword:== Keyword:!= Arrow:=>"},
        // Whole tokens only, and case matters.
        {u"defrules Defrule end-if1 load-randoms", "Symbol:defrules Symbol:Defrule Symbol:end-if1 Symbol:load-randoms"},
        // Integer and symbol of the same length: the integer; longer: the symbol.
        {u"-12 12 +7 - a-1 12ab 5- -5a +5a", "Integer:-12 Integer:12 Integer:+7 Symbol:- Symbol:a-1 "
                                             "Symbol:12ab Symbol:5- Symbol:-5a Integer:+5 Symbol:a"},
        {u"+ = ! =< ==> !x", "InvalidCharacter:+ InvalidCharacter:= InvalidCharacter:! "
                             "InvalidCharacter:= Keyword:< Keyword:== Keyword:> InvalidCharacter:! Symbol:x"},
        {u"->", "Symbol:- Keyword:>"},
        {u"a_b-C9 {", "Symbol:a_b-C9 InvalidCharacter:{"},
        // Strings: escapes, a quote after a backslash, the end of the text.
        {u"\"a \\\" b\" c", "String:\"a \\\" b\" Symbol:c"},
        {u"\"a\\\\\" b", "String:\"a\\\\\" Symbol:b"},
        {u"\"never closed (x", "String:\"never closed (x"},
        {u"\"ends with a backslash\\", "String:\"ends with a backslash\\"},
        {u"\"\"", "String:\"\""},
        // Blanks, tabs and carriage returns separate tokens; other control
        // pictures are characters like any other.
        {u"\ta\r b\u240Dc", "Symbol:a Symbol:b InvalidCharacter:\\u{240d} Symbol:c"},
        // Characters outside the rules' classes.
        {u"\u00e9x ; \u00e9\u00ff", "InvalidCharacter:\\u{e9} Symbol:x Comment:; \\u{e9}\\u{ff}"},
        {u"\"\u00e9\u0080\"", "String:\"\\u{e9}\\u{80}\""},
        {u"a\u0000b\u000c"sv, "Symbol:a InvalidCharacter:\\u{0} Symbol:b InvalidCharacter:\\u{c}"},
        {u"\U0001F600x", "InvalidCharacter:\\u{d83d}\\u{de00} Symbol:x"},
        {u"\xD800x", "InvalidCharacter:\\u{d800} Symbol:x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Describe(c.text), c.tokens) << "text " << Describe(c.text);
}

// The line break belongs to an open string's token but not to a comment's, so the break after ";
// one" is in no token.
TEST(ColourScanner, LineBreaksEndStringsAndComments)
{
    const Case cases[] = {
        // An open string takes its line's break and no more.
        {u"(x \"open\n(y)", "Punctuation:( Symbol:x String:\"open\\n Punctuation:( Symbol:y Punctuation:)"},
        // A backslash ending a line inside a string is string text; what
        // follows on the next lines keeps its exact place.
        {u"\"ab\\\n(x) \"c\"", "String:\"ab\\\\n Punctuation:( Symbol:x Punctuation:) String:\"c\""},
        {u"; one\n; two\nthree", "Comment:; one Comment:; two Symbol:three"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Describe(c.text), c.tokens);

    // Describe shows no offsets, so they are checked here. The string covers units 0 to 4, with
    // the backslash at 3 and the line feed at 4; the parenthesis therefore starts at 5 and x at 6.
    const std::u16string_view text = u"\"ab\\\n(x)";
    const std::vector<ColourToken> tokens = ScanColourTokens(text);
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[1], (ColourToken{5, 1, TokenClass::Punctuation}));
    EXPECT_EQ(tokens[2], (ColourToken{6, 1, TokenClass::Symbol}));
}

// A declared prefix word and its colon are one keyword; a word not declared,
// a longer run, a blank before the colon or no prefix words leave the colon
// an invalid character.
TEST(ColourScanner, PrefixWordsOfTypedOperands)
{
    const std::vector<std::string> words = {"g", "c"};
    const Case cases[] = {
        {u"(goal g: 5 c:1)", "Punctuation:( Symbol:goal Keyword:g: Integer:5 Keyword:c: Integer:1 Punctuation:)"},
        {u"g:my-goal", "Keyword:g: Symbol:my-goal"},
        {u"x: 5", "Symbol:x InvalidCharacter:: Integer:5"},
        {u"gg: g : -g: G:", "Symbol:gg InvalidCharacter:: Symbol:g InvalidCharacter:: Symbol:-g "
                            "InvalidCharacter:: Symbol:G InvalidCharacter::"},
        {u"g::", "Keyword:g: InvalidCharacter::"},
        {u"; g: 5\n\"g: 5\"", "Comment:; g: 5 String:\"g: 5\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Describe(c.text, words), c.tokens) << "text " << Describe(c.text);
    EXPECT_EQ(Describe(u"(goal g: 5 1)"), "Punctuation:( Symbol:goal Symbol:g InvalidCharacter:: Integer:5 "
                                          "Integer:1 Punctuation:)");
}

// Spells out the numbers so that reordering TokenClass cannot shift them unnoticed. Three classes
// share -1, and the other six have a number each.
TEST(ColourScanner, FormatElementTable)
{
    EXPECT_EQ(FormatElementOf(TokenClass::Arrow), -1);
    EXPECT_EQ(FormatElementOf(TokenClass::Punctuation), -1);
    EXPECT_EQ(FormatElementOf(TokenClass::Symbol), -1);
    EXPECT_EQ(FormatElementOf(TokenClass::Keyword), 2);
    EXPECT_EQ(FormatElementOf(TokenClass::Directive), 3);
    EXPECT_EQ(FormatElementOf(TokenClass::Integer), 4);
    EXPECT_EQ(FormatElementOf(TokenClass::String), 5);
    EXPECT_EQ(FormatElementOf(TokenClass::Comment), 6);
    EXPECT_EQ(FormatElementOf(TokenClass::InvalidCharacter), 7);
}

// Random texts over the characters that matter most, plus some beyond ASCII.
TEST(ColourScanner, InvariantsOnRandomText)
{
    // The sv suffix keeps the part after the embedded NUL. U+1F600 is stored as two units that are
    // picked separately, so the texts contain halves of surrogate pairs as well as the lone
    // \xDC00.
    const std::u16string alphabet(u"()#;\"\\=<>!+-_ \t\r\n\u240D09azAZ\u00e9\u0000\U0001F600\xDC00"sv);
    // A fixed seed repeats the same texts on every run with the same standard library, so a
    // reported round can be reproduced.
    std::mt19937 random(20240611);
    // The upper bound is inclusive, hence the - 1.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 80);
    for (int round = 0; round < 20000; ++round) {
        std::u16string text;
        // The length is drawn once, when the loop starts; 0 is possible, so empty texts are
        // covered too.
        for (int i = length(random); i > 0; --i)
            text += alphabet[pick(random)];
        const std::vector<ColourToken> tokens = ScanColourTokens(text);
        // Both checks return an empty string when all holds and a description of the problem
        // otherwise. ASSERT stops at the first failing round, which keeps one fault from being
        // reported thousands of times.
        ASSERT_EQ(CheckTokens(text, tokens), "") << "round " << round;
        ASSERT_EQ(CheckLineByLine(text), "") << "round " << round;
    }
}

} // namespace

