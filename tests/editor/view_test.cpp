// SPDX-License-Identifier: MIT
// Script views through their keys and mouse: the caret pane, keyword help's
// word, plain-text paste, the editor options, find and replace, printing,
// the navigation aids (line numbers, parentheses, indent, comments), and
// the reports of text changes with and without assistive technology.

#include "testsupport.h"

#include "scrivet/editor/scriptlexer.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"
#include "scrivet/editor/textnotifications.h"
#include "scrivet/res/resource.h"

#include <Qsci/qsciprinter.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <climits>
#include <memory>

namespace {

using Sci = QsciScintillaBase;

// Tests a script view on its own, with no main frame around it. SetUp makes one document and one
// view on it; a test loads text with setText(), places the caret with select(), sends keys or
// mouse events, and reads back the text, the caret pane's string or the signals. Changes made by a
// key can be checked at once, while those made by a direct call may be reported only when events
// are processed, so several tests call processEvents() before they look. The view holds a plain
// pointer to the document and must be destroyed first.
class ViewTest : public EditorTest
{
protected:
    void SetUp() override
    {
        // The base goes first: it registers the vocabulary and creates the application object
        // before any document or view exists.
        EditorTest::SetUp();
        m_document = std::make_unique<CScrivetDoc>();
        m_view = std::make_unique<CScrivetView>(m_document.get());
        m_view->OnInitialUpdate();
        m_view->resize(600, 300);
        m_view->show();
    }
    void TearDown() override
    {
        // The reverse of SetUp: view, document, application. The view must not outlive the
        // document it was given.
        m_view.reset();
        m_document.reset();
        EditorTest::TearDown();
    }

    // The text as if loaded: no undo step, not modified.
    void setText(const QString &text)
    {
        m_view->setText(text);
        // Without this, an undo in a test could go past the test's own edits and take the loaded
        // text away as well.
        m_view->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
        m_document->markUnmodified();
    }

    // Caret at (line, column), both 0-based; with anchor, a selection from
    // the anchor's place.
    void select(int line, int column, int anchorLine = -1, int anchorColumn = 0)
    {
        // A negative anchor line means a bare caret. Otherwise the anchor comes first and the
        // caret ends at (line, column): select(0, 12, 0, 1) selects columns 1 to 12 with the caret
        // at 12.
        if (anchorLine >= 0)
            m_view->setSelection(anchorLine, anchorColumn, line, column);
        else
            m_view->setCursorPosition(line, column);
    }

    void setOptions(const EditorOptions &options) { m_view->ApplyEditorOptions(options); }

    QString text() const { return m_view->text(); }

