// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/scrivetview.h"

#include "scrivet/editor/caretposition.h"
#include "scrivet/editor/charformat.h"
#include "scrivet/editor/colourscanner.h"
#include "scrivet/editor/scriptlexer.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/textnotifications.h"
#include "scrivet/editor/viewassistance.h"
#include "scrivet/res/strings.h"

#include <Qsci/qsciprinter.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageLayout>

#include <algorithm>
#include <memory>

namespace {

using Sci = QsciScintillaBase;

// The tab sizes drawn; the caret column counts the stored size as it is.
constexpr int SmallestDrawnTab = 1;
constexpr int LargestDrawnTab = 256;
// Widest indentation step that auto-indent adds in spaces.
constexpr int LargestIndentStep = 32;

constexpr double MarginInches = 0.5;

const QColor CurrentLineColour(0xFF, 0xF8, 0xDC);
const QColor MatchedParenthesisColour(0xC8, 0xE6, 0xFF);
const QColor UnmatchedParenthesisColour(0xFF, 0xC8, 0xC8);
const QColor MarginColour(0xF0, 0xF0, 0xF0);
const QColor LineNumberColour(0x80, 0x80, 0x80);

// Line breaks don't count as blanks, so a search for a line's first text must be given the line
// without its ending, as lineEnd does.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The storage test for a script that is not UTF-8. A character beyond the 16-bit range is two
// surrogate units, both above 0xFF, so it fails as well; empty text passes.
bool FitsLatin1(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// Whether the key would change the text of a writable script.
bool IsEditKey(const QKeyEvent *event)
{
    // The named keys edit unless Ctrl is held; another key edits when it yields a printable
    // character without Ctrl or Alt. Ctrl+C is therefore no edit key, and copying from a read-only
    // script still works.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
        return !(event->modifiers() & Qt::ControlModifier);
    default:
        return !event->text().isEmpty() && event->text().at(0).isPrint()
            && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
}

} // namespace

CScrivetView::CScrivetView(CScrivetDoc *document, const EditorOptions &options, QWidget *parent)
    : QsciScintilla(parent)
    , m_document(document)
    , m_lexer(new CScriptLexer(document->tokenFormats(), this))
    , m_assistance(nullptr)
    , m_options(options)
{
    // The lexer comes first: taking a lexer colours the whole text shown,
    // which is still empty here.
    m_lexer->setOperandPrefixes(document->operandPrefixes());
    setLexer(m_lexer);
    setDocument(document->textDocument());
    // Must follow setDocument, since attaching the text brings in the view's own end-of-line mode,
    // which this replaces with the script's.
    takeDocumentForm();
    // The options' wrapping from the start: a view that wraps at a width it
    // has not been given yet lays long lines out for nothing.
    setWrapMode(options.wordWrap ? WrapWord : WrapNone);
    // Pasted line breaks become those of the current end-of-line mode, so a paste into a CR LF
    // script does not leave mixed endings.
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1L);
    // Both ends of the text stay reachable: no scrolling past the last line.
    SendScintilla(SCI_SETENDATLASTLINE, 1L);
    setUtf8(document->encoding() == TextEncoding::Utf8);
    applyFormats();
    // ApplyEditorOptions, the context menu and the key and mouse handlers use m_assistance without
    // a null test, so it must exist before the view gets its options or any input.
    m_assistance = new CViewAssistance(this);
    document->addView(this);
    KeepTextNotificationsQuiet(this);
    // The starting count that reportTextChange compares with; without it the first edit would
    // announce a change of line count that did not happen.
    m_reportedLines = lines();

    // The file read may have another encoding, other line breaks and another number of lines. The
    // form is taken first because the caret column is counted by the view's encoding.
    connect(document, &CScrivetDoc::textLoaded, this, [this] {
        takeDocumentForm();
        updateLineNumberWidth();
        updateCaretPane();
    });
    connect(document, &CScrivetDoc::tokenFormatsChanged, this, [this] { ColourRange(0, -1, true); });
    // Only the classing of words changes here, so the text is styled again but fonts, colours and
    // strike indicators stay as they are.
    connect(document, &CScrivetDoc::operandPrefixesChanged, this, [this] {
        m_lexer->setOperandPrefixes(m_document->operandPrefixes());
        ColourRange(0, -1, false);
    });
    // These arrive before OnInitialUpdate too; updateCaretPane ignores them until then.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &CScrivetView::updateCaretPane);
    connect(this, &QsciScintilla::linesChanged, this, &CScrivetView::updateLineNumberWidth);
    // Scintilla sends this once the character is in the text, so dedentClosingLine finds it just
    // before the caret.
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &CScrivetView::dedentClosingLine);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int modificationType) { noteTextChange(modificationType); });
}

CScrivetView::~CScrivetView()
{
    // The base class's teardown must not reach this view's handlers.
    blockSignals(true);
    // The document is used here without a check, so it must outlive its views.
    m_document->removeView(this);
}

