#include "scrivet/editor/scrivetview.h"

#include "scrivet/editor/caretposition.h"
#include "scrivet/editor/charformat.h"
#include "scrivet/editor/scripthighlighter.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/res/strings.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPrinter>
#include <QTextBlock>
#include <QTextOption>

#include <algorithm>

namespace {

// Stops set for the whole text; the spacing is tab size x the Symbol font's
// average character width.
constexpr int TabStopCount = 32;
// The tab sizes drawn; the caret column counts the stored size as it is.
constexpr int SmallestDrawnTab = 1;
constexpr int LargestDrawnTab = 256;

constexpr double MarginInches = 0.5;

std::u16string_view View(QStringView text)
{
    return {text.utf16(), std::size_t(text.size())};
}

QPlainTextEdit::LineWrapMode LineWrapModeOf(const EditorOptions &options)
{
    return options.wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
}

} // namespace

CScrivetView::CScrivetView(CScrivetDoc *document, const EditorOptions &options, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_document(document)
    , m_options(options)
{
    // The text control wraps at its width until told otherwise, and it lays
    // lines out as soon as it shows the document: before the options are
    // applied, at the width of a window not sized yet. For every row Qt
    // looks for a break up to the end of the unbroken run it is in, so
    // wrapping a long run into narrow rows takes time quadratic in its
    // length. Starting with the options' wrapping, a script shown without
    // word wrap has each line laid out as one row.
    setLineWrapMode(LineWrapModeOf(m_options));
    setDocument(document->textDocument());
    document->addView(this);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CScrivetView::updateCaretPane);
    connect(this, &QPlainTextEdit::selectionChanged, this, &CScrivetView::updateCaretPane);
}

CScrivetView::~CScrivetView()
{
    // The base class's teardown must not reach this view's handlers.
    blockSignals(true);
    m_document->removeView(this);
}

void CScrivetView::OnInitialUpdate()
{
    applySymbolFormat();
    ApplyEditorOptions(m_options);
    m_initialised = true;
    updateCaretPane();
}

void CScrivetView::ApplyEditorOptions(const EditorOptions &options)
{
    m_options = options;
    setReadOnly(options.readOnly);
    m_autoWordSelection = options.autoWordSelection;
    setLineWrapMode(LineWrapModeOf(options));

    const TokenFormat &symbol = m_document->tokenFormats()[feSymbol];
    const double width = QFontMetricsF(FontOf(symbol)).averageCharWidth();
    const int tabSize = std::clamp(options.tabSize, SmallestDrawnTab, LargestDrawnTab);
    QList<QTextOption::Tab> tabs;
    for (int i = 1; i <= TabStopCount; ++i)
        tabs.append(QTextOption::Tab(i * tabSize * width, QTextOption::LeftTab));
    QTextOption textOption = document()->defaultTextOption();
    textOption.setTabs(tabs);
    textOption.setTabStopDistance(tabSize * width);
    document()->setDefaultTextOption(textOption);
    updateCaretPane();
}

void CScrivetView::ColourRange(int start, int length, bool reset)
{
    if (reset)
        applySymbolFormat();
    QTextDocument *text = document();
    CScriptHighlighter *highlighter = m_document->highlighter();
    if (start <= 0 && length < 0) {
        highlighter->rehighlight();
        return;
    }
    const int end = length < 0 ? text->characterCount() : start + length;
    for (QTextBlock block = text->findBlock(std::max(start, 0));
         block.isValid() && block.position() < std::max(end, start + 1); block = block.next())
        highlighter->rehighlightBlock(block);
}

// The Symbol element is the view's own format: what every token without an
// element of its own shows.
void CScrivetView::applySymbolFormat()
{
    const TokenFormat symbol = m_document->tokenFormats()[feSymbol];
    setFont(FontOf(symbol));
    QPalette colours = palette();
    colours.setColor(QPalette::Text, ColourOf(symbol));
    setPalette(colours);
}

QString CScrivetView::caretText() const
{
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const long long column = CaretColumn(View(block.text()),
                                         std::size_t(cursor.positionInBlock()),
                                         m_options.tabSize);
    return Substitute(ResourceString(IDS_CARET_POSITION),
                      {QString::number(block.blockNumber() + 1), QString::number(column + 1)});
}

void CScrivetView::updateCaretPane()
{
    if (m_initialised)
        emit caretTextChanged(caretText());
}

bool CScrivetView::canPaste() const
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && canInsertFromMimeData(data) && !isReadOnly();
}

bool CScrivetView::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void CScrivetView::insertFromMimeData(const QMimeData *source)
{
    if (source->hasText())
        insertPlainText(source->text());
}

QString CScrivetView::selectKeyword()
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return cursor.selectedText();
    const QTextBlock block = cursor.block();
    const WordRange word = KeywordRange(View(block.text()), std::size_t(cursor.positionInBlock()));
    if (word.start == word.end)
        return QString();
    cursor.setPosition(block.position() + int(word.start));
    cursor.setPosition(block.position() + int(word.end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    return cursor.selectedText();
}

void CScrivetView::printDocument(QPrinter *printer)
{
    printer->setPageMargins(QMarginsF(MarginInches, MarginInches, MarginInches, MarginInches),
                            QPageLayout::Inch);
    print(printer);
}

void CScrivetView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        emit overwriteModeChanged(overwriteMode());
        return;
    }
    // A line break typed with Shift is a line break like any other, not a
    // separator inside the line.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() == Qt::ShiftModifier) {
        QKeyEvent plain(event->type(), event->key(), Qt::NoModifier, event->text());
        QPlainTextEdit::keyPressEvent(&plain);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CScrivetView::mousePressEvent(QMouseEvent *event)
{
    QPlainTextEdit::mousePressEvent(event);
    const bool plainPress = event->button() == Qt::LeftButton
        && !(event->modifiers() & Qt::ShiftModifier);
    m_dragAnchor = plainPress ? textCursor().position() : -1;
}

void CScrivetView::mouseMoveEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseMoveEvent(event);
    if (m_autoWordSelection && m_dragAnchor >= 0 && (event->buttons() & Qt::LeftButton))
        extendToWords();
}

void CScrivetView::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        m_dragAnchor = -1;
}

// Automatic word selection: once a drag leaves the word it started in, the
// selection grows by whole words at both ends.
void CScrivetView::extendToWords()
{
    QTextCursor cursor = textCursor();
    const int position = cursor.position();
    QTextCursor anchorWord(document());
    anchorWord.setPosition(m_dragAnchor);
    anchorWord.select(QTextCursor::WordUnderCursor);
    if (position >= anchorWord.selectionStart() && position <= anchorWord.selectionEnd())
        return;

    QTextCursor target(document());
    target.setPosition(position);
    const bool forward = position > m_dragAnchor;
    target.movePosition(forward ? QTextCursor::EndOfWord : QTextCursor::StartOfWord);
    cursor.setPosition(forward ? anchorWord.selectionStart() : anchorWord.selectionEnd());
    cursor.setPosition(target.position(), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}