    std::unique_ptr<CScrivetDoc> m_document;
    std::unique_ptr<CScrivetView> m_view;
};

TEST_F(ViewTest, CaretPaneCountsATabAsTheFullTabSize)
{
    setText(QStringLiteral("\tx\na\tb\n\t\t\n\xe9\xe9"));
    struct Case
    {
        int tabSize, line, column;
        const char *shown;
    };
    // A tab adds the full tab size wherever it stands and does not run to the next stop. In "a\tb"
    // with size 4 the caret behind b is at 1 + 4 + 1 = 6, shown as column 7; counting to the next
    // stop would give 6.
    const Case cases[] = {
        {4, 0, 1, "Ln 1, Col 5"}, {4, 1, 3, "Ln 2, Col 7"}, {4, 2, 2, "Ln 3, Col 9"},
        {8, 0, 1, "Ln 1, Col 9"}, {4, 3, 2, "Ln 4, Col 3"}, // two characters of two bytes each
    };
    for (const Case &c : cases) {
        EditorOptions options;
        options.tabSize = c.tabSize;
        setOptions(options);
        // On the last line the index is doubled to 4, yet the pane must still count two characters
        // and show column 3.
        select(c.line, c.column * (c.line == 3 ? 2 : 1));
        EXPECT_EQ(m_view->caretText(), QString::fromUtf8(c.shown)) << c.shown;
    }
}

TEST_F(ViewTest, CaretPaneFollowsTheMovingEndOfASelection)
{
    QStringList lines;
    for (int i = 0; i < 15; ++i)
        lines.append(QStringLiteral("line"));
    setText(lines.join(QLatin1Char('\n')));

    QString shown;
    QObject::connect(m_view.get(), &CScrivetView::caretTextChanged, [&](const QString &text) { shown = text; });
    select(9, 0);
    QTest::keyClick(m_view.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(m_view.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(shown, QStringLiteral("Ln 12, Col 2"));
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(m_view.get(), Qt::Key_Up, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(shown, QStringLiteral("Ln 8, Col 2"));
    EXPECT_EQ(m_view->selectedText(), QStringLiteral("ine\nline\n"));
}

// A selection the editor makes (Find, a double-click on a name, keyword
// help) shows its first position: it did not grow from where the caret was.
TEST_F(ViewTest, CaretPaneShowsTheStartOfASelectionTheEditorMakes)
{
    setText(QStringLiteral("(defrule (food-amount > 5) => (resign))"));
    select(0, 0);
    // Lets the view settle on the caret's old place first, so that the selection made next is a
    // change of its own.
    QApplication::processEvents();
    ASSERT_TRUE(m_view->findNext({QStringLiteral("food-amount")}));
    EXPECT_EQ(m_view->caretText(), QStringLiteral("Ln 1, Col 11"));

    // Inside "resign", which starts at index 31. The pane must show its first letter, column 32,
    // and not the place the caret came from.
    select(0, 33);
    QApplication::processEvents();
    EXPECT_EQ(m_view->selectKeyword(), QStringLiteral("resign"));
    EXPECT_EQ(m_view->caretText(), QStringLiteral("Ln 1, Col 32"));

    select(0, 14);
    QApplication::processEvents();
    const long at = m_view->SendScintilla(Sci::SCI_POSITIONFROMLINE, 0L) + 14;
    // Scintilla turns the text position into pixels in the view. The 3 pixels added move the point
    // from the line's top edge into the letters.
    const QPoint point(int(m_view->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0L, at)),
                       int(m_view->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0L, at)) + 3);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, point);
    // The double-click has to take "food-amount" whole, so the hyphen counts as part of a word.
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
    ASSERT_EQ(m_view->selectedText(), QStringLiteral("food-amount"));
    EXPECT_EQ(m_view->caretText(), QStringLiteral("Ln 1, Col 11"));
}

TEST_F(ViewTest, CaretColumnIsTrueAtTheEndOfAMegabyteLine)
{
    // 1,048,576 characters on one line, enough to show a column that is cut off or estimated.
    constexpr int Length = 1 << 20;
    setText(QStringLiteral("(defrule\n") + QString(Length, QLatin1Char('a')));
    select(1, 0);
    QTest::keyClick(m_view.get(), Qt::Key_End);
    EXPECT_EQ(m_view->caretText(), QStringLiteral("Ln 2, Col %1").arg(Length + 1));
    // The tab adds 4 columns and the letter 1; one more is due because columns count from 1, hence
    // Length + 4 + 2.
    QTest::keyClicks(m_view.get(), "\tb");
    EXPECT_EQ(m_view->caretText(), QStringLiteral("Ln 2, Col %1").arg(Length + 4 + 2));
}

TEST_F(ViewTest, KeywordHelpTakesTheWordUnderTheCaretOrTheSelection)
{
    setText(QStringLiteral("(defrule (true))(x)"));
    // The first letter, the middle, and the place just behind the last letter: all three count as
    // being on the word.
    for (int column : {1, 4, 8}) {
        select(0, column);
        EXPECT_EQ(m_view->selectKeyword(), QStringLiteral("defrule")) << column;
        EXPECT_EQ(m_view->selectedText(), QStringLiteral("defrule"));
    }
    // Between ")" and "(", with no word on either side. The answer is empty and nothing gets
    // selected.
    select(0, 16);
    EXPECT_EQ(m_view->selectKeyword(), QString());
    EXPECT_FALSE(m_view->hasSelectedText());

    setText(QStringLiteral("(load-random 20 \"a.per\")"));
    // With a selection, the selected text itself is the keyword, hyphen included.
    select(0, 12, 0, 1);
    EXPECT_EQ(m_view->selectKeyword(), QStringLiteral("load-random"));
}

TEST_F(ViewTest, PasteTakesPlainTextOnlyInTheScriptsLineBreaks)
{
    auto *picture = new QMimeData;
    // The clipboard takes ownership of the data set on it, so these objects are not deleted here.
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QApplication::clipboard()->setMimeData(picture);
    EXPECT_FALSE(m_view->canPaste());

    // Offers the same content as HTML and as plain text with different words, so the result shows
    // which of the two was pasted.
    auto *rich = new QMimeData;
    rich->setHtml(QStringLiteral("<b>bold</b>"));
    rich->setText(QStringLiteral("(true)"));
    QApplication::clipboard()->setMimeData(rich);
    EXPECT_TRUE(m_view->canPaste());
    QTest::keyClick(m_view.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("(true)"));

    setText(QString());
    // One break of each foreign kind, "\r\n" and a lone "\r". Both must become the script's own
    // break, which is why the stored bytes are compared.
    QApplication::clipboard()->setText(QStringLiteral("a\r\nb\rc"));
    QTest::keyClick(m_view.get(), Qt::Key_V, Qt::ControlModifier);
    const QByteArray expected = PlatformLineBreak() == LineBreak::CrLf ? "a\r\nb\r\nc" : "a\nb\nc";
    EXPECT_EQ(m_document->bytes(), expected);
}

TEST_F(ViewTest, ALatin1ScriptTakesOnlyWhatItCanStore)
{
    // The fixture's view goes before the document is loaded anew, and a fresh one is made on the
    // result. The lone byte E9 is not valid UTF-8, so the file can only be read as Latin-1.
    m_view.reset();
    QString error;
    ASSERT_TRUE(m_document->readFile(writeScript("latin1.per", "; caf\xe9\n"), &error));
    m_view = std::make_unique<CScrivetView>(m_document.get());
    m_view->OnInitialUpdate();
    QList<std::pair<int, QString>> reported;
    QObject::connect(m_view.get(), &CScrivetView::statusReported,
                     [&](int id, const QString &argument) { reported.append({id, argument}); });
    select(0, 0);
    // The euro sign has no place in Latin-1, the e with grave accent has one (E8). The first must
    // be reported and dropped, the second must go in silently.
    for (const QString &typed : {QStringLiteral(u"\u20ac"), QStringLiteral(u"\u00e8")})
        QTest::sendKeyEvent(QTest::Click, m_view.get(), Qt::Key_unknown, typed, Qt::NoModifier);
    EXPECT_EQ(reported, (QList<std::pair<int, QString>> {{IDS_CANNOT_STORE, QStringLiteral(u"\u20ac")}}));
    EXPECT_EQ(m_document->bytes(), QByteArray("\xe8; caf\xe9\n"));

    // A paste keeps what fits and names what it left out.
    reported.clear();
    // Of five characters, two do not fit: U+0142 and the euro sign. One report names both, and
    // "z", E9 and the space go in behind the E8 typed before.
    QApplication::clipboard()->setText(QStringLiteral(u"z\u0142\u20ac\u00e9 "));
    QTest::keyClick(m_view.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(reported, (QList<std::pair<int, QString>> {{IDS_PASTE_LEFT_OUT, QStringLiteral(u"\u0142\u20ac")}}));
    EXPECT_EQ(m_document->bytes(), QByteArray("\xe8z\xe9 ; caf\xe9\n"));
}

TEST_F(ViewTest, ReadOnlyKeepsTheCaretAndItsMovesButTakesNoEdit)
{
    setText(QStringLiteral("a\tb\n(defrule)\nxyz"));
    EditorOptions options;
    // Other options change in the same call, to show that read-only does not keep them from being
    // applied.
    options.readOnly = true;
    options.wordWrap = true;
    options.tabSize = 3;
    setOptions(options);
    EXPECT_TRUE(m_view->isReadOnly());
    EXPECT_EQ(m_view->wrapMode(), QsciScintilla::WrapWord);
    EXPECT_EQ(m_view->tabWidth(), 3);
    // Options are no edit: applying them must leave the modified flag alone.
    EXPECT_FALSE(m_document->isModified());

    select(0, 0);
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    QTest::keyClick(m_view.get(), Qt::Key_End);
    // "(defrule)" has nine characters, so the End key stands at column 10: the caret still moves
    // in read-only text.
    EXPECT_EQ(m_view->caretText(), QStringLiteral("Ln 2, Col 10"));
    QTest::keyClick(m_view.get(), Qt::Key_Home);
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(m_view->selectedText(), QStringLiteral("("));
    // The reader needs the caret to see where moves and selections start, so read-only must not
    // hide it.
    EXPECT_NE(m_view->SendScintilla(Sci::SCI_GETCARETSTYLE), long(Sci::CARETSTYLE_INVISIBLE));
    // Typing, breaking a line and deleting are tried apart, since each reaches the text by its own
    // way.
    QTest::keyClicks(m_view.get(), "x");
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    EXPECT_EQ(text(), QStringLiteral("a\tb\n(defrule)\nxyz"));
    EXPECT_FALSE(m_document->isModified());
}

TEST_F(ViewTest, DraggingPastAWordSelectsWholeWordsWhenAutomatic)
{
    setText(QStringLiteral("alpha beta gamma"));
    auto pointAt = [&](int column) {
        // The text is a single line that starts at position 0, so a column is also a position. The
        // 4 pixels move the point into the line.
        return QPoint(int(m_view->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0L, long(column))),
                      int(m_view->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0L, long(column))) + 4);
    };
    auto drag = [&](int from, int to) {
        QWidget *area = m_view->viewport();
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, pointAt(from));
        // The event is built by hand so that it carries the left button as held down; that makes
        // the move a drag.
        QMouseEvent move(QEvent::MouseMove, pointAt(to), area->mapToGlobal(pointAt(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, pointAt(to));
        // Waits past the double-click time, or the next press would count as the second click of a
        // pair and select a word.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        return m_view->selectedText();
    };
    // The drag stays inside "alpha", so it selects letter by letter. The next two cross into
    // another word, backwards and forwards, and take both words whole.
    EXPECT_EQ(drag(1, 3), QStringLiteral("lp"));
    EXPECT_EQ(drag(13, 8), QStringLiteral("beta gamma"));
    EXPECT_EQ(drag(2, 8), QStringLiteral("alpha beta"));

    EditorOptions options;
    options.autoWordSelection = false;
    setOptions(options);
    // With the option off, the same kind of drag keeps its exact ends, columns 8 to 14.
    EXPECT_EQ(drag(14, 8), QStringLiteral("ta gam"));
}

TEST_F(ViewTest, InsertTogglesOverwrite)
{
    setText(QStringLiteral("abc"));
    select(0, 0);
    bool overwrite = false;
    QObject::connect(m_view.get(), &CScrivetView::overwriteModeChanged, [&](bool on) { overwrite = on; });
    // The key switches overwriting on, so the "x" replaces the "a" and pushes nothing along; a
    // second press switches it off.
    QTest::keyClick(m_view.get(), Qt::Key_Insert);
    EXPECT_TRUE(overwrite);
    QTest::keyClicks(m_view.get(), "x");
    EXPECT_EQ(text(), QStringLiteral("xbc"));
    QTest::keyClick(m_view.get(), Qt::Key_Insert);
    EXPECT_FALSE(m_view->overwriteMode());
}

TEST_F(ViewTest, FindWrapsAroundAndReplaceAllIsOneUndo)
{
    setText(QStringLiteral("(goal 1)\n(Goal 2)\n(goal 3)"));
    select(1, 0);
    FindRequest caseSensitive{QStringLiteral("goal")};
    caseSensitive.matchCase = true;
    int line = 0, index = 0;
    ASSERT_TRUE(m_view->findNext(caseSensitive));
    m_view->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2);
    ASSERT_TRUE(m_view->findNext(caseSensitive));
    m_view->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 0);
    FindRequest up = caseSensitive;
    up.backward = true;
    ASSERT_TRUE(m_view->findNext(up));
    m_view->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2);
    EXPECT_FALSE(m_view->findNext({QStringLiteral("absent")}));

    // Case is ignored by default, so "Goal" counts too. The replacement contains the search text,
    // and the count of 3 shows that replaced text is not searched again.
    EXPECT_EQ(m_view->replaceAll({QStringLiteral("goal")}, QStringLiteral("set-goal")), 3);
    EXPECT_EQ(text(), QStringLiteral("(set-goal 1)\n(set-goal 2)\n(set-goal 3)"));
    // All three replacements go back in one step, the capital G included.
    m_view->undo();
    EXPECT_EQ(text(), QStringLiteral("(goal 1)\n(Goal 2)\n(goal 3)"));
}