// Encoding and line breaks belong to the text, but a Scintilla view sets
// its own end-of-line mode on every document it shows.
void CScrivetView::takeDocumentForm()
{
    setUtf8(m_document->encoding() == TextEncoding::Utf8);
    // Anything but CrLf gives the Unix mode. Enter and the conversion of pasted line breaks both
    // follow this mode.
    setEolMode(m_document->lineBreak() == LineBreak::CrLf ? EolWindows : EolUnix);
}

// Listens to the notifications that come before an insertion or deletion, when the text has not
// changed yet; the report therefore has to wait. The pending flag merges changes: a replaceAll
// with 500 replacements leads to at most one report from here.
void CScrivetView::noteTextChange(int modificationType)
{
    if (HearsTextChanges(*this) || !(modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
        return;
    if (m_textChangePending)
        return;
    m_textChangePending = true;
    // Queued, so that slots run from the event loop after the edit is complete and not inside
    // Scintilla's notification, where the text must not be modified.
    QMetaObject::invokeMethod(this, &CScrivetView::reportTextChange, Qt::QueuedConnection);
}

// Reached from the queued call and from the end of event(), whichever comes first; the other then
// finds the flag cleared and does nothing.
void CScrivetView::reportTextChange()
{
    if (!m_textChangePending)
        return;
    // Cleared before the signals go out, so that an edit made by a slot sets it again and gets a
    // report of its own.
    m_textChangePending = false;
    emit textChanged();
    if (const int count = lines(); count != m_reportedLines) {
        m_reportedLines = count;
        emit linesChanged();
    }
}

// The second half of construction. ApplyEditorOptions also calls updateCaretPane, but
// m_initialised is still false then, so the pane gets its first text once, from the last line
// here, with all options in force.
void CScrivetView::OnInitialUpdate()
{
    applyFormats();
    ApplyEditorOptions(m_options);
    m_initialised = true;
    updateCaretPane();
}

void CScrivetView::applyFormats()
{
    const TokenFormats &formats = m_document->tokenFormats();
    // The editor takes each style's new font and colour from the lexer as
    // it changes; the default style, which margins and blanks use, here.
    m_lexer->setFormats(formats);
    // The symbol element's font also serves as the default style and as the margins' font.
    const QFont symbolFont = FontOf(formats[feSymbol]);
    const QByteArray face = symbolFont.family().toUtf8();
    SendScintilla(SCI_STYLESETFONT, long(STYLE_DEFAULT), face.constData());
    // Scintilla takes the size in hundredths of a point, so fractions survive: 10.5 points is sent
    // as 1050.
    SendScintilla(SCI_STYLESETSIZEFRACTIONAL, long(STYLE_DEFAULT),
                  long(symbolFont.pointSizeF() * double(SC_FONT_SIZE_MULTIPLIER)));
    SendScintilla(SCI_STYLESETFORE, long(STYLE_DEFAULT), ColourOf(formats[feSymbol]));
    // A whole name is one word, for whole-word search and word selection.
    SendScintilla(SCI_SETWORDCHARS, m_lexer->wordCharacters());
    setMarginsFont(symbolFont);
    setMarginsBackgroundColor(MarginColour);
    setMarginsForegroundColor(LineNumberColour);
    setFoldMarginColors(MarginColour, MarginColour);
    setMatchedBraceBackgroundColor(MatchedParenthesisColour);
    setUnmatchedBraceBackgroundColor(UnmatchedParenthesisColour);
    setCaretLineBackgroundColor(CurrentLineColour);
    // Each format element has a strike indicator of its own, numbered upwards from
    // StrikeIndicatorBase, so that the line through a token can have the token's colour.
    // ColourRange clears the same run of numbers.
    for (int element = 0; element < FormatElementCount; ++element) {
        const int indicator = CScriptLexer::StrikeIndicatorBase + element;
        SendScintilla(SCI_INDICSETSTYLE, indicator, long(INDIC_STRIKE));
        SendScintilla(SCI_INDICSETFORE, indicator, ColourOf(formats[element]));
    }
    // Zero matches no real digit count, which makes updateLineNumberWidth measure again: the same
    // number of digits can need another width in a new font.
    m_lineNumberDigits = 0;
    updateLineNumberWidth();
}

void CScrivetView::ApplyEditorOptions(const EditorOptions &options)
{
    // Stored first, because updateLineNumberWidth and updateCaretPane below read m_options and not
    // the argument.
    m_options = options;
    setReadOnly(options.readOnly);
    setWrapMode(options.wordWrap ? WrapWord : WrapNone);
    // Scintilla draws within the limits, so a stored size of 0 is drawn as 1 and 1000 as 256.
    // caretText goes on using the stored size.
    setTabWidth(std::clamp(options.tabSize, SmallestDrawnTab, LargestDrawnTab));
    setIndentationsUseTabs(true);

    setMarginLineNumbers(LineNumberMargin, options.lineNumbers);
    // Hiding the numbers sets the margin to 0 without touching the remembered digit count. If it
    // were kept, showing them again with the same count would return early and leave the margin at
    // zero width.
    m_lineNumberDigits = 0;
    updateLineNumberWidth();
    setMarginWidth(MarkerMargin, 0);
    setCaretLineVisible(options.highlightCurrentLine);
    setBraceMatching(options.matchParentheses ? SloppyBraceMatch : NoBraceMatch);
    setFolding(options.folding ? BoxedTreeFoldStyle : NoFoldStyle, FoldMargin);
    // Without the fold margin there is nothing to click to open a closed fold, so its lines would
    // stay hidden.
    if (!options.folding)
        foldEveryLine(SC_FOLDACTION_EXPAND);
    m_assistance->applyOptions(options);
    // The column depends on the tab size, so the pane can change though the caret has not moved.
    updateCaretPane();
}

void CScrivetView::completeAtCaret()
{
    m_assistance->complete();
}

void CScrivetView::goToDefinition()
{
    // Stays silent when there is no definition; opening the target is left to whoever receives the
    // signal.
    if (const std::optional<CDefinitionTarget> target = m_assistance->definitionAt())
        emit definitionRequested(*target);
}

void CScrivetView::contextMenuEvent(QContextMenuEvent *event)
{
    // The caller owns the menu that QScintilla builds. exec below returns when the menu closes, so
    // the menu lives just long enough.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (!menu) {
        QsciScintilla::contextMenuEvent(event);
        return;
    }
    // The event gives screen coordinates, while Scintilla counts points from the viewport's
    // corner.
    const QPoint at = viewport()->mapFromGlobal(event->globalPos());
    const long clicked = SendScintilla(SCI_POSITIONFROMPOINT, long(at.x()), long(at.y()));
    // The keyboard's menu key asks about the caret.
    m_assistance->addFixes(menu.get(), event->reason() == QContextMenuEvent::Mouse ? clicked : position());
    menu->exec(event->globalPos());
}

// A negative length means from start to the end of the text, styled later as lines come into view;
// any other length is styled at once. With reset, the formats are taken from the document again
// first.
void CScrivetView::ColourRange(int start, int length, bool reset)
{
    if (reset) {
        applyFormats();
        // The strikes are cleared over the whole text, whatever range was asked for, since a
        // change of formats can alter which elements are struck out anywhere.
        const long textLength = SendScintilla(SCI_GETLENGTH);
        for (int element = 0; element < FormatElementCount; ++element) {
            SendScintilla(SCI_SETINDICATORCURRENT, CScriptLexer::StrikeIndicatorBase + element);
            SendScintilla(SCI_INDICATORCLEARRANGE, 0L, textLength);
        }
    }
    const long from = std::max(start, 0);
    if (length < 0) {
        // Styled again as the lines come into view; text not yet styled
        // stays so.
        const long again = lineStart(SendScintilla(SCI_LINEFROMPOSITION, from));
        // Moves the styled end back, never forward. If the line starts at 120 and text is styled
        // up to 300, styling resumes at 120; if only 80 is styled, it stays at 80, as moving to
        // 120 would leave 80 to 120 unstyled for good.
        SendScintilla(SCI_STARTSTYLING, std::min(again, SendScintilla(SCI_GETENDSTYLED)), 0L);
        viewport()->update();
        return;
    }
    m_lexer->restyle(from, from + length);
}

void CScrivetView::foldEveryLine(int action)
{
    // Styling normally follows what is in view, so the rest is brought up to date before an action
    // that covers the whole text.
    m_lexer->styleToEnd();
    SendScintilla(SCI_FOLDALL, long(action));
}

long CScrivetView::position() const
{
    return SendScintilla(SCI_GETCURRENTPOS);
}

long CScrivetView::lineStart(long line) const
{
    return SendScintilla(SCI_POSITIONFROMLINE, line);
}

long CScrivetView::lineEnd(long line) const
{
    return SendScintilla(SCI_GETLINEENDPOSITION, line);
}

QByteArray CScrivetView::bytesBetween(long from, long to) const
{
    // An empty or reversed range gives an empty array, so callers need not test for one. Otherwise
    // the range must lie within the text.
    if (to <= from)
        return QByteArray();
    // Scintilla's pointer holds only until the next call that changes the text or moves its
    // buffer, so the bytes are copied out at once.
    const auto *data = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, from, to - from));
    return QByteArray(data, to - from);
}

