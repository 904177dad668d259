// SPDX-License-Identifier: MIT
// Colouring in a real view: each token class takes its format element's
// style (long runs on long lines alternating with look-alike twins), lines
// fold by their parentheses and blocks, and colouring never counts as an
// edit.

#include "testsupport.h"

#include "korvax/symbols/symbols.h"
#include "scrivet/editor/scriptlexer.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"

#include <QTest>

namespace {

using Sci = QsciScintillaBase;
using LexerTest = EditorTest;

// A view over a document holding the text, coloured to its end.
struct Shown
{
    // Puts the text in through Scintilla itself and not through a file, then clears the undo
    // history and the modified mark, so that a test starts as if the text had just been loaded.
    // Colouring comes last, when the text is there.
    explicit Shown(const QByteArray &text)
        : view(&document)
    {
        view.OnInitialUpdate();
        view.SendScintilla(Sci::SCI_ADDTEXT, text.size(), text.constData());
        view.SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
        document.markUnmodified();
        colour();
    }
    // Styles the whole text at once. Scintilla otherwise styles only as far as it needs to for
    // display, so a test that changes text or formats calls this before it reads styles or fold
    // levels.
    void colour() { view.SendScintilla(Sci::SCI_COLOURISE, 0L, -1L); }
    // Positions are byte offsets, so a character of two bytes in UTF-8 has two of them.
    int styleAt(long position) const { return int(view.SendScintilla(Sci::SCI_GETSTYLEAT, position)); }
    // The raw value, with the level number and the flags packed together; callers mask out what
    // they compare.
    int foldLevel(int line) const { return int(view.SendScintilla(Sci::SCI_GETFOLDLEVEL, line)); }