TEST_F(ViewTest, WholeWordTakesAWholeNameAsTheWord)
{
    const QString script = QStringLiteral(
        "(defrule (attack-group-size 1) => (set-strategic-number sn-minimum-attack-group-size 4)\n"
        "  (up-reset-attack-group attack-group))\n");
    setText(script);
    // "attack-group" stands four times in the script, three of them inside longer hyphenated
    // names. Only the last one is a name by itself, so one replacement is due.
    FindRequest whole{QStringLiteral("attack-group")};
    whole.wholeWord = true;
    EXPECT_EQ(m_view->replaceAll(whole, QStringLiteral("raid")), 1);
    QString expected = script;
    // The space before and the parenthesis behind single out that one place, since a plain replace
    // knows nothing of whole names.
    expected.replace(QStringLiteral(" attack-group)"), QStringLiteral(" raid)"));
    EXPECT_EQ(text(), expected);

    setText(script);
    select(0, 0);
    ASSERT_TRUE(m_view->findNext(whole));
    // The return value tells whether another match follows, not whether something was replaced:
    // the found name has changed although the answer is false.
    EXPECT_FALSE(m_view->replaceNext(whole, QStringLiteral("raid"))); // no further match
    EXPECT_EQ(text(), expected);
}

TEST_F(ViewTest, SearchTextComesFromASelectionWithinOneLine)
{
    setText(QStringLiteral("(true)\n(false)"));
    select(0, 5, 0, 1);
    EXPECT_EQ(m_view->selectedLineText(), QStringLiteral("true"));
    // This selection reaches from the first line into the second, so it gives no search text.
    select(1, 3, 0, 1);
    EXPECT_EQ(m_view->selectedLineText(), QString());
}