void CScrivetView::updateLineNumberWidth()
{
    if (!m_options.lineNumbers) {
        setMarginWidth(LineNumberMargin, 0);
        return;
    }
    // The width is that of one digit more than needed, for space beside the number: 1234 lines
    // have 4 digits and the margin fits "99999". It is set again only when the digit count
    // changes, as from 99 lines to 100.
    const int digits = int(QString::number(std::max(lines(), 1)).size());
    if (digits == m_lineNumberDigits)
        return;
    m_lineNumberDigits = digits;
    setMarginWidth(LineNumberMargin, QString(digits + 1, QLatin1Char('9')));
}

// The caret as the pane counts it: the selection's first position, unless
// that is where the previous selection began; then its last (the end that
// moved).
long CScrivetView::paneCaret() const
{
    const Selection now {SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND)};
    // From a caret at 10, Shift+Right gives 10 to 11: the start has not moved, so the end, 11, is
    // the caret. Shift+Left gives 9 to 10, and the new start, 9, is. Once the selection is
    // recorded, the start before it is used, so asking again gives the same answer.
    const long previousStart = now == m_selection ? m_previousSelectionStart : m_selection.first;
    return now.first != previousStart ? now.first : now.second;
}

void CScrivetView::recordSelection()
{
    const Selection now {SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND)};
    // Recording the same selection twice would make the previous start equal to the present one.
    // After 10 to 10 became 9 to 10, paneCaret would then answer 10 instead of 9.
    if (now == m_selection)
        return;
    m_previousSelectionStart = m_selection.first;
    m_selection = now;
}

