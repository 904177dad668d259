// SPDX-License-Identifier: MIT
// The formatter's style and what it never changes, case by case: each case
// is a text before and after. Every case also checks the two properties
// that hold for any text that parses: formatting the result changes nothing,
// and the tokens (comments, strings, numbers, symbols) are the same bytes in
// the same order.

#include "korvax/service/service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using korvax::service::FormatRequest;
using korvax::service::FormatResult;
using korvax::service::FormatScript;
using korvax::service::FormatStyle;

namespace {

// Leaves the request's line range, positions and operand prefixes at their defaults, so only the
// style varies. Tests that need one of those fields build their own request and call FormatScript
// directly.
FormatResult Format(const std::string &text, FormatStyle style = {})
{
    FormatRequest request;
    request.style = style;
    return FormatScript(text, request);
}

// The text with its blanks and line breaks between tokens taken out: what
// formatting may not change. Strings and comments are kept whole, blanks
// inside them included.
std::vector<std::string> Words(const std::string &text)
{
    // A flat scan with no knowledge of the grammar, so it also works on texts with unbalanced
    // parentheses and doesn't share the formatter's own idea of a token.
    std::vector<std::string> words;
    std::string word;
    // Ends the word being collected. An empty word isn't pushed, so a run of blanks or a
    // parenthesis next to a blank adds nothing to the list.
    auto flush = [&] {
        if (!word.empty())
            words.push_back(word);
        word.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            flush();
            // A backslash skips the byte after it, so an escaped quote doesn't end the string.
            // With no closing quote, j stops at or just past the end of the text, substr cuts the
            // length to what is there, and the rest of the text becomes one word.
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != '"')
                j += text[j] == '\\' ? 2 : 1;
            words.push_back(text.substr(i, j + 1 - i));
            // Leaves i on the closing quote; the loop's own increment steps over it.
            i = j;
        } else if (c == ';') {
            flush();
            std::size_t j = text.find('\n', i);
            j = j == std::string::npos ? text.size() : j;
            // The CR of a CR LF belongs to the line end, not to the comment. Without this, a
            // comment would count as changed whenever the formatter turns mixed line ends into the
            // majority's. Blanks at the end of a comment do stay in the word.
            if (j > i && text[j - 1] == '\r')
                --j;
            words.push_back(text.substr(i, j - i));
            // Puts i on the comment's last byte, so the next round sees the line end and treats it
            // as a blank.
            i = j - 1;
        } else if (c == '(' || c == ')' || c == '#') {
            // Each of these is a word of its own, whatever touches it. "#  else" and "#else" both
            // give "#" and "else", so closing the gap after # doesn't count as a change.
            flush();
            words.emplace_back(1, c);
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            flush();
        } else {
            word += c;
        }
    }
    // A text can end in the middle of a word, with no blank or parenthesis after it to push that
    // word.
    flush();
    return words;
}

// Checks one case in full: the expected text, a second pass that changes nothing, and the same
// words before and after. A failed ASSERT returns from this helper only; the calling test goes on
// with its next statement.
void ExpectFormats(const std::string &before, const std::string &after, FormatStyle style = {})
{
    const FormatResult once = Format(before, style);
    ASSERT_TRUE(once.parsed) << before;
    EXPECT_EQ(once.text, after) << "before:\n" << before;
    // The second pass needs the same style as the first, since a different indentation or blank
    // line limit could rightly change the text again.
    const FormatResult twice = Format(once.text, style);
    ASSERT_TRUE(twice.parsed);
    EXPECT_EQ(twice.text, once.text) << "not idempotent:\n" << before;
    // Compares with the input, not with the expected text, so a row whose expected text has itself
    // lost or altered a word still fails.
    EXPECT_EQ(Words(once.text), Words(before)) << before;
}

struct Case {
    const char *name;
    std::string before;
    std::string after;
};