// The page as pdftoppm draws it at 72 dots per inch.
QImage RenderPage(const QString &pdf, const QString &folder)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // A null image stands for "could not be drawn", here because the tool is not installed.
    if (tool.isEmpty())
        return QImage();
    const QString stem = folder + QStringLiteral("/page");
    // "-singlefile" leaves the page number out of the output name, so the picture is exactly the
    // stem plus ".png". If the run fails there is no such file, and loading it gives a null image.
    QProcess::execute(tool, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                             QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

TEST_F(ViewTest, PrintsEveryElementInItsColourWithHalfInchMargins)
{
    // A machine without the tool skips the test and does not fail it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is needed to read the printed page";
    TokenFormats formats = DefaultTokenFormats();
    // The two elements get colours that no channel confuses, and neither is near white, so their
    // pixels can be told apart even when blurred.
    formats[feSymbol].colour = TokenFormat::rgb(255, 0, 255);
    formats[feSymbol].height = 400;
    formats[feKeyword].colour = TokenFormat::rgb(0, 160, 0);
    m_document->setTokenFormats(formats);
    EditorOptions options;
    // Line numbers would be the leftmost ink and hide where the script's own text begins.
    options.lineNumbers = false;
    setOptions(options);
    setText(QStringLiteral("(defrule (true) => (do-nothing))\n(defrule (true) => (do-nothing))"));

    QsciPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    const QString path = pathOf("printed.pdf");
    printer.setOutputFileName(path);
    m_view->printDocument(&printer);
    const QImage page = RenderPage(path, m_folder.path());
    ASSERT_FALSE(page.isNull());
    // Letter paper is 8.5 inches wide, at 72 dots per inch 612. From here on one pixel stands for
    // one point.
    ASSERT_EQ(page.width(), 612);

    // Both start at the far edge and shrink to the first ink found, so a blank page fails the
    // upper limits below.
    int left = page.width(), top = page.height();
    int magenta = 0, green = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Nearly white counts as paper; the rest is ink.
            if (c.red() > 230 && c.green() > 230 && c.blue() > 230)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            // The limits are loose because smoothed edges mix a letter's colour with the white
            // around it. Full magenta (255, 0, 255) and the keyword green (0, 160, 0) each pass
            // their own test and fail the other.
            magenta += c.red() > 150 && c.blue() > 150 && c.green() < 100;
            green += c.green() > 100 && c.red() < 80 && c.blue() < 80;
        }
    }
    // Half an inch is 36 dots; the first glyph's own edge adds a little.
    EXPECT_GE(left, 35);
    EXPECT_LE(left, 40);
    EXPECT_GE(top, 35);
    EXPECT_LE(top, 50);
    EXPECT_GT(magenta, 50);
    EXPECT_GT(green, 50);
}