QString CScrivetView::caretText() const
{
    const long caret = paneCaret();
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const QByteArray before = bytesBetween(lineStart(line), caret);
    // Counted from the bytes between the line's start and the caret; line and column both start at
    // zero here and are shown from one.
    const long long column = CaretColumn(std::string_view(before.constData(), std::size_t(before.size())),
                                         isUtf8(), m_options.tabSize);
    return Substitute(ResourceString(IDS_CARET_POSITION),
                      {QString::number(line + 1), QString::number(column + 1)});
}

void CScrivetView::updateCaretPane()
{
    if (!m_initialised)
        return;
    const QString text = caretText();
    // Recorded even when the text to show is the same, because paneCaret judges the next selection
    // against this one.
    recordSelection();
    if (text == m_caretText)
        return;
    m_caretText = text;
    emit caretTextChanged(text);
}

bool CScrivetView::canPaste() const
{
    // The clipboard can have no data object at all, hence the null test before its content is
    // asked about.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && canInsertFromMimeData(data) && !isReadOnly();
}

bool CScrivetView::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

// Plain text only, in the script's encoding; text the encoding cannot store
// is refused rather than changed.
QByteArray CScrivetView::fromMimeData(const QMimeData *source, bool &rectangular) const
{
    // Text copied as a rectangle is inserted as ordinary running text.
    rectangular = false;
    const QString text = source->text();
    if (const std::optional<QByteArray> bytes = m_document->encode(text))
        return *bytes;
    // What the encoding can hold goes in; the user learns what was left out.
    QString kept;
    QString left;
    // For a Latin-1 script, "a€b" splits into "ab", which is inserted, and "€", which is named in
    // the message. Both halves of a surrogate pair are above 0xFF, so they stay together in the
    // part left out.
    for (const QChar c : text)
        (c.unicode() <= 0xFF ? kept : left).append(c);
    QApplication::beep();
    // Only the message is the view's to change here.
    emit const_cast<CScrivetView *>(this)->statusReported(IDS_PASTE_LEFT_OUT, left);
    return kept.toLatin1();
}

// True means refused and already reported, so the caller must drop the input. Unlike fromMimeData,
// it takes a text whole or not at all.
bool CScrivetView::refuseUnstorable(const QString &text)
{
    if (isUtf8() || FitsLatin1(text))
        return false;
    QApplication::beep();
    emit statusReported(IDS_CANNOT_STORE, text);
    return true;
}

QString CScrivetView::selectKeyword()
{
    // An existing selection is returned untouched, even one that is not a word.
    if (hasSelectedText())
        return selectedText();
    const long caret = position();
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long start = lineStart(line);
    const QByteArray text = bytesBetween(start, lineEnd(line));
    // KeywordRange works with offsets in the line. With the line at 200 and the caret at 207 it is
    // asked about 7; an answer of 4 to 9 selects 204 to 209. An empty range leaves the caret and
    // selection alone.
    const WordRange word = KeywordRange(std::string_view(text.constData(), std::size_t(text.size())),
                                        std::size_t(caret - start));
    if (word.start == word.end)
        return QString();
    SendScintilla(SCI_SETSEL, start + long(word.start), start + long(word.end));
    return selectedText();
}

QString CScrivetView::selectedLineText() const
{
    const long from = SendScintilla(SCI_GETSELECTIONSTART);
    const long to = SendScintilla(SCI_GETSELECTIONEND);
    // A selection over several lines gives an empty string, the same as no selection.
    if (SendScintilla(SCI_LINEFROMPOSITION, from) != SendScintilla(SCI_LINEFROMPOSITION, to))
        return QString();
    return selectedText();
}

void CScrivetView::printDocument(QPrinter *printer)
{
    // Only a QsciPrinter can lay out the editor's text; for another printer nothing is printed and
    // nothing reported.
    auto *scintillaPrinter = dynamic_cast<QsciPrinter *>(printer);
    if (!scintillaPrinter)
        return;
    printer->setFullPage(false);
    printer->setPageMargins(QMarginsF(MarginInches, MarginInches, MarginInches, MarginInches),
                            QPageLayout::Inch);
    // The caret line's colour is the screen's, not the page's.
    const bool caretLine = m_options.highlightCurrentLine;
    setCaretLineVisible(false);
    // Lines never scrolled into view may have no styles yet and would print without their colours.
    m_lexer->styleToEnd();
    scintillaPrinter->printRange(this);
    setCaretLineVisible(caretLine);
}

