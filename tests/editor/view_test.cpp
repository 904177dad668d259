// Script views: the caret pane, keyword help's word, plain-text paste, the
// editor options, lines far wider than the window, and settings out of range.

#include "testsupport.h"

#include "scrivet/app/findreplacedialog.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QMimeData>
#include <QPageLayout>
#include <QPrinter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <climits>
#include <memory>

namespace {

class ViewTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        m_document = std::make_unique<CScrivetDoc>();
        m_view = std::make_unique<CScrivetView>(m_document.get());
        m_view->OnInitialUpdate();
    }
    void TearDown() override
    {
        m_view.reset();
        m_document.reset();
        EditorTest::TearDown();
    }

    void setText(const QString &text)
    {
        m_document->textDocument()->setPlainText(text);
        m_document->setModified(false);
    }

    // Caret at (line, column), both 0-based; with anchor, a selection from
    // the anchor's place.
    void select(int line, int column, int anchorLine = -1, int anchorColumn = 0)
    {
        QTextCursor cursor(m_document->textDocument());
        auto at = [&](int l, int c) {
            return m_document->textDocument()->findBlockByNumber(l).position() + c;
        };
        if (anchorLine >= 0) {
            cursor.setPosition(at(anchorLine, anchorColumn));
            cursor.setPosition(at(line, column), QTextCursor::KeepAnchor);
        } else {
            cursor.setPosition(at(line, column));
        }
        m_view->setTextCursor(cursor);
    }

    std::unique_ptr<CScrivetDoc> m_document;
    std::unique_ptr<CScrivetView> m_view;
};

TEST_F(ViewTest, CaretPaneCountsATabAsTheFullTabSize)
{
    setText(QStringLiteral("\tx\na\tb\n\t\t"));
    select(0, 1);
    EXPECT_EQ(m_view->caretText(), QStringLiteral("Ln 1, Col 5"));
    select(1, 3);
    EXPECT_EQ(m_view->caretText(), QStringLiteral("Ln 2, Col 7"));
    select(2, 2);
    EXPECT_EQ(m_view->caretText(), QStringLiteral("Ln 3, Col 9"));

    EditorOptions options;
    options.tabSize = 8;
    m_view->ApplyEditorOptions(options);
    select(0, 1);
    EXPECT_EQ(m_view->caretText(), QStringLiteral("Ln 1, Col 9"));
}

TEST_F(ViewTest, CaretPaneFollowsTheMovingEndOfASelection)
{
    QStringList lines;
    for (int i = 0; i < 15; ++i)
        lines.append(QStringLiteral("line"));
    setText(lines.join(QLatin1Char('\n')));

    QString shown;
    QObject::connect(m_view.get(), &CScrivetView::caretTextChanged, [&](const QString &text) { shown = text; });
    select(11, 2, 9, 0);
    EXPECT_EQ(shown, QStringLiteral("Ln 12, Col 3"));
    select(7, 1, 9, 0);
    EXPECT_EQ(shown, QStringLiteral("Ln 8, Col 2"));
}

TEST_F(ViewTest, KeywordHelpTakesTheWordUnderTheCaretOrTheSelection)
{
    setText(QStringLiteral("(defrule (true))(x)"));
    for (int column : {1, 4, 8}) {
        select(0, column);
        EXPECT_EQ(m_view->selectKeyword(), QStringLiteral("defrule")) << column;
        EXPECT_EQ(m_view->textCursor().selectedText(), QStringLiteral("defrule"));
    }
    select(0, 16);
    EXPECT_EQ(m_view->selectKeyword(), QString());
    EXPECT_FALSE(m_view->textCursor().hasSelection());

    setText(QStringLiteral("(load-random 20 \"a.per\")"));
    select(0, 12, 0, 1);
    EXPECT_EQ(m_view->selectKeyword(), QStringLiteral("load-random"));
}

TEST_F(ViewTest, PasteTakesPlainTextOnly)
{
    auto *picture = new QMimeData;
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QApplication::clipboard()->setMimeData(picture);
    EXPECT_FALSE(m_view->canPaste());

    auto *rich = new QMimeData;
    rich->setHtml(QStringLiteral("<b>bold</b>"));
    rich->setText(QStringLiteral("(true)"));
    QApplication::clipboard()->setMimeData(rich);
    EXPECT_TRUE(m_view->canPaste());
    m_view->paste();
    EXPECT_EQ(m_document->textDocument()->toPlainText(), QStringLiteral("(true)"));

    auto *lines = new QMimeData;
    lines->setText(QStringLiteral("a\r\nb"));
    QApplication::clipboard()->setMimeData(lines);
    m_view->paste();
    EXPECT_EQ(m_document->textDocument()->blockCount(), 2);
}