// Rows run in the default style: one tab a level and at most one blank line. Continuation lines
// come in two kinds. If the first argument is on the opening line, later ones line up under it
// with spaces after the tabs: "(or " is four wide, hence a tab and four spaces, and "(set-goal "
// is ten wide, hence ten. If the line breaks right after the name, the arguments go one level in
// instead.
const std::vector<Case> kStyle = {
    {"a rule's conditions and actions one level in, => and ) at column 0",
     "(defrule (true) (can-train villager) => (train villager))\n",
     "(defrule\n\t(true)\n\t(can-train villager)\n=>\n\t(train villager)\n)\n"},
    {"one space between arguments, none inside parentheses",
     "(defrule\n\t(  food-amount   >    10 )\n=>\n\t( train  villager )\n)\n",
     "(defrule\n\t(food-amount > 10)\n=>\n\t(train villager)\n)\n"},
    {"indentation as written is replaced",
     "   (defrule\n        (true)\n  =>\n (x)\n   )\n",
     "(defrule\n\t(true)\n=>\n\t(x)\n)\n"},
    {"a command per line, one-line commands joined",
     "(defconst a 1) (defconst\n b\n 2)(load\n\"x\")\n",
     "(defconst a 1)\n(defconst b 2)\n(load \"x\")\n"},
    {"at most one blank line between forms, none at the start or the end",
     "\n\n(defconst a 1)\n\n\n\n(defconst b 2)\n(defconst c 3)\n\n\n",
     "(defconst a 1)\n\n(defconst b 2)\n(defconst c 3)\n"},
    {"blank lines between a rule's elements, none next to its keyword, => or )",
     "(defrule\n\n\t(a)\n\n\n\t(b)\n\n=>\n\n\t(c)\n\n)\n",
     "(defrule\n\t(a)\n\n\t(b)\n=>\n\t(c)\n)\n"},
    {"an operator's operands keep their line breaks, lined up under the first",
     "(defrule\n(or (a)\n(b))\n(and (c) (d))\n=>\n(x)\n)\n",
     "(defrule\n\t(or (a)\n\t    (b))\n\t(and (c) (d))\n=>\n\t(x)\n)\n"},
    {"the pretty-print's layout of operators stays",
     "(defrule\n\t(not\n\t\t(true)\n\t)\n=>\n\t(x)\n)\n",
     "(defrule\n\t(not\n\t\t(true)\n\t)\n=>\n\t(x)\n)\n"},
    {"arguments broken over lines line up under the first",
     "(defrule (true) => (set-goal 1\n2) (chat-to-all\n\"a\"))\n",
     "(defrule\n\t(true)\n=>\n\t(set-goal 1\n\t          2)\n\t(chat-to-all\n\t\t\"a\")\n)\n"},
    {"a conditional block's body one level in, its directives at its level",
     "#load-if-defined   X\n(defconst a 1)\n#  else\n#load-if-not-defined Y\n(defrule (true) => (x))\n# end-if\n#end-if\n",
     "#load-if-defined X\n\t(defconst a 1)\n#else\n\t#load-if-not-defined Y\n\t\t(defrule\n\t\t\t(true)\n\t\t=>\n\t\t\t(x)\n\t\t)\n\t#end-if\n#end-if\n"},
    {"a short load-random on one line",
     "(load-random\t50 \"a\"   50 \"b\")\n",
     "(load-random 50 \"a\" 50 \"b\")\n"},
    {"a long load-random one option a line, its default last",
     "(load-random 20 \"first-option-file\" 30 \"second-option-file\" 50 \"third-option-file\" \"default\")\n",
     "(load-random\n\t20 \"first-option-file\"\n\t30 \"second-option-file\"\n\t50 \"third-option-file\"\n\t\"default\"\n)\n"},
    {"a load-random written over lines stays one option a line",
     "(load-random 50 \"a\"\n 50 \"b\")\n",
     "(load-random\n\t50 \"a\"\n\t50 \"b\"\n)\n"},
    {"a load-random with no option", "(load-random)\n(load-random \"d\")\n",
     "(load-random)\n(load-random \"d\")\n"},
};