void CScrivetView::useSearchFlags(const FindRequest &request)
{
    int flags = 0;
    if (request.wholeWord)
        flags |= SCFIND_WHOLEWORD;
    if (request.matchCase)
        flags |= SCFIND_MATCHCASE;
    // The flags stay set in the view, so each search sets them afresh. Whole words are judged by
    // the word characters that applyFormats installs.
    SendScintilla(SCI_SETSEARCHFLAGS, flags);
}

bool CScrivetView::findNext(const FindRequest &request)
{
    bool wrapped = false;
    if (!findMatch(request, &wrapped))
        return false;
    // Told only after a match was found beyond the end; a search that finds nothing returns false
    // without a message.
    if (wrapped)
        emit statusReported(request.backward ? IDS_PASSED_START : IDS_PASSED_END, QString());
    return true;
}

bool CScrivetView::findMatch(const FindRequest &request, bool *wrapped)
{
    // The search compares bytes, so the text is put in the script's encoding first; what the
    // encoding cannot store cannot occur in the script.
    const std::optional<QByteArray> what = m_document->encode(request.text);
    if (!request.isValid() || !what)
        return false;
    useSearchFlags(request);
    const long length = SendScintilla(SCI_GETLENGTH);
    const long selectionStart = SendScintilla(SCI_GETSELECTIONSTART);
    const long selectionEnd = SendScintilla(SCI_GETSELECTIONEND);
    // Scintilla searches backwards when the start of the target lies after its end, so the same
    // call serves both directions.
    auto search = [&](long from, long to) {
        SendScintilla(SCI_SETTARGETRANGE, from, to);
        return SendScintilla(SCI_SEARCHINTARGET, what->size(), what->constData());
    };
    // From the selection to the end in the search's direction, then around.
    long found = request.backward ? search(selectionStart, 0) : search(selectionEnd, length);
    if (found < 0) {
        // With 500 bytes and 100 to 105 selected, forward looks in 105 to 500, then 0 to 105; the
        // second range takes in the selection, so a sole match is found again. *wrapped is written
        // only on this path, so the caller must set it to false beforehand.
        found = request.backward ? search(length, selectionStart) : search(0, selectionEnd);
        *wrapped = found >= 0;
    }
    if (found < 0)
        return false;
    const long end = SendScintilla(SCI_GETTARGETEND);
    SendScintilla(SCI_SETSEL, found, end);
    return true;
}

bool CScrivetView::replaceNext(const FindRequest &request, const QString &replacement)
{
    if (!request.isValid() || refuseReadOnly())
        return false;
    // Encoded before anything is touched: a replacement that the script cannot store changes
    // neither text nor selection.
    const std::optional<QByteArray> with = m_document->encode(replacement);
    if (!with)
        return false;
    if (hasSelectedText()) {
        // The selection is a match when searching it finds all of it.
        const long from = SendScintilla(SCI_GETSELECTIONSTART);
        const long to = SendScintilla(SCI_GETSELECTIONEND);
        SendScintilla(SCI_SETSEL, from, from);
        bool wrapped = false;
        const bool match = findMatch(request, &wrapped) && SendScintilla(SCI_GETSELECTIONSTART) == from
            && SendScintilla(SCI_GETSELECTIONEND) == to;
        // The trial search has moved the selection, so it is put back whether or not it matched.
        SendScintilla(SCI_SETSEL, from, to);
        if (match) {
            SendScintilla(SCI_SETTARGETRANGE, from, to);
            SendScintilla(SCI_REPLACETARGET, with->size(), with->constData());
            // The caret goes behind the new text so that a forward search does not find a match
            // inside it: with "a" at 10 replaced by "aa", it goes on from 12.
            const long after = from + with->size();
            SendScintilla(SCI_SETSEL, after, after);
        }
    }
    // The result tells whether a further match was selected, not whether a replacement was made.
    // With no match selected to begin with, the call just finds one, and the next call can replace
    // it.
    return findNext(request);
}

int CScrivetView::replaceAll(const FindRequest &request, const QString &replacement)
{
    if (refuseReadOnly())
        return 0;
    const std::optional<QByteArray> what = m_document->encode(request.text);
    const std::optional<QByteArray> with = m_document->encode(replacement);
    // All the refusals come before the undo action opens, so it is never left without its end.
    if (!request.isValid() || isReadOnly() || !what || !with)
        return 0;
    useSearchFlags(request);
    int count = 0;
    long from = 0;
    SendScintilla(SCI_BEGINUNDOACTION);
    for (;;) {
        // The length is asked for each time round, since a replacement can make the text longer or
        // shorter.
        SendScintilla(SCI_SETTARGETRANGE, from, SendScintilla(SCI_GETLENGTH));
        if (SendScintilla(SCI_SEARCHINTARGET, what->size(), what->constData()) < 0)
            break;
        SendScintilla(SCI_REPLACETARGET, with->size(), with->constData());
        // After a replacement the target ends where the new text ends. Going on from there keeps
        // "a" replaced by "aa" from matching its own result without end.
        from = SendScintilla(SCI_GETTARGETEND);
        ++count;
    }
    SendScintilla(SCI_ENDUNDOACTION);
    return count;
}