TEST_F(ViewTest, EditorOptionsApplyWithoutMarkingTheScriptModified)
{
    setText(QStringLiteral("a\tb"));
    EditorOptions options;
    options.readOnly = true;
    options.wordWrap = true;
    options.tabSize = 3;
    m_view->ApplyEditorOptions(options);
    EXPECT_TRUE(m_view->isReadOnly());
    EXPECT_EQ(m_view->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    const QList<QTextOption::Tab> tabs = m_document->textDocument()->defaultTextOption().tabs();
    ASSERT_EQ(tabs.size(), 32);
    EXPECT_DOUBLE_EQ(tabs[1].position, 2 * tabs[0].position);
    EXPECT_DOUBLE_EQ(tabs[31].position, 32 * tabs[0].position);
    EXPECT_GT(tabs[0].position, 0.0);
    EXPECT_FALSE(m_document->isModified());

    QTest::keyClicks(m_view.get(), "x");
    EXPECT_EQ(m_document->textDocument()->toPlainText(), QStringLiteral("a\tb"));
}

TEST_F(ViewTest, DraggingPastAWordSelectsWholeWordsWhenAutomatic)
{
    setText(QStringLiteral("alpha beta gamma"));
    m_view->resize(600, 200);
    m_view->show();
    auto pointAt = [&](int column) {
        QTextCursor cursor(m_document->textDocument());
        cursor.setPosition(column);
        return m_view->cursorRect(cursor).center();
    };
    auto drag = [&](int from, int to) {
        QWidget *area = m_view->viewport();
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, pointAt(from));
        QTest::mouseMove(area, pointAt(to));
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, pointAt(to));
        return m_view->textCursor().selectedText();
    };
    // Presses far apart, so that none reads as a double click.
    EXPECT_EQ(drag(1, 3), QStringLiteral("lp"));
    EXPECT_EQ(drag(13, 8), QStringLiteral("beta gamma"));
    EXPECT_EQ(drag(2, 8), QStringLiteral("alpha beta"));

    EditorOptions options;
    options.autoWordSelection = false;
    m_view->ApplyEditorOptions(options);
    EXPECT_EQ(drag(14, 8), QStringLiteral("ta gam"));
}

TEST_F(ViewTest, InsertTogglesOverwrite)
{
    setText(QStringLiteral("abc"));
    select(0, 0);
    bool overwrite = false;
    QObject::connect(m_view.get(), &CScrivetView::overwriteModeChanged, [&](bool on) { overwrite = on; });
    QTest::keyClick(m_view.get(), Qt::Key_Insert);
    EXPECT_TRUE(overwrite);
    QTest::keyClicks(m_view.get(), "x");
    EXPECT_EQ(m_document->textDocument()->toPlainText(), QStringLiteral("xbc"));
    QTest::keyClick(m_view.get(), Qt::Key_Insert);
    EXPECT_FALSE(m_view->overwriteMode());
}

TEST_F(ViewTest, FindWrapsAroundAndReplaceAllIsOneUndo)
{
    setText(QStringLiteral("(goal 1)\n(Goal 2)\n(goal 3)"));
    select(1, 0);
    const FindRequest caseSensitive{QStringLiteral("goal"), QTextDocument::FindCaseSensitively};
    ASSERT_TRUE(CFindReplaceDialog::findNext(m_view.get(), caseSensitive));
    EXPECT_EQ(m_view->textCursor().blockNumber(), 2);
    ASSERT_TRUE(CFindReplaceDialog::findNext(m_view.get(), caseSensitive));
    EXPECT_EQ(m_view->textCursor().blockNumber(), 0);
    EXPECT_FALSE(CFindReplaceDialog::findNext(m_view.get(), {QStringLiteral("absent"), {}}));

    EXPECT_EQ(CFindReplaceDialog::replaceAll(m_view.get(), {QStringLiteral("goal"), {}},
                                             QStringLiteral("set-goal")),
              3);
    EXPECT_EQ(m_document->textDocument()->toPlainText(),
              QStringLiteral("(set-goal 1)\n(set-goal 2)\n(set-goal 3)"));
    m_view->undo();
    EXPECT_EQ(m_document->textDocument()->toPlainText(), QStringLiteral("(goal 1)\n(Goal 2)\n(goal 3)"));
}