// A comment runs to the end of its line, so whatever follows it has to start a new one; that is
// why a comment splits a command that would otherwise be joined, and why its closing parenthesis
// can end up alone. Line ends are counted over the text: two CR LF against one LF make all three
// CR LF. The last rows pin what is carried over unread, blanks included: the text from 0x1A on,
// and a literal still open after the last complete form.
const std::vector<Case> kKept = {
    {"a comment after a token stays after it, one space before it",
     "(defconst a 1)      ; one\n(defrule ; rule\n(true) ; cond\n=> ; arrow\n(x) ; act\n) ; end\n",
     "(defconst a 1) ; one\n(defrule ; rule\n\t(true) ; cond\n=> ; arrow\n\t(x) ; act\n) ; end\n"},
    {"a comment on its own line stays on its own line, indented as its place",
     "  ; file\n(defrule\n; first\n(true)\n ; before arrow\n=>\n        ; action\n(x)\n; last\n)\n;end",
     "; file\n(defrule\n\t; first\n\t(true)\n\t; before arrow\n=>\n\t; action\n\t(x)\n\t; last\n)\n;end"},
    {"a comment inside a one-line command breaks it after the comment",
     "(defconst a ; why\n 1)\n(load ; which\n\"f\" ; done\n)\n",
     "(defconst a ; why\n\t1)\n(load ; which\n\t\"f\" ; done\n)\n"},
    {"a comment inside a condition keeps its line",
     "(defrule\n(and ; both\n(a)\n; second\n(b))\n=>\n(x))\n",
     "(defrule\n\t(and ; both\n\t\t(a)\n\t\t; second\n\t\t(b))\n=>\n\t(x)\n)\n"},
    {"a directive's text after its name is a comment and stays",
     "#load-if-not-defined TEAMS-LOCKED   ;  locked?\n(defconst x 1)\n#else ; not TEAMS-LOCKED\n(defconst x 2)\n#end-if ; not TEAMS-LOCKED\n",
     "#load-if-not-defined TEAMS-LOCKED ;  locked?\n\t(defconst x 1)\n#else ; not TEAMS-LOCKED\n\t(defconst x 2)\n#end-if ; not TEAMS-LOCKED\n"},
    {"strings byte for byte: escapes, a semicolon, blanks",
     "(defrule (true) => (chat-to-all   \"a \\\"b\\\" \\\\ \\t ; c  \"))\n",
     "(defrule\n\t(true)\n=>\n\t(chat-to-all \"a \\\"b\\\" \\\\ \\t ; c  \")\n)\n"},
    {"a string continued with a backslash keeps its line break",
     "(defrule (true) => (chat-to-all \"one \\\n  two\" 3))\n",
     "(defrule\n\t(true)\n=>\n\t(chat-to-all \"one \\\n  two\" 3)\n)\n"},
    {"numbers and symbols as written",
     "(defconst Big-Name +5)\n(defrule (Food-Amount >= -007) => (x less-than +0))\n",
     "(defconst Big-Name +5)\n(defrule\n\t(Food-Amount >= -007)\n=>\n\t(x less-than +0)\n)\n"},
    {"CR LF stays CR LF, also inside a string's continuation",
     "(defconst a 1)\r\n\r\n\r\n(defrule (true) => (x \"a\\\r\nb\"))\r\n",
     "(defconst a 1)\r\n\r\n(defrule\r\n\t(true)\r\n=>\r\n\t(x \"a\\\r\nb\")\r\n)\r\n"},
    {"mixed line ends: the majority",
     "(defconst a 1)\r\n(defconst b 2)\r\n(defconst c 3)\n",
     "(defconst a 1)\r\n(defconst b 2)\r\n(defconst c 3)\r\n"},
    {"Latin-1 bytes in comments and strings untouched",
     "; caf\xE9\n(defrule (true) => (chat-to-all \"\xE9t\xE9\")) ; \xFC\n",
     "; caf\xE9\n(defrule\n\t(true)\n=>\n\t(chat-to-all \"\xE9t\xE9\")\n) ; \xFC\n"},
    {"no final newline stays without", "(defconst a 1)   ", "(defconst a 1)"},
    {"a final comment without a newline", "(defconst a 1) ; end", "(defconst a 1) ; end"},
    {"text from a byte 0x1A on is kept as it is",
     std::string("(defconst   a 1)\n\x1A  junk (((\n", 26),
     std::string("(defconst a 1)\n\x1A  junk (((\n", 24)},
    // The scanner drops a literal that the end of the text breaks.
    {"a literal left open at the end after the last form",
     "(defconst   a 1)\n\"open (x) ; y\\\nz", "(defconst a 1)\n\"open (x) ; y\\\nz"},
    {"a literal left open right after the last form", "(defconst a 1)\"1", "(defconst a 1)\"1"},
};

