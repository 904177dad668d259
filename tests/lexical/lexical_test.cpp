// SPDX-License-Identifier: MIT
// The lexical model: tokens by the analyzer's scanner rules, lines in both
// numberings, and the top-level structure of a text.

#include "korvax/lexical/lexical.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using korvax::lexical::TokenKind;

std::string Kinds(const std::string &text)
{
    static const char *names[] = {"(", ")", "#", "=>", "kw", "logic", "rel", "dir",
                                  "int", "sym", "str", "comment", "bad"};
    std::string out;
    for (const auto &t : korvax::lexical::Tokenize(text))
        out += std::string(out.empty() ? "" : " ") + names[static_cast<int>(t.kind)] + ":" +
               std::string(t.Text(text));
    return out;
}

TEST(LexicalTokens, FollowTheScannerRules)
{
    struct Case {
        const char *text;
        const char *tokens;
    } cases[] = {
        {"-5 +5 - -- -5x 5-3", "int:-5 int:+5 sym:- sym:-- sym:-5x sym:5-3"},
        {"+x", "bad:+ sym:x"},
        {"==> => == != <= >= < > = !", "rel:== rel:> =>:=> rel:== rel:!= rel:<= rel:>= rel:< rel:> bad:= bad:!"},
        {"load-random loader LOAD load", "kw:load-random sym:loader sym:LOAD kw:load"},
        {"#load-if-defined # end-if", "#:# dir:load-if-defined #:# dir:end-if"},
        {"or orange less-than", "logic:or sym:orange rel:less-than"},
        {"(a \"x;y\\\"z\") ; note", "(:( sym:a str:\"x;y\\\"z\" ):) comment:; note"},
        {"\"open\nx", "str:\"open sym:x"},
        {"a\r\nb\rc", "sym:a sym:b bad:\r sym:c"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Kinds(c.text), c.tokens) << c.text;
}

TEST(LexicalTokens, AWordLongerThanATokenHoldsIsCut)
{
    using korvax::lexical::Token;
    const std::string text = "(" + std::string(Token::kMaxTokenLength + 3, 'a') + ")";
    const auto tokens = korvax::lexical::Tokenize(text);
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[1].kind, TokenKind::symbol);
    EXPECT_EQ(tokens[1].length, Token::kMaxTokenLength);
    EXPECT_EQ(tokens[2].offset, 1 + Token::kMaxTokenLength);
    EXPECT_EQ(tokens[2].length, 3u);
    EXPECT_EQ(tokens[3].kind, TokenKind::rparen);
}

TEST(LexicalTokens, StringValueDecodesEscapes)
{
    EXPECT_EQ(korvax::lexical::StringValue("\"a\\tb\\\"c\\\\d\\qe\""), "a\tb\"c\\dqe");
    EXPECT_EQ(korvax::lexical::StringValue("\"line\\\nnext\""), "linenext");
    EXPECT_EQ(korvax::lexical::StringValue("\"unclosed"), "unclosed");
}

TEST(LexicalLines, ALineCursorAgreesWithTheLineIndex)
{
    // Each line ends before its break, whichever of the three it is; a "\r"
    // that ends the text is a break, not half of a "\r\n".
    const struct Case {
        std::string text;
        std::vector<std::size_t> ends;
    } cases[] = {
        {"ab\r\ncd\ne\rf\r\n\r\ng\n", {2, 6, 8, 10, 12, 15, 16}},
        {"ab\r", {2, 3}},
        {"\r", {0, 1}},
        {"a\n\r", {1, 2, 3}},
        {"a\rb\r\n\r", {1, 3, 5, 6}},
        {"", {0}},
    };
    for (const Case &c : cases) {
        const korvax::lexical::LineIndex index(c.text);
        korvax::lexical::LineCursor cursor(c.text);
        for (std::size_t offset = 0; offset <= c.text.size(); ++offset)
            EXPECT_EQ(cursor.Advance(offset), index.PositionOf(offset)) << c.text << " at " << offset;
        ASSERT_EQ(index.LineCount(), static_cast<int>(c.ends.size())) << c.text;
        for (int line = 0; line < index.LineCount(); ++line)
            EXPECT_EQ(index.LineEnd(line), c.ends[line]) << c.text << " line " << line;
    }
}