TEST_F(ViewTest, LineNumbersTakeAMarginWideEnoughForTheLastNumber)
{
    // Eight breaks make nine lines, so one digit is enough. The 12,000 breaks below make 12,001
    // lines and need room for five.
    setText(QStringLiteral("a\n").repeated(8));
    QApplication::processEvents();
    const int narrow = m_view->marginWidth(CScrivetView::LineNumberMargin);
    EXPECT_GT(narrow, 0);
    // A change made outside an event reaches the margin from the event loop.
    setText(QStringLiteral("a\n").repeated(12000));
    QApplication::processEvents();
    EXPECT_GT(m_view->marginWidth(CScrivetView::LineNumberMargin), narrow);
    EditorOptions options;
    options.lineNumbers = false;
    setOptions(options);
    // Switched off, the margin must give back all of its width.
    EXPECT_EQ(m_view->marginWidth(CScrivetView::LineNumberMargin), 0);
}

// Pixels of a colour in the view as it is drawn.
int PixelsOf(QWidget *widget, const QColor &colour)
{
    // Draws the widget into a picture of its own and compares colours exactly, so blended pixels
    // at the edge of a letter are not counted.
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    }
    return count;
}

TEST_F(ViewTest, TheParenthesisMatchingTheCaretsIsHighlighted)
{
    const QColor matched(0xC8, 0xE6, 0xFF);
    setText(QStringLiteral("(defrule (true) \"(\" => ; )\n (do-nothing))"));
    // Right before the "(" of "(true)". The later place, column 4, is inside "defrule" and touches
    // no parenthesis, so the colour must vanish.
    select(0, 9);
    QApplication::processEvents();
    EXPECT_GT(PixelsOf(m_view.get(), matched), 0);
    select(0, 4);
    QApplication::processEvents();
    EXPECT_EQ(PixelsOf(m_view.get(), matched), 0);

    // The rule's "(" pairs with the last ")", skipping those in the string
    // and the comment.
    select(0, 0);
    m_view->goToMatchingParenthesis();
    // The caret lands behind the closing parenthesis: the second line has 14 characters, hence
    // column 15. Going back puts it before the opening one, so a second call returns to the start.
    EXPECT_EQ(m_view->caretText(), QStringLiteral("Ln 2, Col 15"));
    m_view->goToMatchingParenthesis();
    EXPECT_EQ(m_view->caretText(), QStringLiteral("Ln 1, Col 1"));

    EditorOptions options;
    options.matchParentheses = false;
    setOptions(options);
    select(0, 9);
    QApplication::processEvents();
    EXPECT_EQ(PixelsOf(m_view.get(), matched), 0);
}