// One test body serves both tables, so a new case needs only a new row. Generated test names end
// in the row's index, so a row put in the middle renumbers those after it.
class Style : public testing::TestWithParam<Case> {};
TEST_P(Style, Formats) { ExpectFormats(GetParam().before, GetParam().after); }
INSTANTIATE_TEST_SUITE_P(Rules, Style, testing::ValuesIn(kStyle));
INSTANTIATE_TEST_SUITE_P(NeverChanged, Style, testing::ValuesIn(kKept));

TEST(FormatStyleOptions, SpacesAndBlankLines)
{
    // The input has two blank lines between the forms, so both limits can be seen: {2, 2} keeps
    // both and indents by two spaces, {0, 0} removes them and indents with tabs. Lining up under
    // the first operand is added to the indentation in either style: two spaces plus the four of
    // "(or " put (b) at column 6.
    const std::string before = "(defconst a 1)\n\n\n(defrule\n(or (a)\n(b))\n=>\n(x))\n";
    ExpectFormats(before, "(defconst a 1)\n\n\n(defrule\n  (or (a)\n      (b))\n=>\n  (x)\n)\n",
                  {2, 2});
    ExpectFormats(before, "(defconst a 1)\n(defrule\n\t(or (a)\n\t    (b))\n=>\n\t(x)\n)\n", {0, 0});
}

TEST(FormatLineEnds, ReportsTheMajorityAndTheMix)
{
    // One CR LF against two LF: the majority is LF, and the mix is reported separately from it.
    const FormatResult mixed = Format("(defconst a 1)\r\n(defconst b 2)\n(defconst c 3)\n");
    EXPECT_FALSE(mixed.crlf);
    EXPECT_TRUE(mixed.mixedLineEnds);
    const FormatResult crlf = Format("(defconst a 1)\r\n");
    EXPECT_TRUE(crlf.crlf);
    EXPECT_FALSE(crlf.mixedLineEnds);
}

// A text that does not parse is not formatted; the offset is where the
// grammar stops.
TEST(FormatErrors, TextsThatDoNotParse)
{
    // Offsets count bytes from 0 and point at the token that can't continue the text, or at its
    // end when something is missing there. In "(defrule (and (a)) => (x))" it is 17, the
    // parenthesis that closes "and" after a single operand. For a directive it is the name after
    // the #, so "#else" alone gives 1. An open literal is accepted only after a complete top-level
    // form: inside a rule or an unclosed block the offset is its quote, and with no form before
    // it, the end of the text.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},
        {"; only a comment\n", 17},
        {"(defrule (true) => )", 19},
        {"(defrule => (x))", 9},
        {"(defrule (true) (x))", 19},
        {"(defconst a)", 11},
        {"(load \"a\" \"b\")", 10},
        {"(defrule (and (a)) => (x))", 17},
        {"(defrule (not (a) (b)) => (x))", 18},
        {"(defrule (true) => (x (y)))", 22},
        {"(defrule (true) => (x)))", 23},
        {"(defrule (true) => (x)", 22},
        {"#load-if-defined X\n#end-if\n", 20},
        {"#load-if-defined X (defconst a 1) #else #end-if", 41},
        {"#else (defconst a 1)", 1},
        {"(defconst a 1) #end-if", 16},
        {"(defrule (true) => (chat-to-all \"open", 32},
        {"(defrule (true) => (x $))", 22},
        {"(defconst a 1)\r(defconst b 1)", 14},
        {"(defconst \xE9 1)", 10},
        {"(load-random 50)", 15},
        {"(defrule (true) => (x \"a\nb\"))", 22},
        {"\"open", 5},
        {"#load-if-defined X (defconst a 1) \"open", 34},
    };
    for (const auto &[text, offset] : cases) {
        const FormatResult result = Format(text);
        EXPECT_FALSE(result.parsed) << text;
        EXPECT_EQ(result.errorOffset, offset) << text;
        // A failed parse gives no text at all, not the input back, so a caller has to look at
        // parsed before replacing anything with the result.
        EXPECT_TRUE(result.text.empty()) << text;
    }
}