    // Declared before the view, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    CScrivetDoc document;
    CScrivetView view;
};

struct Expect
{
    const char *piece; // found in the text, after the previous piece
    int element;       // every byte of it
};

// Pieces are listed from left to right; bytes between them are not checked.
struct Case
{
    const char *text;
    std::vector<Expect> pieces;
};

// Parentheses and known names take the symbol style. An open string takes in its line feed and
// ends there, and a backslash before the break does not carry it on. Bytes above 0x7F are invalid
// characters outside a string but part of it inside, whether they form UTF-8 or stand alone.
TEST_F(LexerTest, EachTokenTakesTheStyleOfItsFormatElement)
{
    const Case cases[] = {
        {"(defrule (true) => (chat-to-all \"hi there\"))",
         {{"(", feSymbol}, {"defrule", feKeyword}, {"(", feSymbol}, {"true", feSymbol}, {")", feSymbol},
          {"=>", feSymbol}, {"(", feSymbol}, {"chat-to-all", feSymbol}, {"\"hi there\"", feString},
          {"))", feSymbol}}},
        {"(my-goal 12 -5 x1)", {{"my-goal", feNonSystemSymbol}, {"12", feInteger},
                                {"-5", feInteger}, {"x1", feNonSystemSymbol}}},
        {"#load-if-not-defined DEATH-MATCH", {{"#", feSymbol}, {"load-if-not-defined", feDirective},
                                              {"DEATH-MATCH", feSymbol}}},
        {"; (defrule (true) x\n(x", {{"; (defrule (true) x", feComment}, {"(", feSymbol}}},
        {"+ = <= a-1 -", {{"+", feInvalidCharacter}, {"=", feInvalidCharacter}, {"<=", feKeyword},
                          {"a-1", feNonSystemSymbol}, {"-", feNonSystemSymbol}}},
        {"\"open (x\n(y)", {{"\"open (x\n", feString}, {"(", feSymbol}, {"y", feNonSystemSymbol}}},
        {"\"a \\\" b\" c", {{"\"a \\\" b\"", feString}, {"c", feNonSystemSymbol}}},
        {"\"ab\\\n(defrule", {{"\"ab\\", feString}, {"(", feSymbol}, {"defrule", feKeyword}}},
        // A lone carriage return ends a line on screen, not a string.
        {"\"ab\r(defrule\" x", {{"\"ab\r(defrule\"", feString}, {"x", feNonSystemSymbol}}},
        {"caf\xc3\xa9 \"\xc3\xa9\"", {{"caf", feNonSystemSymbol}, {"\xc3\xa9", feInvalidCharacter},
                                     {"\"\xc3\xa9\"", feString}}},
        {"x\xe9 \"\xe9\"", {{"x", feNonSystemSymbol}, {"\xe9", feInvalidCharacter}, {"\"\xe9\"", feString}}},
    };
    for (const Case &c : cases) {
        Shown shown(c.text);
        const QByteArray text(c.text);
        qsizetype from = 0;
        for (const Expect &piece : c.pieces) {
            // Found by bytes, so the result can be used as a Scintilla position: in the text that
            // begins with "caf", the two bytes of the accented letter are at 3 and 4, and both are
            // checked.
            const qsizetype at = text.indexOf(piece.piece, from);
            ASSERT_GE(at, 0) << c.text << " / " << piece.piece;
            for (qsizetype i = at; i < at + qsizetype(qstrlen(piece.piece)); ++i)
                EXPECT_EQ(shown.styleAt(long(i)), piece.element) << c.text << " / " << piece.piece << " at " << i;
            from = at + qsizetype(qstrlen(piece.piece));
        }
    }
}

TEST_F(LexerTest, ConstantsStandOutEvenWhenKnown)
{
    const unsigned int id = AI_AddConstant("my-constant", 3);
    ASSERT_NE(id, 0u);
    Shown shown("(up-set my-constant true)");
    // Byte 8 is the first letter of my-constant, byte 21 the "r" of true.
    EXPECT_EQ(shown.styleAt(8), feNonSystemSymbol);
    EXPECT_EQ(shown.styleAt(21), feSymbol);
}

TEST_F(LexerTest, StylesCarryTheFormatsAndStrikeOutIsDrawnByAnIndicator)
{
    Shown shown("(defrule \"s\")");
    TokenFormats formats = DefaultTokenFormats();
    formats[feKeyword].colour = TokenFormat::rgb(255, 0, 255);
    formats[feString].effects = TokenFormat::StrikeOut | TokenFormat::Italic;
    shown.document.setTokenFormats(formats);
    shown.colour();
    // Scintilla keeps colours with blue in the high byte and red in the low one; this colour has
    // both at 255, so it reads the same in either order.
    EXPECT_EQ(shown.view.SendScintilla(Sci::SCI_STYLEGETFORE, long(feKeyword)), 0xFF00FFL);
    EXPECT_NE(shown.view.SendScintilla(Sci::SCI_STYLEGETWEIGHT, long(feKeyword)),
              shown.view.SendScintilla(Sci::SCI_STYLEGETWEIGHT, long(feSymbol)));
    EXPECT_EQ(shown.view.SendScintilla(Sci::SCI_STYLEGETITALIC, long(feString)), 1L);
    // Strike-out has an indicator number for each element, the base plus the element. Byte 10 is
    // the "s" inside the string and must carry it; byte 2 lies in defrule and must not.
    const long strike = CScriptLexer::StrikeIndicatorBase + feString;
    EXPECT_EQ(shown.view.SendScintilla(Sci::SCI_INDICATORVALUEAT, strike, 10L), 1L);
    EXPECT_EQ(shown.view.SendScintilla(Sci::SCI_INDICATORVALUEAT, strike, 2L), 0L);

    // Indicators stay on the text until they are cleared, so colouring again has to remove those
    // of an effect that was switched off.
    formats[feString].effects = 0;
    shown.document.setTokenFormats(formats);
    shown.colour();
    EXPECT_EQ(shown.view.SendScintilla(Sci::SCI_INDICATORVALUEAT, strike, 10L), 0L);
    EXPECT_FALSE(shown.document.isModified());
}

TEST_F(LexerTest, TypingRecoloursTheLineAndStaysUndoable)
{
    Shown shown("(true)\n\n(true)");
    EXPECT_FALSE(shown.document.isModified());
    EXPECT_FALSE(shown.view.isUndoAvailable());

    shown.view.setCursorPosition(1, 0);
    QTest::keyClicks(&shown.view, "defrule");
    shown.colour();
    EXPECT_EQ(shown.styleAt(7), feKeyword);
    QTest::keyClicks(&shown.view, "s");
    shown.colour();
    EXPECT_EQ(shown.styleAt(7), feNonSystemSymbol);

    EXPECT_TRUE(shown.document.isModified());
    ASSERT_TRUE(shown.view.isUndoAvailable());
    // Both bursts of typing must go in one undo, although the text was coloured between them.
    shown.view.undo();
    EXPECT_EQ(shown.view.text(), QStringLiteral("(true)\n\n(true)"));
    EXPECT_FALSE(shown.document.isModified());
    shown.view.redo();
    // The text of a line comes with its line break, unlike the expected word alone.
    EXPECT_EQ(shown.view.text(1), QStringLiteral("defrules\n"));
}

TEST_F(LexerTest, RecolouringAndOptionsLeaveUndoAndModifiedAlone)
{
    CScrivetDoc document;
    CScrivetView view(&document);
    QString error;
    ASSERT_TRUE(document.readFile(writeScript("s.per", "(defrule (true) => (x))\n"), &error));
    view.OnInitialUpdate();
    EXPECT_FALSE(document.isModified());
    TokenFormats formats = DefaultTokenFormats();
    // A height changes the size of the text and so its layout, which must count as an edit no more
    // than a colour does.
    formats[feKeyword].height = 400;
    document.setTokenFormats(formats);
    view.ColourRange(0, -1, true);
    view.ApplyEditorOptions(EditorOptions());
    // Colours once more through Scintilla's own message, so that both ways of asking for it are
    // covered.
    view.SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(view.isUndoAvailable());

    QTest::keyClicks(&view, "a");
    view.ColourRange(0, -1, true);
    EXPECT_TRUE(view.isUndoAvailable());
    view.undo();
    EXPECT_FALSE(document.isModified());
}

TEST_F(LexerTest, RulesAndConditionalBlocksFold)
{
    Shown shown("(defrule\n"          // 0: header, level 0
                "  (true)\n"          // 1
                "=>\n"                // 2
                "  (x))\n"            // 3: still inside
                "#load-if-defined A\n" // 4: header, level 0
                "(defrule (y) => (z))\n" // 5: a whole rule: level 1, no header
                "#else\n"             // 6: header, level 0
                "(w)\n"               // 7
                "#end-if\n"           // 8
                "(v)");               // 9
    const int base = Sci::SC_FOLDLEVELBASE;
    const int header = Sci::SC_FOLDLEVELHEADERFLAG;
    const int expected[] = {base | header, base + 1, base + 1, base + 1, base | header,
                            base + 1,      base | header, base + 1, base + 1, base};
    // Only the level number and the header flag are compared; other flags Scintilla may keep in
    // the same value are masked off.
    for (int line = 0; line < 10; ++line)
        EXPECT_EQ(shown.foldLevel(line) & (Sci::SC_FOLDLEVELNUMBERMASK | header), expected[line])
            << "line " << line;

    shown.view.SendScintilla(Sci::SCI_FOLDLINE, 0L, long(Sci::SC_FOLDACTION_CONTRACT));
    EXPECT_EQ(shown.view.SendScintilla(Sci::SCI_GETLINEVISIBLE, 3L), 0L);
    EXPECT_EQ(shown.view.SendScintilla(Sci::SCI_GETLINEVISIBLE, 4L), 1L);

    // An edit that closes the rule early changes the levels after it.
    shown.view.SendScintilla(Sci::SCI_FOLDALL, long(Sci::SC_FOLDACTION_EXPAND));
    shown.view.setCursorPosition(0, 8);
    QTest::keyClicks(&shown.view, ")");
    shown.colour();
    EXPECT_EQ(shown.foldLevel(0) & header, 0);
    EXPECT_EQ(shown.foldLevel(1) & Sci::SC_FOLDLEVELNUMBERMASK, base);
}

// Blocks fold where the analyzer reads them, whatever the colours say: a
// directive's word on the line after its '#' counts on its own line, and a
// string that a backslash continues over a line end hides the directive
// and the parenthesis after it.
TEST_F(LexerTest, BlocksFoldAsTheAnalyzerReadsThem)
{
    const QByteArray text = "# load-if-defined A\n" // 0: header, level 0
                            "(chat-to-all \"\\\n"   // 1: header, level 1
                            "#end-if (\")\n"        // 2: inside the string, then the form closes
                            "#\n"                   // 3
                            "else\n"                // 4: header, level 0
                            "(w)\n"                 // 5
                            "#end-if";              // 6
    Shown shown(text);
    const int base = Sci::SC_FOLDLEVELBASE;
    const int header = Sci::SC_FOLDLEVELHEADERFLAG;
    const int expected[] = {base | header, (base + 1) | header, base + 2, base + 1, base | header,
                            base + 1,      base + 1};
    for (int line = 0; line < 7; ++line)
        EXPECT_EQ(shown.foldLevel(line) & (Sci::SC_FOLDLEVELNUMBERMASK | header), expected[line])
            << "line " << line;
    // The colouring still ends the string at the line end.
    EXPECT_EQ(shown.styleAt(long(text.indexOf("#end-if") + 1)), feDirective);
}

// On a long line the long runs alternate between an element's style and its
// twin, which looks the same; every byte still stands for its element, the
// parentheses keep their own style and match, and strike-out covers twins.
TEST_F(LexerTest, LongRunsOnALongLineAlternateWithTwinsThatLookTheSame)
{
    const QByteArray symbol(3000, 'a');
    const QByteArray comment = "; " + QByteArray(100, 'c');
    // The first line is 3915 bytes long: the symbol starts at 10, the string's opening quote is at
    // 3012, and the closing parenthesis of the rule is the last byte, at 3914. The comment has the
    // short second line to itself.
    const QByteArray text = "(defrule (" + symbol + ") \"" + QByteArray(200, 's') + "\"" + QByteArray("(true) ").repeated(100)
        + ")\n" + comment;
    Shown shown(text);
    // Changed after the first colouring, so the twins must follow new formats too, not only the
    // ones they were set up with.
    TokenFormats formats = DefaultTokenFormats();
    formats[feNonSystemSymbol].effects = TokenFormat::StrikeOut | TokenFormat::Bold;
    formats[feNonSystemSymbol].colour = TokenFormat::rgb(0, 128, 64);
    shown.document.setTokenFormats(formats);
    shown.colour();

    const qsizetype symbolAt = text.indexOf(symbol);
    const qsizetype stringAt = text.indexOf('"');
    const qsizetype commentAt = text.indexOf(';');
    const long strike = CScriptLexer::StrikeIndicatorBase + feNonSystemSymbol;
    int twins = 0;
    // Works out the expected element from the position alone, independently of the lexer, and
    // compares it byte by byte up to the comment.
    for (qsizetype i = 0; i < commentAt; ++i) {
        const int style = shown.styleAt(long(i));
        const char c = text[i];
        // What none of the ranges below claims is symbol text: spaces, parentheses, each true and
        // the line feed.
        int element = feSymbol;
        if (i >= symbolAt && i < symbolAt + symbol.size())
            element = feNonSystemSymbol;
        else if (i >= stringAt && i <= text.indexOf('"', stringAt + 1))
            element = feString;
        else if (i >= 1 && i < 8)
            element = feKeyword;
        // Maps an element's own style and its twin's to the same element, so code that reads
        // styles back need not know which of the two was used.
        ASSERT_EQ(CScriptLexer::ElementOfStyle(style), element) << "at " << i;
        if (c == '(' || c == ')') {
            // Scintilla matches two parentheses only when their styles are equal, so a twin on one
            // of them would break the jump tested at the end.
            ASSERT_EQ(style, feSymbol) << "at " << i;
        }
        if (style != element) {
            ++twins;
            // A twin that differed in any of these would show on screen as stripes within one
            // token.
            for (int attribute : {Sci::SCI_STYLEGETFORE, Sci::SCI_STYLEGETBACK, Sci::SCI_STYLEGETWEIGHT,
                                  Sci::SCI_STYLEGETITALIC, Sci::SCI_STYLEGETSIZE})
                ASSERT_EQ(shown.view.SendScintilla(attribute, long(style)),
                          shown.view.SendScintilla(attribute, long(element)));
        }
        if (element == feNonSystemSymbol) {
            // The strike-out is set apart from the style, so it has to run on without gaps where
            // the style switches to the twin and back.
            ASSERT_EQ(shown.view.SendScintilla(Sci::SCI_INDICATORVALUEAT, strike, long(i)), 1L) << "at " << i;
        }
    }
    // More than 1000 bytes must have a twin's style; without this, a lexer that never alternated
    // would pass the loop above.
    EXPECT_GT(twins, int(symbol.size()) / 3);
    // A short line keeps the element's own style throughout.
    for (qsizetype i = commentAt; i < text.size(); ++i)
        ASSERT_EQ(shown.styleAt(long(i)), feComment) << "at " << i;

    shown.view.SendScintilla(Sci::SCI_GOTOPOS, 0L);
    shown.view.goToMatchingParenthesis();
    // From the parenthesis at 0 the caret jumps past its partner at 3914, to 3915, the line feed
    // just before the comment.
    EXPECT_EQ(shown.view.SendScintilla(Sci::SCI_GETCURRENTPOS), long(commentAt - 1));
}

// The empty line after a final line break has no character to be styled
// by, yet lies inside what the text leaves open.
TEST_F(LexerTest, TheEmptyLastLineLiesInsideAnOpenForm)
{
    Shown shown("(defrule\n");
    EXPECT_EQ(shown.foldLevel(1) & Sci::SC_FOLDLEVELNUMBERMASK, Sci::SC_FOLDLEVELBASE + 1);
}

// About bytes of script that mixes what the styles and fold depths hang
// on: nested forms and conditional blocks, parentheses in strings and
// comments, escapes, an integer before a directive, lone carriage returns,
// bytes outside ASCII, long lines and closes at depth 0.
QByteArray MixedScript(qsizetype bytes)
{
    const QByteArray pieces[] = {
        "(defrule\n  (true)\n=>\n  (chat-to-all \"a (\\\"quoted\\\" ( string\"))\n",
        "#load-if-defined MY-FLAG\n",
        "(defrule (goal g1 +5else) ; (a comment with ( parentheses\n",
        "=> (set-goal g1 -12))\n#else\n",
        "\"an open string ( \\\n(still-code)\n",
        "(my-name \r(lone-return (\r) \xe9( \xff)\n",
        "#end-if\n)) ; a close too many\n",
        "(defconst my-const 7) " + QByteArray("(x) ").repeated(300) + "\n",
        "#load-if-not-defined OTHER\n(defrule (y) => (z))\n#end-if\n",
    };
    QByteArray text;
    for (unsigned n = 0; text.size() < bytes; ++n)
        text += pieces[(n * 7 + n / 9) % std::size(pieces)];
    return text;
}

// A jump far into the text styles the lines it shows, carrying the fold
// depth over the text before them: those lines, and the rest once it is
// asked for, get what one pass over the whole text gives.
TEST_F(LexerTest, AFarJumpStylesWhatItShowsAsAWholePassDoes)
{
    const QByteArray text = MixedScript(3 * CScriptLexer::FarBytes);
    CScrivetDoc document;
    CScrivetView view(&document);
    view.OnInitialUpdate();
    view.SendScintilla(Sci::SCI_ADDTEXT, text.size(), text.constData());
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();

    // The styles and fold levels of the lines [first, last] against a whole
    // pass over the view's text as it is now.
    auto compare = [&view](long first, long last) {
        const QByteArray now = view.bytesBetween(0, view.SendScintilla(Sci::SCI_GETLENGTH));
        Shown whole(now);
        for (long line = first; line <= last; ++line) {
            ASSERT_EQ(view.SendScintilla(Sci::SCI_GETFOLDLEVEL, line), long(whole.foldLevel(int(line))))
                << "line " << line;
            const long end = view.SendScintilla(Sci::SCI_POSITIONFROMLINE, line + 1);
            for (long at = view.SendScintilla(Sci::SCI_POSITIONFROMLINE, line); at < end; ++at)
                ASSERT_EQ(view.SendScintilla(Sci::SCI_GETSTYLEAT, at), long(whole.styleAt(at))) << "at " << at;
        }
    };
    auto compareShown = [&](const char *jump) {
        SCOPED_TRACE(jump);
        const long top = view.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
        const long start = view.SendScintilla(Sci::SCI_POSITIONFROMLINE, top);
        // Only the lines shown were styled.
        ASSERT_LT(view.SendScintilla(Sci::SCI_GETENDSTYLED) + CScriptLexer::FarBytes, start);
        compare(top, top + view.SendScintilla(Sci::SCI_LINESONSCREEN));
    };
    const int lines = view.lines();
    view.showLine(lines * 3 / 4, CScrivetView::LinesAboveJump);
    QCoreApplication::processEvents();
    compareShown("three quarters down");
    view.showLine(lines / 2, CScrivetView::LinesAboveJump);
    QCoreApplication::processEvents();
    compareShown("back up to the middle");
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    compareShown("Ctrl+End");

    // Edits before the shown lines and among them change the depths there.
    view.SendScintilla(Sci::SCI_INSERTTEXT, view.SendScintilla(Sci::SCI_POSITIONFROMLINE, long(lines / 4)),
                       "#load-if-defined X (");
    view.viewport()->repaint();
    QCoreApplication::processEvents();
    compareShown("an edit before them");
    const long top = view.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    view.setCursorPosition(int(top) + 1, 0);
    QTest::keyClicks(&view, "#load-if-defined X (");
    QCoreApplication::processEvents();
    compareShown("an edit among them");

    view.foldEveryLine(Sci::SC_FOLDACTION_EXPAND);
    compare(0, view.lines() - 1);
}

} // namespace