// Enter keeps the indent and adds a level inside an open rule; a line that
// begins with ")" or "=>" goes back to its form's indentation.
TEST_F(ViewTest, AutoIndentFollowsTheRulesForms)
{
    struct Case
    {
        const char *typed; // each '\n' is a press of Enter
        const char *expected;
    };
    // A new level is a tab where the rule has no indent, and four spaces where it is indented with
    // spaces: "  (defrule" is followed by 2 + 4 = 6. A form nested in the rule adds no further
    // level, so "(false)" stays at one tab. Parentheses in comments and strings open nothing.
    const Case cases[] = {
        {"(defrule\n(true)\n=>", "(defrule\n\t(true)\n=>"},
        {"(defrule\n(true)\n=>\n(x)\n)", "(defrule\n\t(true)\n=>\n\t(x)\n)"},
        {"  (defrule\n(true)\n=>\n(x))", "  (defrule\n      (true)\n  =>\n      (x))"},
        {"(defrule\n(and (true)\n(false)\n)", "(defrule\n\t(and (true)\n\t(false)\n\t)"},
        {"(defrule\n(true) ; (\n=>", "(defrule\n\t(true) ; (\n=>"},
        {"=>", "=>"},
        {"  (x)\n(y)", "  (x)\n  (y)"},
        {"  (defrule\n(true)", "  (defrule\n      (true)"}, // a level of tab size spaces
        {"(defrule (true) => (x))\n(y)", "(defrule (true) => (x))\n(y)"},
        {"; (defrule\nx", "; (defrule\nx"},
        {"\"(defrule\"\nx", "\"(defrule\"\nx"},
    };
    for (const Case &c : cases) {
        setText(QString());
        // Enter is pressed before each piece but the first, which is recognised by the text still
        // being empty.
        for (const QString &line : QString::fromUtf8(c.typed).split(QLatin1Char('\n'))) {
            if (m_view->length() > 0)
                QTest::keyClick(m_view.get(), Qt::Key_Return);
            // Typed key by key, because the line is pulled back at the moment its ")" or "=>" is
            // entered.
            QTest::keyClicks(m_view.get(), line);
        }
        EXPECT_EQ(text(), QString::fromUtf8(c.expected)) << c.typed;
    }
    // The line break and its indent are one step to undo.
    setText(QStringLiteral("(defrule"));
    select(0, 8);
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    EXPECT_EQ(text(), QStringLiteral("(defrule\n\t"));
    m_view->undo();
    EXPECT_EQ(text(), QStringLiteral("(defrule"));

    EditorOptions options;
    options.autoIndent = false;
    setOptions(options);
    setText(QStringLiteral("\t(defrule"));
    select(0, 9);
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    // With the option off the new line starts at column 1, even though the line above has an
    // indent of its own.
    EXPECT_EQ(text(), QStringLiteral("\t(defrule\n"));
}