// The index keeps only some places (every 16th line, a place every 4 KB):
// on a text of short lines, a line far longer than 4 KB and every kind of
// break, every offset and every line agree with a plain reading.
TEST(LexicalLines, TheLineIndexFindsEveryPlaceFromTheFewItKeeps)
{
    std::string text;
    for (int n = 0; n < 40; ++n)
        text += "(line " + std::to_string(n) + (n % 3 == 0 ? ")\r\n" : n % 3 == 1 ? ")\n" : ")\r");
    text += std::string(10000, 'x') + "\r\n" + std::string(5000, 'y') + "\r";
    for (int n = 0; n < 20; ++n)
        text += std::string(static_cast<std::size_t>(n * 300), 'z') + "\n";
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        if (text[i] == '\n' || text[i] == '\r')
            starts.push_back(i + 1);
    }
    const korvax::lexical::LineIndex index(text);
    ASSERT_EQ(index.LineCount(), static_cast<int>(starts.size()));
    for (int line = 0; line < index.LineCount(); ++line)
        ASSERT_EQ(index.LineStart(line), starts[static_cast<std::size_t>(line)]) << line;
    korvax::lexical::LineCursor cursor(text);
    for (std::size_t offset = 0; offset <= text.size(); ++offset)
        ASSERT_EQ(index.PositionOf(offset), cursor.Advance(offset)) << offset;
    for (int line = 0; line < index.LineCount(); ++line) {
        const std::size_t end = index.LineEnd(line);
        EXPECT_EQ(index.Offset({line, 1 << 20}), end) << line;
        EXPECT_EQ(index.PositionOf(end), (korvax::lexical::Position{line, static_cast<int>(end - starts[line])}));
    }
}

TEST(LexicalStructure, PiecesBlocksAndDefconsts)
{
    using korvax::lexical::Piece;
    // Top-level '#' at 0, 34 and 54; top-level '(' at 19, 44, 62 and 75.
    const std::string text = "#load-if-defined X (defconst A 5) #else ; c\n"
                             "(defrule) #end-if (defconst B) ( (defconst C 1";
    const korvax::lexical::Structure index = korvax::lexical::StructureOf(text);
    std::string pieces;
    for (const Piece &p : index.pieces)
        pieces += std::to_string(p.begin) + (p.close == Piece::kDirective ? "#"
                                             : p.close == Piece::kUnclosed
                                                 ? "..."
                                                 : "-" + std::to_string(p.close)) + " ";
    EXPECT_EQ(pieces, "0# 19-32 34# 44-52 54# 62-73 75... ");
    ASSERT_EQ(index.blocks.size(), 1u);
    const korvax::lexical::Block &block = index.blocks[0];
    EXPECT_EQ(block.define.Text(text), "X");
    EXPECT_EQ(block.elseHash, 34u);
    EXPECT_EQ(block.endHash, 54u);
    EXPECT_EQ(block.end, 61u);
    // C is defined inside an unclosed form, so not at the top; B has no value.
    std::string defconsts;
    for (const korvax::lexical::Defconst &d : index.defconsts)
        defconsts += std::string(d.name.Text(text)) + "=" + std::string(d.value.Text(text)) + " ";
    EXPECT_EQ(defconsts, "A=5 B= ");
}


// A directive is '#' and the next token that is no comment, wherever the
// line breaks fall; #else and #end-if go with the innermost open block, and
// one with no block open goes with none.
TEST(LexicalStructure, DirectivesAsTheAnalyzerReadsThem)
{
    const std::string text = "#end-if # ; c\r\n load-if-not-defined ; d\n X\n#\nload-if-defined\r\nY #else "
                             "#end-if # else #\n\nend-if #load-if-defined\n(defrule)";
    const korvax::lexical::Structure s = korvax::lexical::StructureOf(text);
    ASSERT_EQ(s.blocks.size(), 3u);
    const korvax::lexical::Block &outer = s.blocks[0];
    EXPECT_EQ(outer.hash, 8u);
    EXPECT_FALSE(outer.IfDefined());
    EXPECT_EQ(outer.define.Text(text), "X");
    EXPECT_EQ(outer.HeaderEnd(), text.find("X") + 1);
    EXPECT_EQ(outer.elseHash, text.find("# else"));
    EXPECT_EQ(outer.elseEnd, text.find("# else") + 6);
    EXPECT_EQ(outer.endHash, text.find("#\n\nend-if"));
    const korvax::lexical::Block &inner = s.blocks[1];
    EXPECT_TRUE(inner.IfDefined());
    EXPECT_EQ(inner.define.Text(text), "Y");
    EXPECT_EQ(inner.elseHash, text.find("#else"));
    EXPECT_EQ(inner.endHash, text.find("#end-if", 1));
    // A load-if directive that a form follows has no define and no end.
    EXPECT_EQ(s.blocks[2].define.length, 0u);
    EXPECT_EQ(s.blocks[2].HeaderEnd(), text.rfind("load-if-defined") + 15);
    EXPECT_EQ(s.blocks[2].endHash, korvax::lexical::Block::kNone);
}