// Typed operands only with the prefix words the script is read with: the
// word and its colon together, one space before the value.
TEST(FormatTypedOperands, OnlyWithTheirPrefixWords)
{
    const std::string text = "(defrule (goal g: 5   c:1) => (set-goal g:7 c: x))\n";
    const std::string formatted = "(defrule\n\t(goal g: 5 c: 1)\n=>\n\t(set-goal g: 7 c: x)\n)\n";
    EXPECT_FALSE(Format(text).parsed);
    // Without prefix words, "g" is read as an ordinary symbol and the parse stops at the colon
    // after it.
    EXPECT_EQ(Format(text).errorOffset, text.find(':'));
    FormatRequest request;
    // The words are given without their colon.
    request.operandPrefixes = {"g", "c"};
    const FormatResult once = FormatScript(text, request);
    ASSERT_TRUE(once.parsed);
    // Compared as text and not through ExpectFormats, because Words splits at blanks: "c:1" is one
    // word and the formatted "c: 1" is two, so the word check would fail here.
    EXPECT_EQ(once.text, formatted);
    EXPECT_EQ(FormatScript(once.text, request).text, formatted);
    // In order: a string as the value, no value, a blank before the colon, a word that isn't in
    // the list, a typed operand in a defconst, and a second colon.
    for (const std::string refused : {"(defrule (goal g: \"x\") => (y))", "(defrule (goal g:) => (y))",
                                      "(defrule (goal g :5) => (y))", "(defrule (goal x: 5) => (y))",
                                      "(defconst a c: 5)", "(defrule (goal g: : 5) => (y))"})
        EXPECT_FALSE(FormatScript(refused, request).parsed) << refused;
}

// Deep nesting is no recursion.
TEST(FormatErrors, DeepNesting)
{
    // Each "not" takes exactly one operand, so 100000 of them around (true) form a valid
    // condition. Code that called itself once per level could run out of stack at this depth, in
    // parsing or in printing.
    std::string text = "(defrule ";
    for (int i = 0; i < 100000; ++i)
        text += "(not ";
    text += "(true)";
    text += std::string(100000, ')');
    text += " => (x))";
    const FormatResult result = Format(text);
    ASSERT_TRUE(result.parsed);
    // Only the words are compared; the layout at this depth isn't pinned.
    EXPECT_EQ(Words(result.text), Words(text));
}

TEST(FormatRange, OnlyTheCommandsThatTouchTheLines)
{
    const std::string text = "(defconst   a 1)\n(defrule (true)\n=> (x))\n(defconst   b 2)\n";
    FormatRequest request;
    request.lines = {{3, 3}};
    EXPECT_EQ(FormatScript(text, request).text,
              "(defconst   a 1)\n(defrule\n\t(true)\n=>\n\t(x)\n)\n(defconst   b 2)\n");
    request.lines = {{1, 2}};
    EXPECT_EQ(FormatScript(text, request).text,
              "(defconst a 1)\n(defrule\n\t(true)\n=>\n\t(x)\n)\n(defconst   b 2)\n");
    // A line between commands or past the end touches none.
    request.lines = {{9, 12}};
    EXPECT_EQ(FormatScript(text, request).text, text);
    // A command inside a block, its indentation included.
    request.lines = {{2, 2}};
    // The command gets the tab its place in the block asks for, although the directives around it
    // are outside the range.
    EXPECT_EQ(FormatScript("#load-if-defined X\n(defconst  a 1)\n#end-if\n", request).text,
              "#load-if-defined X\n\t(defconst a 1)\n#end-if\n");
}