TEST_F(ViewTest, ToggleCommentAddsOrTakesAwayTheSemicolons)
{
    setText(QStringLiteral("(defrule\n\t(true)\n\n=> (x))\ny"));
    // From the middle of the first line to the fourth: lines touched only in part are commented
    // whole. The semicolon goes behind the indent, and the empty line gets none.
    select(3, 1, 0, 2);
    m_view->toggleComment();
    EXPECT_EQ(text(), QStringLiteral("; (defrule\n\t; (true)\n\n; => (x))\ny"));
    // The selection survives the first toggle, so the second acts on the same lines and restores
    // the text exactly.
    m_view->toggleComment();
    EXPECT_EQ(text(), QStringLiteral("(defrule\n\t(true)\n\n=> (x))\ny"));

    // A selection that ends at the start of a line leaves that line out;
    // mixed lines are commented; ";x" loses only its semicolon.
    setText(QStringLiteral("a\nb"));
    select(1, 0, 0, 0);
    m_view->toggleComment();
    EXPECT_EQ(text(), QStringLiteral("; a\nb"));
    setText(QStringLiteral(";x\ny"));
    // One line is a comment and one is not, so both get a semicolon and the first ends up with
    // two. That way a further toggle could give back the mixture.
    select(1, 1, 0, 0);
    m_view->toggleComment();
    EXPECT_EQ(text(), QStringLiteral("; ;x\n; y"));
    m_view->undo();
    EXPECT_EQ(text(), QStringLiteral(";x\ny"));
    // With no selection, the line of the caret alone is toggled.
    select(0, 1);
    m_view->toggleComment();
    EXPECT_EQ(text(), QStringLiteral("x\ny"));
}

TEST_F(ViewTest, SettingsOutOfRangeNeverCrash)
{
    setText(QStringLiteral("\t(defrule\t(true)\t=> (x \"s\"))\t; c\n\t\t\t"));
    // Zero, negative values and both ends of int, where a product or a change of sign can
    // overflow. The loops go through all 30 pairs.
    for (int tabSize : {0, -5, 1, 33, INT_MAX, INT_MIN}) {
        for (int height : {-60, 0, 1, INT_MAX, INT_MIN}) {
            EditorOptions options;
            options.tabSize = tabSize;
            // Wrapping is on for the two negative tab sizes, so both ways of laying out lines meet
            // the odd values.
            options.wordWrap = tabSize < 0;
            TokenFormats formats = DefaultTokenFormats();
            for (TokenFormat &format : formats) {
                format.height = height;
                format.faceName = QString();
                format.effects = TokenFormat::StrikeOut;
            }
            m_document->setTokenFormats(formats);
            setOptions(options);
            // Behind three tabs, so the column shown has to be worked out from the odd tab size.
            select(1, 3);
            EXPECT_FALSE(m_view->caretText().isEmpty());
            // Grabbing forces the view to paint, which is where fonts of these heights are really
            // used.
            EXPECT_FALSE(m_view->grab().isNull());
        }
    }
}

// Types, deletes, breaks a line and undoes through keys: after each key one
// textChanged, and linesChanged where the count of lines changed.
void ExpectEveryKeyReported(CScrivetView *view)
{
    // The view must be empty and have no change waiting to be reported: the counts start from 0
    // here, and the text is compared as a whole at the end.
    QSignalSpy texts(view, &QsciScintilla::textChanged);
    QSignalSpy lines(view, &QsciScintilla::linesChanged);
    QTest::keyClick(view, Qt::Key_A);
    // Read without processing events in between: the report has to come with the key itself.
    EXPECT_EQ(texts.count(), 1);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(texts.count(), 2);
    EXPECT_EQ(lines.count(), 1);
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(texts.count(), 3);
    EXPECT_EQ(lines.count(), 2);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(texts.count(), 4);
    EXPECT_EQ(lines.count(), 3);
    // The undo took back only the Backspace, so the line break stands again and the line count has
    // changed a third time.
    EXPECT_EQ(view->text(), QStringLiteral("a\n"));
    QApplication::processEvents();
    // Handling the pending events must not bring a late second report of the last change.
    EXPECT_EQ(texts.count(), 4);
}