// What is open after a text: directives as the structure reads them (and
// nothing for a directive word without its '#', a '#' inside a form, a
// close with nothing open), strings that a backslash continues over a line
// feed hiding what follows.
TEST(LexicalStructure, TheNestingAfterATextCountsFormsAndBlocks)
{
    const struct {
        const char *text;
        std::uint32_t forms;
        std::uint32_t blocks;
        bool afterHash;
        bool inString;
    } cases[] = {
        {"(defrule (a) => (b))", 0, 0, false, false},
        {"#load-if-defined A\n(x)\n#else\n(y", 1, 1, false, false},
        {"# load-if-not-defined ; c\r\n A (", 1, 1, false, false},
        {"#\nload-if-defined X #end-if #end-if", 0, 0, false, false},
        {"load-if-defined X (else", 1, 0, false, false},
        {"(a # load-if-defined X", 1, 0, false, false},
        {"#else #end-if ))) (", 1, 0, false, false},
        {"; (\n\"(\" ( \"\\\"(\"", 1, 0, false, false},
        {"\"( \\\n(\" (", 1, 0, false, false},
        {"\"open ( \\\r\n(", 0, 0, false, true},
        {"\"ends at its line (\n(", 1, 0, false, false},
        {"#load-if-defined A\n#", 0, 1, true, false},
    };
    for (const auto &c : cases) {
        const korvax::lexical::Nesting at = korvax::lexical::NestingAfter(c.text);
        EXPECT_EQ(at.forms, c.forms) << c.text;
        EXPECT_EQ(at.blocks, c.blocks) << c.text;
        EXPECT_EQ(at.afterHash, c.afterHash) << c.text;
        EXPECT_EQ(at.inString, c.inString) << c.text;
    }
}

// A text read in pieces cut at its line feeds, each from the nesting the
// pieces before it leave, does to the nesting what the whole text does, at
// the same places, and ends at the same nesting.
TEST(LexicalStructure, ReadInPiecesAtLineFeedsTheNestingIsTheWholeTexts)
{
    using korvax::lexical::NestingStep;
    auto steps = [](std::string_view text, korvax::lexical::Nesting &at, std::size_t base) {
        std::vector<std::pair<std::size_t, NestingStep>> out;
        korvax::lexical::NestingReader reader(text, at);
        korvax::lexical::Token token;
        NestingStep step;
        while (reader.Next(token, step))
            if (step != NestingStep::none)
                out.emplace_back(base + token.offset, step);
        at = reader.At();
        return out;
    };
    std::mt19937 random(20270103);
    const std::string alphabet = "()#;\"\\ \n\r\rx";
    const std::string words[] = {"load-if-defined", "load-if-not-defined", "else", "end-if", "X"};
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        for (int i = int(random() % 40); i > 0; --i)
            text += random() % 4 == 0 ? words[random() % std::size(words)]
                                      : std::string(1, alphabet[random() % alphabet.size()]);
        korvax::lexical::Nesting whole;
        const auto expected = steps(text, whole, 0);
        korvax::lexical::Nesting at;
        std::vector<std::pair<std::size_t, NestingStep>> pieces;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
            const auto piece = steps(std::string_view(text).substr(start, end - start), at, start);
            pieces.insert(pieces.end(), piece.begin(), piece.end());
            start = end;
        }
        ASSERT_EQ(pieces, expected) << text;
        ASSERT_EQ(at.forms, whole.forms) << text;
        ASSERT_EQ(at.blocks, whole.blocks) << text;
        ASSERT_EQ(at.afterHash, whole.afterHash) << text;
        ASSERT_EQ(at.inString, whole.inString) << text;
    }
}

// The analyzer's lines end at "\n" only: a CR, alone or before a LF, is a
// character of its line.
TEST(LexicalLines, TheAnalyzersLinesEndAtLineFeedsOnly)
{
    const std::string text = "ab\r\ncd\re\n\nf";
    const korvax::lexical::AnalyzerLines lines(text);
    EXPECT_EQ(lines.LineCount(), 4);
    const struct {
        int line;
        int column;
        std::size_t offset;
    } cases[] = {{1, 1, 0}, {1, 3, 2}, {2, 1, 4}, {2, 4, 7}, {3, 1, 9}, {4, 1, 10},
                 {4, 9, 11}, {5, 1, 11}, {0, 0, 0}, {2, 99, 11}};
    for (const auto &c : cases)
        EXPECT_EQ(lines.Offset(c.line, c.column), c.offset) << c.line << ":" << c.column;
}

} // namespace