void CScrivetView::showLine(int line, int linesAbove)
{
    const long last = SendScintilla(SCI_GETLINECOUNT) - 1;
    const long target = std::clamp(long(line), 0L, last);
    // Opens any closed fold that hides the line; the caret would otherwise land on a line not
    // shown.
    SendScintilla(SCI_ENSUREVISIBLE, target);
    SendScintilla(SCI_GOTOLINE, target);
    const long visible = SendScintilla(SCI_VISIBLEFROMDOCLINE, target);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, std::max(visible - linesAbove, 0L));
    updateCaretPane();
}

void CScrivetView::toggleComment()
{
    if (isReadOnly())
        return;
    const long from = SendScintilla(SCI_GETSELECTIONSTART);
    const long to = SendScintilla(SCI_GETSELECTIONEND);
    const long first = SendScintilla(SCI_LINEFROMPOSITION, from);
    long last = SendScintilla(SCI_LINEFROMPOSITION, to);
    // A selection that ends at the start of a line leaves that line out.
    if (last > first && lineStart(last) == to)
        --last;

    // The first character after a line's leading blanks; -1 for a blank line.
    auto textStart = [&](long line) {
        const QByteArray text = bytesBetween(lineStart(line), lineEnd(line));
        const auto at = std::find_if_not(text.begin(), text.end(), IsBlank);
        return at == text.end() ? -1L : lineStart(line) + long(at - text.begin());
    };
    // The first pass only decides and the second edits. Comments come off only if all lines with
    // text have one; otherwise every such line gets "; ", even those commented already. So "a" and
    // "; b" become "; a" and "; ; b", and a second call restores them.
    bool allCommented = true;
    bool anyText = false;
    for (long line = first; line <= last; ++line) {
        const long at = textStart(line);
        if (at < 0)
            continue;
        anyText = true;
        allCommented = allCommented && SendScintilla(SCI_GETCHARAT, at) == ';';
    }
    if (!anyText)
        return;

    SendScintilla(SCI_BEGINUNDOACTION);
    for (long line = first; line <= last; ++line) {
        // Found again for each line, as the edits to the lines above have shifted the positions.
        const long at = textStart(line);
        if (at < 0)
            continue;
        if (!allCommented) {
            SendScintilla(SCI_INSERTTEXT, at, "; ");
            continue;
        }
        // Takes one ";" and at most one space after it: "; x" and ";x" both become "x", and ";; x"
        // becomes "; x".
        const long length = SendScintilla(SCI_GETCHARAT, at + 1) == ' ' ? 2 : 1;
        SendScintilla(SCI_DELETERANGE, at, length);
    }
    SendScintilla(SCI_ENDUNDOACTION);
    // Selects the lines worked on in full, so that giving the command again acts on the same ones.
    SendScintilla(SCI_SETSEL, lineStart(first), lineEnd(last));
}

// From a "(" to after its ")", from a ")" to before its "(": the command
// given twice comes back.
void CScrivetView::goToMatchingParenthesis()
{
    const long caret = position();
    // The character after the caret is tried before the one behind it. In "(a)" a caret at 0 goes
    // to 3; there the ")" behind it leads back to 0. One without a partner gives way to the other,
    // and the beep comes when neither has a match.
    for (long at : {caret, caret - 1}) {
        if (at < 0)
            continue;
        const long c = SendScintilla(SCI_GETCHARAT, at);
        if (c != '(' && c != ')')
            continue;
        // Parentheses match only within code, which takes its styles first.
        m_lexer->styleToEnd();
        const long match = SendScintilla(SCI_BRACEMATCH, at, 0L);
        if (match >= 0) {
            SendScintilla(SCI_GOTOPOS, c == '(' ? match + 1 : match);
            updateCaretPane();
            return;
        }
    }
    QApplication::beep();
}