// Whether a view's accessible object offers its text.
bool OffersText(CScrivetView *view)
{
    // There may be no accessible object at all; that counts as offering no text.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(view);
    return accessible && accessible->textInterface();
}

// Assistive technology listening for as long as it lives.
struct ListeningAssistiveTechnology
{
    ListeningAssistiveTechnology() { QAccessible::setActive(true); }
    // Switching off in the destructor works also when a fatal assertion leaves the scope early, so
    // later tests do not start with it still on.
    ~ListeningAssistiveTechnology() { QAccessible::setActive(false); }
};

TEST_F(ViewTest, UnobservedViewsReportEachChangeWithoutTheTextNotices)
{
    EXPECT_FALSE(HearsTextChanges(*m_view));
    EXPECT_FALSE(OffersText(m_view.get()));
    ExpectEveryKeyReported(m_view.get());

    // A change made outside an event is reported from the event loop, once.
    QSignalSpy texts(m_view.get(), &QsciScintilla::textChanged);
    // Two direct changes before events are handled give one report between them.
    m_view->insert(QStringLiteral("x"));
    m_view->insert(QStringLiteral("y"));
    QApplication::processEvents();
    EXPECT_EQ(texts.count(), 1);
}

TEST_F(ViewTest, AssistiveTechnologyGetsEveryNoticeAndTheTextUntilItLeaves)
{
    setText(QStringLiteral("(defrule"));
    QApplication::processEvents();
    {
        // Lives until the end of this block; the checks behind the block need it gone.
        const ListeningAssistiveTechnology listening;
        EXPECT_TRUE(HearsTextChanges(*m_view));
        // Fatal, because the lines below use the text interface without asking again.
        ASSERT_TRUE(OffersText(m_view.get()));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_view.get());
        EXPECT_EQ(accessible->textInterface()->text(0, 8), QStringLiteral("(defrule"));
        // The notices after each change, and no second report of the same one.
        setText(QString());
        ExpectEveryKeyReported(m_view.get());
        // Emptied again, since ExpectEveryKeyReported needs an empty view after the block, and
        // done while still listening, so that no report is left over for it.
        setText(QString());
    }
    EXPECT_FALSE(HearsTextChanges(*m_view));
    EXPECT_FALSE(OffersText(m_view.get()));
    ExpectEveryKeyReported(m_view.get());
}

// The document's own buffer, never shown, hears only the notices before a
// change: the document reports its changes from the event loop, and the
// modified flag follows the view's keys.
TEST_F(ViewTest, TheDocumentFollowsTheViewsKeys)
{
    QSignalSpy modified(m_document.get(), &CScrivetDoc::modificationChanged);
    QSignalSpy changed(m_document.get(), &CScrivetDoc::textChanged);
    QTest::keyClick(m_view.get(), Qt::Key_A);
    EXPECT_TRUE(m_document->isModified());
    // The undo returns to the state last marked unmodified, so the flag falls again: one signal
    // for the rise and one for the fall.
    QTest::keyClick(m_view.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(m_document->isModified());
    EXPECT_EQ(modified.count(), 2);
    QApplication::processEvents();
    // Typing and undoing came before the event loop ran, so the document reports them together,
    // once.
    EXPECT_EQ(changed.count(), 1);
    QTest::keyClick(m_view.get(), Qt::Key_B);
    QApplication::processEvents();
    EXPECT_EQ(changed.count(), 2);

    const QString path = writeScript(QStringLiteral("read.per"), "(defrule)");
    QString error;
    ASSERT_TRUE(m_document->readFile(path, &error)) << qPrintable(error);
    QApplication::processEvents();
    // Loading a file is one change more, reported like the keys from the event loop.
    EXPECT_EQ(changed.count(), 3);
    // The view was told nothing of the load, yet it shows the new text.
    EXPECT_EQ(m_view->text(), QStringLiteral("(defrule)"));
}

} // namespace
