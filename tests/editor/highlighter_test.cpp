// Colouring in a real document: each token class takes its format element,
// read back from the lines' layouts, and colouring never counts as an edit.

#include "testsupport.h"

#include "korvax/symbols/symbols.h"
#include "scrivet/editor/charformat.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

using HighlighterTest = EditorTest;

// The format element at a position: the one whose format the highlighter
// gave it, or -1 when it kept the view's own (Symbol) format.
int ElementAt(const QTextDocument *document, int position)
{
    // An empty format means that colouring set nothing at this position, which is what symbols are
    // expected to have. A format that is set but fits no element gives -2, which no expectation
    // uses, so it fails instead of passing for a symbol.
    const QTextCharFormat format = FormatAt(document, position);
    if (!format.isValid() || format.properties().isEmpty())
        return -1;
    // The comparison is with the default formats, so the answer holds only for documents that
    // still use them. The first match wins: of two elements that look alike, the lower number
    // would be given.
    const TokenFormats formats = DefaultTokenFormats();
    for (int i = 0; i < FormatElementCount; ++i) {
        const QTextCharFormat expected = CharFormatOf(formats[i]);
        if (format.foreground() == expected.foreground()
            && format.fontWeight() == expected.fontWeight()
            && format.fontItalic() == expected.fontItalic()
            && format.fontUnderline() == expected.fontUnderline())
            return i;
    }
    return -2;
}

// One stretch of the text and the element it should have.
struct Expect
{
    const char *piece; // found in the text, after the previous piece
    int element;       // every character of it
};

// The pieces go from left to right and may leave gaps; what lies between them, such as spaces, is
// not checked.
struct Case
{
    const char *text;
    std::vector<Expect> pieces;
};

// Names the scanner knows, like true and chat-to-all, keep the view's format, while unknown ones
// like my-goal stand out. A minus before a digit belongs to the number ("-5"), inside a name to
// the name ("a-1"). An open string ends with its line, even after a backslash, so the next line
// starts afresh.
TEST_F(HighlighterTest, EachTokenTakesTheFormatOfItsClass)
{
    const Case cases[] = {
        {"(defrule (true) => (chat-to-all \"hi there\"))",
         {{"(", -1}, {"defrule", feKeyword}, {"(", -1}, {"true", -1}, {")", -1}, {"=>", -1},
          {"(", -1}, {"chat-to-all", -1}, {"\"hi there\"", feString}, {"))", -1}}},
        {"(my-goal 12 -5 x1)", {{"my-goal", feNonSystemSymbol}, {"12", feInteger},
                                {"-5", feInteger}, {"x1", feNonSystemSymbol}}},
        {"#load-if-not-defined DEATH-MATCH", {{"#", -1}, {"load-if-not-defined", feDirective},
                                              {"DEATH-MATCH", -1}}},
        {"; (defrule (true) x", {{"; (defrule (true) x", feComment}}},
        {"+ = <= a-1 -", {{"+", feInvalidCharacter}, {"=", feInvalidCharacter}, {"<=", feKeyword},
                          {"a-1", feNonSystemSymbol}, {"-", feNonSystemSymbol}}},
        {"\"open (x\n(y)", {{"\"open (x", feString}, {"(", -1}, {"y", feNonSystemSymbol}}},
        {"\"a \\\" b\" c", {{"\"a \\\" b\"", feString}, {"c", feNonSystemSymbol}}},
        {"\"ab\\\n(defrule", {{"\"ab\\", feString}, {"(", -1}, {"defrule", feKeyword}}},
    };
    for (const Case &c : cases) {
        CScrivetDoc document;
        CScrivetView view(&document);
        document.textDocument()->setPlainText(QString::fromUtf8(c.text));
        view.OnInitialUpdate();
        // The plain text has one character for each document position, line ends included, so an
        // index into it can be passed to ElementAt.
        const QString text = document.textDocument()->toPlainText();
        int from = 0;
        for (const Expect &piece : c.pieces) {
            // Searching from the end of the last piece lets short pieces repeat: in the first case
            // "(" is found at 0, "defrule" at 1, and the next "(" at 9.
            const int at = int(text.indexOf(QString::fromUtf8(piece.piece), from));
            ASSERT_GE(at, 0) << c.text << " / " << piece.piece;
            // qstrlen counts bytes, which equals characters here because the pieces are plain
            // ASCII.
            for (int i = at; i < at + int(qstrlen(piece.piece)); ++i)
                EXPECT_EQ(ElementAt(document.textDocument(), i), piece.element)
                    << c.text << " / " << piece.piece << " at " << i;
            from = at + int(qstrlen(piece.piece));
        }
    }
}