// Enter keeps the line's leading blanks and adds a level when the line
// opens a rule that it does not close.
void CScrivetView::newLineWithIndent()
{
    const long caret = position();
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    // Only the text before the caret counts, so Enter in the middle of a line judges just the part
    // that stays on it.
    const QByteArray before = bytesBetween(lineStart(line), caret);
    const auto textAt = std::find_if_not(before.begin(), before.end(), IsBlank);
    QByteArray indent(before.constData(), qsizetype(textAt - before.begin()));

    // One unit for each byte, whatever the encoding, so that token offsets are byte offsets too.
    // UTF-8 sequences come out as several odd characters, but the parentheses and "defrule" are
    // ASCII and compare as they should.
    std::u16string wide(std::size_t(before.size()), u'\0');
    for (qsizetype i = 0; i < before.size(); ++i)
        wide[std::size_t(i)] = char16_t(static_cast<unsigned char>(before[i]));
    const std::vector<ColourToken> tokens = ScanColourTokens(wide);
    int depth = 0;
    int ruleDepth = -1; // depth inside the innermost open rule
    bool closesOuter = false; // a ")" closes a form opened on an earlier line
    // For "(defrule a (b)" the rule opens at depth 1, "(b" goes to 2 and ")" back to 1; ruleDepth
    // is still 1, so a level is added. In "(defrule a)" the ")" comes at the rule's own depth and
    // resets it to -1, so none is.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const ColourToken &token = tokens[i];
        if (token.tokenClass != TokenClass::Punctuation)
            continue;
        if (wide[token.offset] == u'(') {
            ++depth;
            const bool rule = i + 1 < tokens.size() && tokens[i + 1].tokenClass == TokenClass::Keyword
                && wide.compare(tokens[i + 1].offset, tokens[i + 1].length, u"defrule") == 0;
            if (rule)
                ruleDepth = depth;
        } else if (wide[token.offset] == u')') {
            closesOuter = closesOuter || depth == 0;
            if (depth == ruleDepth)
                ruleDepth = -1;
            depth = std::max(depth - 1, 0);
        }
    }
    // The actions after a "=>" line are a level in, as the conditions are.
    const bool actionsFollow = QByteArrayView(before).trimmed().startsWith("=>") && !closesOuter && depth == 0;
    if (ruleDepth > 0 || actionsFollow) {
        // Spaces are added only to an indentation made of spaces alone: two spaces and a tab size
        // of 4 give six. An empty indentation, or one with a tab in it, gets a tab.
        const bool spaces = indent.contains(' ') && !indent.contains('\t');
        const int step = std::clamp(m_options.tabSize, SmallestDrawnTab, LargestIndentStep);
        indent += spaces ? QByteArray(step, ' ') : QByteArray(1, '\t');
    }

    // Makes the line break and its indentation a single undo step.
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_NEWLINE);
    if (!indent.isEmpty())
        SendScintilla(SCI_ADDTEXT, indent.size(), indent.constData());
    SendScintilla(SCI_ENDUNDOACTION);
}

// The line where the innermost form still open at a position began; -1
// when there is none within the lines looked at.
long CScrivetView::openingLine(long at) const
{
    // Bounds the work, as this runs while the user types and a form left open could otherwise send
    // it back to the top of a long script.
    constexpr long LinesLookedAt = 2000;
    const long caretLine = SendScintilla(SCI_LINEFROMPOSITION, at);
    // The ")" passed on the way back that have not met their "(" yet. Reading "(a (b)" from its
    // end, ")" makes it 1, the inner "(" brings it to 0, and the outer "(" is met at 0, so its
    // line is the answer.
    int closed = 0;
    for (long line = caretLine; line >= 0 && line > caretLine - LinesLookedAt; --line) {
        const QByteArray bytes = bytesBetween(lineStart(line), line == caretLine ? at : lineEnd(line));
        std::u16string wide(std::size_t(bytes.size()), u'\0');
        for (qsizetype i = 0; i < bytes.size(); ++i)
            wide[std::size_t(i)] = char16_t(static_cast<unsigned char>(bytes[i]));
        const std::vector<ColourToken> tokens = ScanColourTokens(wide);
        for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
            if (token->tokenClass != TokenClass::Punctuation)
                continue;
            if (wide[token->offset] == u')')
                ++closed;
            else if (wide[token->offset] == u'(' && closed-- == 0)
                return line;
        }
    }
    return -1;
}

// A line that begins with ")" or "=>" stands at the indentation of the line
// where its form began.
void CScrivetView::dedentClosingLine(int character)
{
    // ">" is listened for because it completes "=>"; the test of the whole typed text below sorts
    // out any other use.
    if (!m_options.autoIndent || isReadOnly() || (character != ')' && character != '>'))
        return;
    const long caret = position();
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const QByteArray before = bytesBetween(lineStart(line), caret);
    const QByteArray typed = QByteArrayView(before).trimmed().toByteArray();
    // The line must hold nothing else before the caret but blanks, so a ")" typed after other text
    // never moves its line.
    if (typed != ")" && typed != "=>")
        return;
    // Looks from before the typed characters; otherwise the new ")" would count as closing the
    // very form being looked for.
    const long opening = openingLine(caret - typed.size());
    if (opening < 0 || opening == line)
        return;
    const QByteArray openingText = bytesBetween(lineStart(opening), lineEnd(opening));
    const QByteArray indent(openingText.constData(),
                            qsizetype(std::find_if_not(openingText.begin(), openingText.end(), IsBlank)
                                      - openingText.begin()));
    const qsizetype current = before.size() - typed.size();
    // An indentation that is right already is left alone, which avoids an empty undo step.
    if (before.left(current) == indent)
        return;
    SendScintilla(SCI_SETTARGETRANGE, lineStart(line), lineStart(line) + long(current));
    SendScintilla(SCI_REPLACETARGET, long(indent.size()), indent.constData());
    // The caret returns to just after what was typed: with two blanks of indentation and ")" it
    // stands 3 bytes into the line.
    SendScintilla(SCI_GOTOPOS, lineStart(line) + long(indent.size() + typed.size()));
}