TEST_F(ViewTest, PrintsWithHalfInchMargins)
{
    setText(QStringLiteral("(defrule (true) => (do-nothing))"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = pathOf("printed.pdf");
    printer.setOutputFileName(path);
    m_view->printDocument(&printer);
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Inch);
    EXPECT_DOUBLE_EQ(margins.left(), 0.5);
    EXPECT_DOUBLE_EQ(margins.top(), 0.5);
    EXPECT_DOUBLE_EQ(margins.right(), 0.5);
    EXPECT_DOUBLE_EQ(margins.bottom(), 0.5);
    EXPECT_TRUE(ReadBytes(path).startsWith("%PDF"));
}

// The rows a line takes in its document's layout, laying it out first if
// it is not. Qt's search for a place to break a row costs the rest of an
// unbroken run, so rows x length is what laying out a long line costs.
int RowsOf(const QTextBlock &block)
{
    block.document()->documentLayout()->blockBoundingRect(block);
    return block.layout()->lineCount();
}

TEST_F(ViewTest, ALongLineIsOneRowFromTheStartUnlessWordWrapIsOn)
{
    struct Case
    {
        const char *opening;
        char filler; // repeated to make the line long
    };
    const Case cases[] = {
        {"", 'a'},       // a symbol
        {"\"", 'a'},     // a string that is never closed
        {"; ", 'a'},     // a comment
        {"", '\xE9'},    // bytes that are not UTF-8, shown as Latin-1
    };
    constexpr qsizetype LineLength = 20000;
    for (const Case &c : cases) {
        for (const bool finalLineFeed : {false, true}) {
            for (const bool viewFirst : {false, true}) {
                QByteArray bytes = QByteArray("(defrule (true) => (do-nothing))\n") + c.opening
                    + QByteArray(LineLength, c.filler);
                if (finalLineFeed)
                    bytes += '\n';
                const QString path = writeScript(QStringLiteral("long.per"), bytes);
                SCOPED_TRACE(testing::Message() << "opening [" << c.opening << "], final line feed "
                                                << finalLineFeed << ", view first " << viewFirst);

                // A view made before the text is read (as the benchmarks do)
                // or after it (as the main frame does) has no size yet, and
                // only its initial update applies the options.
                CScrivetDoc document;
                std::unique_ptr<CScrivetView> view;
                if (viewFirst)
                    view = std::make_unique<CScrivetView>(&document);
                QString error;
                ASSERT_TRUE(document.readFile(path, &error)) << error.toStdString();
                if (!viewFirst)
                    view = std::make_unique<CScrivetView>(&document);
                const QTextBlock line = document.textDocument()->findBlockByNumber(1);
                ASSERT_GE(line.length(), LineLength);
                EXPECT_EQ(RowsOf(line), 1);
                view->OnInitialUpdate();
                EXPECT_EQ(RowsOf(line), 1);
            }
        }
    }

    // The same line does wrap into rows when word wrap is on.
    EditorOptions options;
    options.wordWrap = true;
    CScrivetDoc document;
    CScrivetView view(&document, options);
    document.textDocument()->setPlainText(QString(LineLength, QLatin1Char('a')));
    EXPECT_GT(RowsOf(document.textDocument()->firstBlock()), 100);
}

TEST_F(ViewTest, ALongLineTakesANewFontAndEditsAtOnce)
{
    // Parentheses have no format of their own: they take the view's font.
    const QString line = QStringLiteral("()").repeated(3000);
    setText(QStringLiteral("x\n") + line);
    m_view->resize(400, 300);
    m_view->show();
    const QTextBlock block = m_document->textDocument()->findBlockByNumber(1);
    auto width = [&] {
        EXPECT_FALSE(m_view->grab().isNull());
        RowsOf(block);
        return block.layout()->lineAt(0).naturalTextWidth();
    };
    auto expected = [&](const QString &text) {
        return QFontMetricsF(m_view->font()).horizontalAdvance(text);
    };
    const qreal before = width();
    EXPECT_NEAR(before, expected(line), 1.0);

    TokenFormats formats = DefaultTokenFormats();
    formats[feSymbol].height *= 2;
    m_document->setTokenFormats(formats);
    m_view->ColourRange(0, -1, true);
    const qreal larger = width();
    EXPECT_NEAR(larger, expected(line), 1.0);
    EXPECT_GT(larger, 1.5 * before);

    select(1, int(line.size()));
    QTest::keyClicks(m_view.get(), "((");
    EXPECT_NEAR(width(), expected(line + QStringLiteral("((")), 1.0);
}

TEST_F(ViewTest, SettingsOutOfRangeNeverCrash)
{
    setText(QStringLiteral("\t(defrule\t(true)\t=> (x \"s\"))\t; c\n\t\t\t"));
    m_view->resize(400, 300);
    m_view->show();
    for (int tabSize : {0, -5, 1, 33, INT_MAX, INT_MIN}) {
        for (int height : {-60, 0, 1, INT_MAX, INT_MIN}) {
            EditorOptions options;
            options.tabSize = tabSize;
            TokenFormats formats = DefaultTokenFormats();
            for (TokenFormat &format : formats) {
                format.height = height;
                format.faceName = QString();
            }
            m_document->setTokenFormats(formats);
            m_view->ApplyEditorOptions(options);
            m_view->ColourRange(0, -1, true);
            select(1, 3);
            EXPECT_FALSE(m_view->caretText().isEmpty());
            EXPECT_FALSE(m_view->grab().isNull());
        }
    }
}

} // namespace