TEST_F(HighlighterTest, ConstantsStandOutEvenWhenKnown)
{
    // Registered before the text is coloured, so the name is known by then and still has to take
    // the colour of an unknown one.
    const unsigned int id = AI_AddConstant("my-constant", 3);
    ASSERT_NE(id, 0u);
    CScrivetDoc document;
    CScrivetView view(&document);
    document.textDocument()->setPlainText(QStringLiteral("(up-set my-constant true)"));
    view.OnInitialUpdate();
    // Position 8 is the first letter of my-constant; 21 is the "r" of true, a known name that
    // keeps the view's format.
    EXPECT_EQ(ElementAt(document.textDocument(), 8), feNonSystemSymbol);
    EXPECT_EQ(ElementAt(document.textDocument(), 21), -1);
}

TEST_F(HighlighterTest, TypingRecoloursTheLineAndStaysUndoable)
{
    CScrivetDoc document;
    CScrivetView view(&document);
    document.textDocument()->setPlainText(QStringLiteral("(true)\n\n(true)"));
    // Sets the starting point, so that a modified flag found after the first update can only come
    // from that update.
    document.setModified(false);
    view.OnInitialUpdate();
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(document.textDocument()->isUndoAvailable());

    QTextCursor cursor(document.textDocument()->findBlockByNumber(1));
    view.setTextCursor(cursor);
    QTest::keyClicks(&view, "defrule");
    // The start of the edited line, position 7 after "(true)" and its break. It is the first
    // letter of the typed word, so the "s" added at the far end must recolour the word from its
    // start.
    const int line = document.textDocument()->findBlockByNumber(1).position();
    EXPECT_EQ(ElementAt(document.textDocument(), line), feKeyword);
    QTest::keyClicks(&view, "s");
    EXPECT_EQ(ElementAt(document.textDocument(), line), feNonSystemSymbol);

    EXPECT_TRUE(document.isModified());
    ASSERT_TRUE(document.textDocument()->isUndoAvailable());
    // A single undo has to take back all eight typed letters; a colouring step recorded between
    // them would be undone in their place.
    view.undo();
    EXPECT_EQ(document.textDocument()->toPlainText(), QStringLiteral("(true)\n\n(true)"));
    EXPECT_FALSE(document.isModified());
    view.redo();
    EXPECT_EQ(document.textDocument()->findBlockByNumber(1).text(), QStringLiteral("defrules"));
}

TEST_F(HighlighterTest, RecolouringAndOptionsLeaveUndoAndModifiedAlone)
{
    CScrivetDoc document;
    CScrivetView view(&document);
    QString error;
    ASSERT_TRUE(document.readFile(writeScript("s.per", "(defrule (true) => (x))\n"), &error));
    view.OnInitialUpdate();
    EXPECT_FALSE(document.isModified());

    TokenFormats formats = DefaultTokenFormats();
    // A colour given here by hand, so the check at the end shows that the new formats reached the
    // text and were not just stored.
    formats[feKeyword].colour = TokenFormat::rgb(255, 0, 255);
    document.setTokenFormats(formats);
    view.ColourRange(0, -1, true);
    view.ApplyEditorOptions(EditorOptions());
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(document.textDocument()->isUndoAvailable());
    EXPECT_EQ(FormatAt(document.textDocument(), 1).foreground().color(), QColor(255, 0, 255));

    // Now with a real edit: recolouring after it must neither drop the undo step nor add one, so
    // one undo leads back to the unmodified file.
    QTest::keyClicks(&view, "a");
    view.ColourRange(0, -1, true);
    EXPECT_TRUE(document.textDocument()->isUndoAvailable());
    view.undo();
    EXPECT_FALSE(document.isModified());
}

} // namespace