// A key that a command of the window is bound to reaches that command, not
// the editor's own key map (where Ctrl+L, for one, cuts the line).
bool CScrivetView::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        // Applies to actions added to the window itself; a view that is its own window has no
        // frame to ask.
        if (QWidget *frame = window(); frame && frame != this) {
            const QList<QAction *> actions = frame->actions();
            for (QAction *action : actions) {
                // A disabled command does not claim its key, which then goes to the editor. For an
                // enabled one the event stays ignored, and Qt lets the shortcut fire instead of
                // sending a key press here.
                if (action->isEnabled() && action->shortcuts().contains(pressed)) {
                    event->ignore();
                    return false;
                }
            }
        }
    }
    const bool handled = QsciScintilla::event(event);
    // Reports an edit as soon as the event that made it has been handled, without waiting for the
    // queued call.
    reportTextChange();
    return handled;
}

bool CScrivetView::refuseReadOnly()
{
    if (!isReadOnly())
        return false;
    QApplication::beep();
    emit statusReported(IDS_READ_ONLY_REFUSED, QString());
    return true;
}

void CScrivetView::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is dropped so that the keypad's Enter and Insert count as pressed without
    // modifiers.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // A read-only script says why a key that would edit it does nothing.
    if (isReadOnly() && IsEditKey(event) && !isListActive()) {
        refuseReadOnly();
        return;
    }
    if (event->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        emit overwriteModeChanged(overwriteMode());
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter in a completion list takes the choice, unless taking it would
    // change nothing: then the list closes and the line breaks.
    if (enter && m_assistance->choiceChangesNothing())
        SendScintilla(SCI_AUTOCCANCEL);
    // Comes after the list may have been closed above, so isListActive is already false in that
    // case and the same key press breaks the line.
    if (enter && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) && !isReadOnly()
        && !isListActive()) {
        if (m_options.autoIndent)
            newLineWithIndent();
        else
            SendScintilla(SCI_NEWLINE);
    } else if (event->text().isEmpty() || isReadOnly() || !refuseUnstorable(event->text())) {
        // Gets keys without text, such as the arrows, and text that the script can store. Text it
        // cannot store is dropped, refuseUnstorable having told the user.
        QsciScintilla::keyPressEvent(event);
    }
    // The editor reports the caret once it has drawn; the pane follows each
    // key at once.
    updateCaretPane();
}

void CScrivetView::inputMethodEvent(QInputMethodEvent *event)
{
    // Only committed text is tested; while a composition is under way the commit string is empty
    // and the event passes. A refused commit is accepted as an event so that it goes no further.
    if (!isReadOnly() && refuseUnstorable(event->commitString())) {
        event->accept();
        return;
    }
    QsciScintilla::inputMethodEvent(event);
}

void CScrivetView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        const QPoint at = event->position().toPoint();
        // This form of the query gives -1 for a point not close to any text, so Ctrl+click in
        // empty space falls through to the ordinary press, as does one on a word without a
        // definition.
        const long clicked = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, long(at.x()), long(at.y()));
        if (clicked >= 0) {
            if (const std::optional<CDefinitionTarget> target = m_assistance->definitionAt(clicked)) {
                emit definitionRequested(*target);
                event->accept();
                return;
            }
        }
    }
    QsciScintilla::mousePressEvent(event);
    const bool plainPress = event->button() == Qt::LeftButton
        && !(event->modifiers() & Qt::ShiftModifier);
    // Read after the base class has placed the caret where the press landed. A Shift press extends
    // a selection begun earlier, so it starts no word drag, which -1 stands for.
    m_dragAnchor = plainPress ? int(position()) : -1;
}

void CScrivetView::mouseMoveEvent(QMouseEvent *event)
{
    // The base class first selects by characters up to the pointer; extendToWords then widens
    // that, starting afresh from the true caret with each move.
    QsciScintilla::mouseMoveEvent(event);
    if (m_options.autoWordSelection && m_dragAnchor >= 0 && (event->buttons() & Qt::LeftButton))
        extendToWords();
}

void CScrivetView::mouseReleaseEvent(QMouseEvent *event)
{
    QsciScintilla::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Releasing the button sets the selection to where it was let go.
    if (m_options.autoWordSelection && m_dragAnchor >= 0 && position() != m_dragAnchor)
        extendToWords();
    m_dragAnchor = -1;
}

// Automatic word selection: once a drag leaves the word it started in, the
// selection grows by whole words at both ends.
void CScrivetView::extendToWords()
{
    const long caret = position();
    const long wordStart = SendScintilla(SCI_WORDSTARTPOSITION, m_dragAnchor, 1L);
    const long wordEnd = SendScintilla(SCI_WORDENDPOSITION, m_dragAnchor, 1L);
    // Within the word where the drag began the selection stays by characters, so part of a word
    // can still be selected.
    if (caret >= wordStart && caret <= wordEnd)
        return;
    const bool forward = caret > m_dragAnchor;
    const long target = forward ? SendScintilla(SCI_WORDENDPOSITION, caret, 1L)
                                : SendScintilla(SCI_WORDSTARTPOSITION, caret, 1L);
    // The second position becomes the caret. In "alpha beta", a drag from 2 to 8 selects 0 to 10.
    // Dragged from 8 to 2, the anchor is the end of "beta", 10, and the caret 0, so the word where
    // the drag began stays selected in both directions.
    SendScintilla(SCI_SETSEL, forward ? wordStart : wordEnd, target);
}
