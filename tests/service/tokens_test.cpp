// The service's own tokenizer follows the analyzer's scanner rules; the
// outline built on it finds forms, items and positions.

#include "korvax/service/service_p.h"

#include <gtest/gtest.h>

namespace {

using korvax::service::Tok;

// Renders the tokens of a text as "kind:text" joined by single spaces, so that a whole token
// stream can be compared with one string: "+x" becomes "bad:+ sym:x".
std::string Kinds(const std::string &text)
{
    // Indexed by the integer value of Tok, so the names must stand in the order of that
    // enumeration; a new kind in the middle shifts every name after it.
    static const char *names[] = {"(", ")", "#", "=>", "kw", "logic", "rel", "dir",
                                  "int", "sym", "str", "comment", "bad"};
    std::string out;
    for (const auto &t : korvax::service::Tokenize(text))
        out += std::string(out.empty() ? "" : " ") + names[static_cast<int>(t.kind)] + ":" +
               std::string(t.Text(text));
    return out;
}

TEST(ServiceTokens, FollowTheScannerRules)
{
    // The rows pin down where one token ends and the next begins. A sign belongs to an integer
    // when digits alone follow, so "-5" is an integer, but "-5x" and "5-3" are symbols. Keywords
    // match whole words and their case, so "loader" and "LOAD" are symbols. An unclosed string
    // stops before the line break. A lone "\r" is a bad token, while the one in "\r\n" yields
    // nothing.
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

// A word of kMaxTokenLength + 3 letters comes out as two symbols that lie side by side, the first
// of full length and the second with the 3 letters left over. No letter is lost, and the closing
// parenthesis is still found.
TEST(ServiceTokens, AWordLongerThanATokenHoldsIsCut)
{
    using korvax::service::Token;
    const std::string text = "(" + std::string(Token::kMaxTokenLength + 3, 'a') + ")";
    const auto tokens = korvax::service::Tokenize(text);
    // Stops the test here if the count is off, since the lines below index up to tokens[3].
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[1].kind, Tok::symbol);
    EXPECT_EQ(tokens[1].length, Token::kMaxTokenLength);
    EXPECT_EQ(tokens[2].offset, 1 + Token::kMaxTokenLength);
    EXPECT_EQ(tokens[2].length, 3u);
    EXPECT_EQ(tokens[3].kind, Tok::rparen);
}

TEST(ServiceTokens, StringValueDecodesEscapes)
{
    // "\t" becomes a tab, while an escaped quote or backslash stands for itself. An escape with no
    // meaning of its own loses just the backslash, so "\q" gives "q".
    EXPECT_EQ(korvax::service::StringValue("\"a\\tb\\\"c\\\\d\\qe\""), "a\tb\"c\\dqe");
    // A backslash before a line break joins the two lines and leaves neither character in the
    // value.
    EXPECT_EQ(korvax::service::StringValue("\"line\\\nnext\""), "linenext");
    EXPECT_EQ(korvax::service::StringValue("\"unclosed"), "unclosed");
}

// Forms are numbered in the order of their opening parentheses: 0 is (a ...), 1 is (b c), 2 is (e
// ... and 3 is (f. The stray ')' at 17 closes nothing and opens no form, and the last two forms
// stay open to the end of the text.
TEST(ServiceOutline, FormsTheirItemsAndTheFormAtAnOffset)
{
    // '(' at 0, 3, 19 and 22; ')' at 7, 15 and 17 (closing nothing).
    const std::string text = "(a (b c) ; x\n d) ) (e (f";
    const korvax::service::Outline o(std::make_shared<const std::string>(text));
    ASSERT_EQ(o.Forms().size(), 4u);
    // Joins the direct items of a form. A nested form counts as one item, shown by its opening
    // parenthesis, and comments are left out, which is why form 0 reads "a ( d" without "b", "c"
    // or "; x".
    auto items = [&](int form) {
        std::string out;
        for (int t : o.Items(o.Forms()[form]))
            out += std::string(out.empty() ? "" : " ") + std::string(o.TextOf(t));
        return out;
    };
    EXPECT_EQ(items(0), "a ( d");
    EXPECT_EQ(items(1), "b c");
    EXPECT_EQ(items(2), "e (");
    EXPECT_EQ(items(3), "f");
    EXPECT_EQ(o.Forms()[1].parent, 0);
    EXPECT_EQ(o.Forms()[3].parent, 2);
    // A form that is never closed has -1 in place of a closing token.
    EXPECT_EQ(o.Forms()[2].close, -1);
    EXPECT_EQ(o.TextOf(o.Head(1)), "b");
    // An offset is a place between characters, like a caret. At 3 it stands before the inner '('
    // and is still in form 0; at 4 it is inside form 1. At 7 it stands before the ')' and remains
    // in form 1, and at 8 it is back in form 0. Unclosed form 3 reaches as far as text.size().
    struct Case {
        std::size_t offset;
        int form;
    } cases[] = {
        {0, -1}, {1, 0}, {3, 0}, {4, 1}, {7, 1}, {8, 0}, {15, 0}, {16, -1},
        {19, -1}, {20, 2}, {22, 2}, {23, 3}, {text.size(), 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(o.FormAt(c.offset), c.form) << c.offset;
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(o.FormOpenedBy(o.Forms()[f].open), f);
    // FormOpenedBy takes a token index, not an offset. Token 1 is "a", which opens nothing.
    EXPECT_EQ(o.FormOpenedBy(1), -1);
}

// Checks two ways of turning an offset into a position against each other, then the line ends
// against numbers worked out by hand. A break at the end of the text starts one more, empty line,
// so "\r" has the ends 0 and 1, and the empty text still has one line.
TEST(ServiceOutline, ALineCursorAgreesWithTheLineIndex)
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
        const korvax::service::LineIndex index(c.text);
        korvax::service::LineCursor cursor(c.text);
        // The cursor is moved forward through ascending offsets, while the index looks each one up
        // afresh. The end of the text is included, as are the offsets between a "\r" and its "\n".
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
TEST(ServiceOutline, TheLineIndexFindsEveryPlaceFromTheFewItKeeps)
{
    std::string text;
    for (int n = 0; n < 40; ++n)
        text += "(line " + std::to_string(n) + (n % 3 == 0 ? ")\r\n" : n % 3 == 1 ? ")\n" : ")\r");
    // The "\r" after the y's meets the "\n" of the first line in the next loop, where n is 0 and
    // there are no z's. Together they make one "\r\n", so that pass adds no line of its own.
    text += std::string(10000, 'x') + "\r\n" + std::string(5000, 'y') + "\r";
    for (int n = 0; n < 20; ++n)
        text += std::string(static_cast<std::size_t>(n * 300), 'z') + "\n";
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Steps onto the "\n" of a pair, so that "\r\n" gives one line start, after both
        // characters, instead of two.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        if (text[i] == '\n' || text[i] == '\r')
            starts.push_back(i + 1);
    }
    const korvax::service::LineIndex index(text);
    ASSERT_EQ(index.LineCount(), static_cast<int>(starts.size()));
    for (int line = 0; line < index.LineCount(); ++line)
        ASSERT_EQ(index.LineStart(line), starts[static_cast<std::size_t>(line)]) << line;
    korvax::service::LineCursor cursor(text);
    for (std::size_t offset = 0; offset <= text.size(); ++offset)
        ASSERT_EQ(index.PositionOf(offset), cursor.Advance(offset)) << offset;
    for (int line = 0; line < index.LineCount(); ++line) {
        const std::size_t end = index.LineEnd(line);
        // A column far beyond the line, here 1048576 where the longest line has 10000 characters,
        // is cut back to the end of the line and does not run on into the next.
        EXPECT_EQ(index.Offset({line, 1 << 20}), end) << line;
        EXPECT_EQ(index.PositionOf(end), (korvax::service::Position{line, static_cast<int>(end - starts[line])}));
    }
}

// The index splits a text into its top-level forms and directives, from which it gathers
// conditional blocks and constant definitions. The definition of A is listed although it stands
// inside a block, because a block does not count as a nesting level.
TEST(ServiceTextIndex, PiecesBlocksAndDefconsts)
{
    using korvax::service::TextIndex;
    // Top-level '#' at 0, 34 and 54; top-level '(' at 19, 44, 62 and 75.
    const std::string text = "#load-if-defined X (defconst A 5) #else ; c\n"
                             "(defrule) #end-if (defconst B) ( (defconst C 1";
    const TextIndex index(std::make_shared<const std::string>(text));
    std::string pieces;
    // Writes a piece as "19-32" for a form from its '(' to its ')', "0#" for a directive and
    // "75..." for an unclosed form. The member close holds either an offset or one of two special
    // values, so those have to be tested before it is printed as a number.
    for (const TextIndex::Piece &p : index.Pieces())
        pieces += std::to_string(p.begin) + (p.close == TextIndex::Piece::kDirective ? "#"
                                             : p.close == TextIndex::Piece::kUnclosed
                                                 ? "..."
                                                 : "-" + std::to_string(p.close)) + " ";
    EXPECT_EQ(pieces, "0# 19-32 34# 44-52 54# 62-73 75... ");
    ASSERT_EQ(index.Blocks().size(), 1u);
    const korvax::service::Block &block = index.Blocks()[0];
    EXPECT_EQ(block.define.Text(text), "X");
    EXPECT_EQ(block.elseHash, 34u);
    EXPECT_EQ(block.endHash, 54u);
    // The end is the offset just past "#end-if": the '#' is at 54, and the seven characters reach
    // to 60.
    EXPECT_EQ(block.end, 61u);
    // C is defined inside an unclosed form, so not at the top; B has no value.
    std::string defconsts;
    for (const korvax::service::Defconst &d : index.Defconsts())
        defconsts += std::string(d.name.Text(text)) + "=" + std::string(d.value.Text(text)) + " ";
    EXPECT_EQ(defconsts, "A=5 B= ");
}

// An outline built from just the pieces near an offset must answer questions about that offset as
// the outline of the whole text does. The sample mixes comments, a closed form, a directive and
// two unclosed forms, and every offset is tried.
TEST(ServiceTextIndex, ThePiecesAroundAnOffsetAnswerAsTheWholeText)
{
    const std::string text = "; lead\n(defrule (a) => (b \"x\")) ; tail\n#else (c (d e)\n(f";
    auto shared = std::make_shared<const std::string>(text);
    const korvax::service::Outline whole(shared);
    auto index = std::make_shared<const korvax::service::TextIndex>(shared);
    for (std::size_t offset = 0; offset <= text.size(); ++offset) {
        const auto around = korvax::service::Outline::Around(index, offset);
        // The same token may have different indexes in the two outlines, so tokens are compared by
        // their offset in the whole text and their spelling.
        auto describe = [&](const korvax::service::Outline &o, int token) {
            return token < 0 ? std::string("none")
                             : std::to_string(o.Tokens()[token].offset) + std::string(o.TextOf(token));
        };
        // Describes the form around the offset by its opening parenthesis, its head and its role,
        // because form numbers may differ between the outlines as well.
        auto form = [&](const korvax::service::Outline &o) {
            const int f = o.FormAt(offset);
            return f < 0 ? std::string("top")
                         : describe(o, o.Forms()[f].open) + "/" + describe(o, o.Head(f)) + "/" +
                               std::to_string(static_cast<int>(o.Forms()[f].role));
        };
        EXPECT_EQ(describe(*around, around->TokenBefore(offset)), describe(whole, whole.TokenBefore(offset)))
            << offset;
        EXPECT_EQ(describe(*around, around->TokenAt(offset)), describe(whole, whole.TokenAt(offset))) << offset;
        EXPECT_EQ(form(*around), form(whole)) << offset;
    }
}

} // namespace