// Positions follow their tokens: inside a token by the same distance, in
// the blanks before a token to its start, just after a token to its end.
TEST(FormatPositions, StayOnTheirTokens)
{
    const std::string text = "(defrule (true)   => (train   villager))\n";
    FormatRequest request;
    // In order: inside "villager", just after "true", just after "train" with blanks following, in
    // the last blank before =>, and at the end of the text. The third and fourth both touch blanks
    // but go different ways: the one that touches the end of a token stays with that token, the
    // other moves on to the next one.
    request.positions = {text.find("villager") + 3, text.find("true") + 4, text.find("   villager"),
                         text.find("=>") - 1, text.size()};
    const FormatResult result = FormatScript(text, request);
    // The positions below are looked up in this output, so they mean nothing if the text differs;
    // hence ASSERT.
    ASSERT_EQ(result.text, "(defrule\n\t(true)\n=>\n\t(train villager)\n)\n");
    const std::string &out = result.text;
    EXPECT_EQ(result.positions[0], out.find("villager") + 3);
    EXPECT_EQ(result.positions[1], out.find("true") + 4);
    EXPECT_EQ(result.positions[2], out.find(" villager"));
    EXPECT_EQ(result.positions[3], out.find("=>"));
    EXPECT_EQ(result.positions[4], out.size());

    const std::string two = "(defconst  a 1)\n(defconst  b 2)\n";
    request.lines = {{2, 2}};
    // With a range, a position in an untouched command keeps its value, here 1. The one on "b"
    // moves from 27 to 26, since one blank before it is removed.
    request.positions = {1, two.find("b")};
    const FormatResult part = FormatScript(two, request);
    ASSERT_EQ(part.text, "(defconst  a 1)\n(defconst b 2)\n");
    EXPECT_EQ(part.positions[0], 1u);
    EXPECT_EQ(part.positions[1], part.text.find("b"));
}

TEST(FormatEdit, SmallestEdit)
{
    // The common start "(a " is 3 bytes and the common end "b c)" is 4, which leaves 8 - 3 - 4 = 1
    // byte to delete at offset 3 and nothing to insert.
    const auto edit = korvax::service::SmallestEdit("(a  b c)", "(a b c)");
    EXPECT_EQ(edit.offset, 3u);
    EXPECT_EQ(edit.length, 1u);
    EXPECT_EQ(edit.text, "");
    const auto same = korvax::service::SmallestEdit("abc", "abc");
    // For equal texts only the empty length and text are pinned, not the offset.
    EXPECT_EQ(same.length, 0u);
    EXPECT_EQ(same.text, "");
    const auto grow = korvax::service::SmallestEdit("aa", "aaa");
    // Both bytes of "aa" match the start and also the end of "aaa", so the two matches must not be
    // allowed to overlap. With "a" as the new text, the sum of 2 fits only an insertion at the
    // end.
    EXPECT_EQ(grow.offset + grow.length, 2u);
    EXPECT_EQ(grow.text, "a");
}

std::string ReadAll(const std::filesystem::path &path)
{
    // Binary mode keeps CR LF as it is on platforms that translate line ends in text mode. A file
    // that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Golden files: the bundled examples are in the style already; the
// unformatted fixture formats to its golden file.
TEST(FormatGolden, ExamplesAndFixture)
{
    const std::filesystem::path source = KORVAX_SOURCE_DIR;
    for (const char *name : {"strategy.per", "economy.per", "military.per"}) {
        const std::string text = ReadAll(source / "examples" / name);
        // Catches a missing or empty example by name, before the less telling parse failure that
        // an empty text would give.
        ASSERT_FALSE(text.empty()) << name;
        // The same text as input and as expected result: any change to the style means that these
        // example files have to be formatted again along with the golden file.
        ExpectFormats(text, text);
    }
    const std::filesystem::path data = source / "tests" / "format";
    ExpectFormats(ReadAll(data / "unformatted.per"), ReadAll(data / "unformatted.golden.per"));
}

} // namespace
