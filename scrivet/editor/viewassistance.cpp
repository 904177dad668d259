// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/viewassistance.h"

#include "scrivet/editor/inactivebranches.h"
#include "scrivet/editor/scrivetdoc.h"
#include "scrivet/editor/scrivetview.h"
#include "scrivet/res/strings.h"
#include "scrivet/widgets/idlework.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QToolTip>

#include <cstring>
#include <string_view>

namespace {

// How long the mouse rests before its tip shows.
constexpr int DwellMilliseconds = 500;
// How long the text rests before the dimmed branches are worked out again.
constexpr int InactiveDelayMilliseconds = 300;

const QColor ErrorColour(0xD0, 0x20, 0x20);
const QColor InactiveColour(0xA0, 0xA0, 0xA0);

// Scintilla wants red in the low byte, the reverse of Qt's own packed order: ErrorColour (0xD0,
// 0x20, 0x20) becomes 0x2020D0.
long Bgr(const QColor &colour)
{
    return long(colour.red()) | long(colour.green()) << 8 | long(colour.blue()) << 16;
}

// Decides where a word starts in complete() and which typed characters narrow an open list in
// charAdded(), so both agree on what a word is. The minus counts, which keeps a hyphenated name in
// one piece.
bool IsNameCharacter(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'
        || c == '_';
}

// The kinds a completion list marks with a small picture, in image ids from
// 1; a kind not listed gets none.
struct KindPicture
{
    const char *kind;
    char letter;
    QColor colour;
};
// A row's place fixes its image id: the constructor registers row i as i + 1 and PictureOf()
// returns the same number.
const KindPicture KindPictures[] = {
    {"fact", 'F', QColor(0x20, 0x70, 0xC0)},     {"action", 'A', QColor(0xC0, 0x50, 0x20)},
    {"parameter", 'P', QColor(0x30, 0x90, 0x40)}, {"constant", 'C', QColor(0x80, 0x40, 0xA0)},
    {"define", 'D', QColor(0x90, 0x80, 0x10)},    {"keyword", 'K', QColor(0x50, 0x50, 0x50)},
    {"directive", '#', QColor(0x50, 0x50, 0x50)}, {"file", 'L', QColor(0x40, 0x80, 0x80)},
    {"operation", 'O', QColor(0x50, 0x50, 0x50)},
};

// The search is exact and case-sensitive. "action" stands in row 1 and gives 2; 0 tells
// showCompletion() to add no picture to the entry.
int PictureOf(const QString &kind)
{
    for (int i = 0; i < int(std::size(KindPictures)); ++i)
        if (kind == QLatin1String(KindPictures[i].kind))
            return i + 1;
    return 0;
}

QImage Picture(const KindPicture &picture, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(picture.colour);
    painter.setPen(Qt::NoPen);
    // The half-pixel inset keeps the smoothed edge inside the image.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3);
    QFont font = painter.font();
    // The letter is four pixels smaller than the square, so size has to be above 4.
    font.setPixelSize(size - 4);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(QLatin1Char(picture.letter)));
    return image;
}

} // namespace

// Sets up the view's drawing first and then connects its notices, with this object as receiver, so
// the connections end when it goes. The indicator, marker and list numbers used here are the ones
// the drawing methods use later.
CViewAssistance::CViewAssistance(CScrivetView *view)
    : QObject(view)
    , m_view(view)
{
    using Sci = QsciScintillaBase;
    view->SendScintilla(Sci::SCI_INDICSETSTYLE, ErrorIndicator, long(Sci::INDIC_SQUIGGLE));
    view->SendScintilla(Sci::SCI_INDICSETFORE, ErrorIndicator, Bgr(ErrorColour));
    // This style changes only the colour the text is drawn in, so dimming leaves the lexer's
    // styling untouched.
    view->SendScintilla(Sci::SCI_INDICSETSTYLE, InactiveIndicator, long(Sci::INDIC_TEXTFORE));
    view->SendScintilla(Sci::SCI_INDICSETFORE, InactiveIndicator, Bgr(InactiveColour));
    view->SendScintilla(Sci::SCI_MARKERDEFINE, ErrorMarker, long(Sci::SC_MARK_CIRCLE));
    view->SendScintilla(Sci::SCI_MARKERSETFORE, ErrorMarker, Bgr(ErrorColour));
    view->SendScintilla(Sci::SCI_MARKERSETBACK, ErrorMarker, Bgr(ErrorColour));
    // The mask has one bit for each marker number; 1 << 1 is 2, so this margin shows ErrorMarker
    // alone.
    view->SendScintilla(Sci::SCI_SETMARGINMASKN, CScrivetView::MarkerMargin, long(1 << ErrorMarker));
    view->SendScintilla(Sci::SCI_SETMOUSEDWELLTIME, DwellMilliseconds);
    // Call tips in the colours of the platform's tool tips (the editor's
    // own are grey on white).
    const QPalette palette = QToolTip::palette();
    view->SendScintilla(Sci::SCI_CALLTIPSETBACK, Bgr(palette.color(QPalette::ToolTipBase)));
    view->SendScintilla(Sci::SCI_CALLTIPSETFORE, Bgr(palette.color(QPalette::ToolTipText)));
    view->SendScintilla(Sci::SCI_CALLTIPSETFOREHLT, Bgr(palette.color(QPalette::Link)));

    // Newline and tab take the place of Scintilla's blank and question mark, so labels may contain
    // those. showCompletion() builds its list with these two characters, and the methods that read
    // a choice cut it at the tab; all must change together.
    view->SendScintilla(Sci::SCI_AUTOCSETSEPARATOR, long('\n'));
    view->SendScintilla(Sci::SCI_AUTOCSETTYPESEPARATOR, long('\t'));
    // Scintilla sorts the list itself, so showCompletion() can append entries in whatever order
    // they come.
    view->SendScintilla(Sci::SCI_AUTOCSETORDER, long(Sci::SC_ORDER_PERFORMSORT));
    // Matches the filter in showCompletion(), which also ignores case.
    view->SendScintilla(Sci::SCI_AUTOCSETIGNORECASE, 1L);
    view->SendScintilla(Sci::SCI_AUTOCSETMAXHEIGHT, 12L);
    const int pictureSize = QFontMetrics(view->font()).height();
    for (int i = 0; i < int(std::size(KindPictures)); ++i)
        view->registerImage(i + 1, Picture(KindPictures[i], pictureSize));

    connect(view, &QsciScintillaBase::SCN_CHARADDED, this, &CViewAssistance::charAdded);
    connect(view, qOverload<const char *, int>(&QsciScintillaBase::SCN_USERLISTSELECTION), this,
            &CViewAssistance::listSelected);
    // After Scintilla has closed the list (not inside its notice).
    connect(view, &QsciScintillaBase::SCN_AUTOCCANCELLED, this, [this] {
        if (m_options.callTips)
            QTimer::singleShot(0, this, &CViewAssistance::updateSignature);
    });
    connect(view, &QsciScintillaBase::SCN_DWELLSTART, this, &CViewAssistance::dwellStart);
    connect(view, &QsciScintillaBase::SCN_DWELLEND, this, &CViewAssistance::dwellEnd);
    // Moving the caret refreshes a signature tip that is already up, but does not open one.
    connect(view, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (m_tip == Tip::Signature && (updated & QsciScintillaBase::SC_UPDATE_SELECTION))
            updateSignature();
    });
    // Each text change starts the timer again, so a run of quick keystrokes leads to one pass, 300
    // ms after the last of them.
    m_inactiveTimer.setSingleShot(true);
    m_inactiveTimer.setInterval(InactiveDelayMilliseconds);
    connect(&m_inactiveTimer, &QTimer::timeout, this, &CViewAssistance::redrawInactive);
    connect(view->scriptDocument(), &CScrivetDoc::textChanged, &m_inactiveTimer,
            qOverload<>(&QTimer::start));
}

void CViewAssistance::applyOptions(const EditorOptions &options)
{
    // Has to be worked out before m_options is overwritten. Until the first dimming has run it is
    // true whatever the options say, so that pass gets requested.
    const bool dimmingChanged = !m_inactiveDrawn || options.dimInactiveBranches != m_options.dimInactiveBranches;
    m_options = options;
    m_view->setMarginWidth(CScrivetView::MarkerMargin,
                           options.backgroundAnalysis ? QFontMetrics(m_view->font()).height() : 0);
    // Both drawing methods read m_options, so they come after the assignment. Diagnostics are
    // redrawn each time, which also removes them when the option is switched off.
    drawDiagnostics();
    if (dimmingChanged)
        redrawInactive();
}

// The column counts bytes from the start of the line, not characters: position 47 on a line that
// starts at 40 gives column 7.
CTextPosition CViewAssistance::positionOf(long position) const
{
    using Sci = QsciScintillaBase;
    const long line = m_view->SendScintilla(Sci::SCI_LINEFROMPOSITION, position);
    return {int(line), int(position - m_view->SendScintilla(Sci::SCI_POSITIONFROMLINE, line))};
}

// The reverse of positionOf(), but forgiving, since a diagnostic may be older than the text. A
// line past the end gives the end of the text, a negative column the line's start, and a column
// too large the line's end before its break: on a line from 40 to 50, column 15 gives 50.
long CViewAssistance::positionAt(CTextPosition at) const
{
    using Sci = QsciScintillaBase;
    const long lines = m_view->SendScintilla(Sci::SCI_GETLINECOUNT);
    if (at.line >= lines)
        return m_view->SendScintilla(Sci::SCI_GETLENGTH);
    const long start = m_view->SendScintilla(Sci::SCI_POSITIONFROMLINE, long(at.line));
    const long end = m_view->SendScintilla(Sci::SCI_GETLINEENDPOSITION, long(at.line));
    return std::min(start + std::max(0, at.column), end);
}

long CViewAssistance::clearIndicator(int indicator)
{
    using Sci = QsciScintillaBase;
    const long length = m_view->SendScintilla(Sci::SCI_GETLENGTH);
    // Filling a range acts on the current indicator, so callers can fill straight after this
    // without choosing one again.
    m_view->SendScintilla(Sci::SCI_SETINDICATORCURRENT, indicator);
    m_view->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0L, length);
    return length;
}

void CViewAssistance::setDiagnostics(const QList<CTextDiagnostic> &diagnostics)
{
    m_diagnostics = diagnostics;
    drawDiagnostics();
}

void CViewAssistance::drawDiagnostics()
{
    using Sci = QsciScintillaBase;
    const long length = clearIndicator(ErrorIndicator);
    m_view->SendScintilla(Sci::SCI_MARKERDELETEALL, ErrorMarker);
    // Leaves only after the clearing above, so switching the option off wipes what was drawn. The
    // diagnostics are kept for when it comes back on.
    if (!m_options.backgroundAnalysis)
        return;
    for (const CTextDiagnostic &d : std::as_const(m_diagnostics)) {
        const long start = positionAt(d.start);
        long end = positionAt(d.end);
        // An empty range marks the character it stands before.
        if (end <= start)
            end = std::min(length, start + 1);
        // An empty range at 10 has become 10 to 11 by now. At the very end of the text it stays
        // empty, and only the margin marker shows.
        if (end > start)
            m_view->SendScintilla(Sci::SCI_INDICATORFILLRANGE, start, end - start);
        m_view->SendScintilla(Sci::SCI_MARKERADD, long(d.start.line), ErrorMarker);
    }
}

// The pointers lead into m_diagnostics and hold only until setDiagnostics() replaces the list.
QList<const CTextDiagnostic *> CViewAssistance::diagnosticsAt(long position) const
{
    QList<const CTextDiagnostic *> found;
    if (!m_options.backgroundAnalysis)
        return found;
    for (const CTextDiagnostic &d : m_diagnostics) {
        const long start = positionAt(d.start);
        // At least one position wide, so that an empty range, drawn as one character, can also be
        // pointed at. The end itself does not belong to the range.
        const long end = std::max(positionAt(d.end), start + 1);
        if (position >= start && position < end)
            found.append(&d);
    }
    return found;
}

void CViewAssistance::addFixes(QMenu *menu, long position)
{
    QList<QAction *> fixes;
    for (const CTextDiagnostic *d : diagnosticsAt(position)) {
        for (const QString &suggestion : d->suggestions) {
            auto *fix = new QAction(FormatString(IDS_FIX_REPLACE, suggestion), menu);
            const long start = positionAt(d->start);
            const long end = positionAt(d->end);
            // Takes copies rather than the diagnostic, since the list may be replaced while the
            // menu is open. The positions are those of the moment the menu is built.
            connect(fix, &QAction::triggered, m_view, [view = m_view, start, end, suggestion] {
                using Sci = QsciScintillaBase;
                // Checked when the fix is chosen.
                if (view->isReadOnly())
                    return;
                const QByteArray text = suggestion.toLatin1();
                // Replacing through the target needs no selection.
                view->SendScintilla(Sci::SCI_SETTARGETRANGE, start, end);
                view->SendScintilla(Sci::SCI_REPLACETARGET, long(text.size()), text.constData());
            });
            fixes.append(fix);
        }
    }
    if (fixes.isEmpty())
        return;
    // Null for an empty menu, in which case Qt appends the fixes and the separator instead of
    // inserting them.
    QAction *first = menu->actions().value(0);
    menu->insertActions(first, fixes);
    menu->insertSeparator(first);
}

void CViewAssistance::setGameSettings(const AI_GameSettings &settings)
{
    // The dimmed lines follow the text on their own; the same settings
    // again (every new view is given them) leave them as they are.
    if (m_inactiveDrawn && std::memcmp(&settings, &m_settings, sizeof settings) == 0)
        return;
    m_settings = settings;
    redrawInactive();
}

// Once the first pass has run, later ones happen at once. Before that one idle job is queued, and
// further calls add nothing: the job reads the settings and options as they are when it runs.
void CViewAssistance::redrawInactive()
{
    // A new view's first dimming reads the whole text: it waits until the
    // window is on the screen and the user is idle.
    if (m_inactiveDrawn) {
        updateInactive();
    } else if (!m_inactiveWaiting) {
        m_inactiveWaiting = true;
        RunWhenIdle(this, [this] { updateInactive(); });
    }
}

void CViewAssistance::updateInactive()
{
    using Sci = QsciScintillaBase;
    // Set even if dimming is off, so that switching it on later draws without waiting for idle.
    m_inactiveDrawn = true;
    const long length = clearIndicator(InactiveIndicator);
    if (!m_options.dimInactiveBranches)
        return;
    // Points into Scintilla's own buffer and holds only while the text stays unchanged; filling
    // indicators does not change it.
    const auto *text = reinterpret_cast<const char *>(m_view->SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
    for (const auto &[first, last] :
         InactiveBranchLines(std::string_view(text, std::size_t(length)), m_settings)) {
        const long start = m_view->SendScintilla(Sci::SCI_POSITIONFROMLINE, long(first));
        const long end = m_view->SendScintilla(Sci::SCI_GETLINEENDPOSITION, long(last));
        if (end > start)
            m_view->SendScintilla(Sci::SCI_INDICATORFILLRANGE, start, end - start);
    }
}

// Finds the start of the word at the caret, asks the assist for proposals and lets
// showCompletion() filter them. The result is read from Scintilla, since the filter may have left
// nothing to show.
bool CViewAssistance::complete()
{
    using Sci = QsciScintillaBase;
    if (!m_assist)
        return false;
    long start = m_view->SendScintilla(Sci::SCI_GETCURRENTPOS);
    // With "(up-to" and the caret at 6, this stops at 1, just after the bracket. With no name
    // before the caret the word is empty and every proposal fits.
    while (start > 0 && IsNameCharacter(int(m_view->SendScintilla(Sci::SCI_GETCHARAT, start - 1))))
        --start;
    m_completionStart = start;
    const long caret = m_view->SendScintilla(Sci::SCI_GETCURRENTPOS);
    m_completions = m_assist->complete(m_view->scriptDocument(), positionOf(caret));
    showCompletion(m_completions);
    return m_view->SendScintilla(Sci::SCI_AUTOCACTIVE) != 0;
}

void CViewAssistance::showCompletion(const QList<CCompletionEntry> &entries)
{
    using Sci = QsciScintillaBase;
    const long caret = m_view->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const QByteArray typed = m_view->bytesBetween(m_completionStart, caret).toLower();
    QByteArray list;
    QByteArray onlyLabel;
    int count = 0;
    for (const CCompletionEntry &entry : entries) {
        const QByteArray label = entry.label.toLatin1();
        if (!label.toLower().startsWith(typed))
            continue;
        if (!list.isEmpty())
            list += '\n';
        list += label;
        // An entry with a picture reads label, tab, image id; one without is the bare label.
        if (const int picture = PictureOf(entry.kind))
            list += '\t' + QByteArray::number(picture);
        // Holds the latest match, so it means something only when count ends at 1. The test below
        // compares it exactly, though the filter ignores case: "ABC" typed for a lone "abc" still
        // gets a list, and choosing from it corrects the case.
        onlyLabel = label;
        ++count;
    }
    // A word typed in full that is the only choice needs no list: Enter
    // then breaks the line.
    if (list.isEmpty() || (count == 1 && onlyLabel == m_view->bytesBetween(m_completionStart, caret))) {
        m_view->SendScintilla(Sci::SCI_AUTOCCANCEL);
        return;
    }
    // A list of the view's own: the choice replaces the word itself.
    m_view->SendScintilla(Sci::SCI_USERLISTSHOW, CompletionListId, list.constData());
}

bool CViewAssistance::choiceChangesNothing() const
{
    using Sci = QsciScintillaBase;
    if (m_completionStart < 0 || !m_view->SendScintilla(Sci::SCI_AUTOCACTIVE))
        return false;
    // The first call, without a buffer, only asks for the length; the second copies the text. The
    // extra byte in the buffer is for the closing zero.
    const long length = m_view->SendScintilla(Sci::SCI_AUTOCGETCURRENTTEXT, 0UL, static_cast<const char *>(nullptr));
    QByteArray chosen(qsizetype(length) + 1, '\0');
    m_view->SendScintilla(Sci::SCI_AUTOCGETCURRENTTEXT, 0UL, chosen.data());
    chosen.truncate(qsizetype(length));
    if (const qsizetype type = chosen.indexOf('\t'); type >= 0)
        chosen.truncate(type);
    const long caret = m_view->SendScintilla(Sci::SCI_GETCURRENTPOS);
    return chosen == m_view->bytesBetween(m_completionStart, caret);
}

void CViewAssistance::listSelected(const char *selection, int id)
{
    using Sci = QsciScintillaBase;
    // A start of -1 means no word is being completed, so there is nothing to replace.
    if (id != CompletionListId || !selection || m_completionStart < 0)
        return;
    QByteArray chosen(selection);
    if (const qsizetype type = chosen.indexOf('\t'); type >= 0)
        chosen.truncate(type);
    // Read now rather than when the list opened, so letters typed since then are replaced too.
    const long caret = m_view->SendScintilla(Sci::SCI_GETCURRENTPOS);
    m_view->SendScintilla(Sci::SCI_SETTARGETRANGE, m_completionStart, caret);
    m_view->SendScintilla(Sci::SCI_REPLACETARGET, long(chosen.size()), chosen.constData());
    // Puts the caret behind the new word: a start of 10 and a choice of 5 bytes give 15.
    m_view->SendScintilla(Sci::SCI_GOTOPOS, m_completionStart + long(chosen.size()));
    m_completionStart = -1;
    // A list and a call tip do not show together: the tip comes back.
    if (m_options.callTips)
        updateSignature();
}

void CViewAssistance::charAdded(int character)
{
    using Sci = QsciScintillaBase;
    if (m_view->isReadOnly())
        return;
    // The call tip first: showing one closes a completion list.
    if (m_options.callTips && (character == '(' || character == ' ' || character == ')'))
        updateSignature();
    // Asked after the call tip, which may just have closed the list.
    const bool listed = m_view->SendScintilla(Sci::SCI_AUTOCACTIVE) != 0;
    if (listed && IsNameCharacter(character)) {
        // Narrow the list to what the word now begins with.
        showCompletion(m_completions);
    } else if (m_options.autoCompletion && (character == '(' || character == ' ')) {
        // A blank inside an open form is an argument position.
        bool inForm = character == '(';
        if (!inForm) {
            const long caret = m_view->SendScintilla(Sci::SCI_GETCURRENTPOS);
            const long line = m_view->SendScintilla(Sci::SCI_LINEFROMPOSITION, caret);
            const QByteArray before =
                m_view->bytesBetween(m_view->SendScintilla(Sci::SCI_POSITIONFROMLINE, line), caret - 1);
            // The text before the blank decides, on this line only. "(foo" has one bracket open
            // and completes; "(foo)" is balanced and does not. A semicolon anywhere before the
            // blank also rules it out.
            inForm = before.count('(') > before.count(')') && !before.endsWith('(')
                && !before.contains(';') && !before.trimmed().isEmpty();
        }
        if (inForm)
            complete();
    }
}

// Shows, moves or removes the tip to suit the caret, so callers need not know which is due.
void CViewAssistance::updateSignature()
{
    using Sci = QsciScintillaBase;
    if (!m_assist || !m_options.callTips)
        return;
    const long caret = m_view->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const std::optional<CSignatureHint> hint = m_assist->signature(m_view->scriptDocument(), positionOf(caret));
    if (!hint) {
        // Cancels only a signature tip; a hover tip is left to dwellEnd().
        if (m_tip == Tip::Signature) {
            m_view->SendScintilla(Sci::SCI_CALLTIPCANCEL);
            m_tip = Tip::None;
        }
        return;
    }
    const QByteArray label = hint->label.toUtf8();
    m_view->SendScintilla(Sci::SCI_CALLTIPSHOW, caret, label.constData());
    // A negative start means that no parameter is to be highlighted.
    if (hint->activeStart >= 0)
        m_view->SendScintilla(Sci::SCI_CALLTIPSETHLT, long(hint->activeStart), long(hint->activeEnd));
    // Takes over from a hover tip as well, so a later dwellEnd() does not cancel the signature.
    m_tip = Tip::Signature;
    m_signature = *hint;
}

std::optional<CSignatureHint> CViewAssistance::shownSignature() const
{
    // Scintilla can close a tip by itself without m_tip changing, so both are asked.
    if (m_tip != Tip::Signature || !m_view->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE))
        return std::nullopt;
    return m_signature;
}

// Diagnostic messages come first and go into a Qt tool tip, which leaves a call tip alone. Only
// where there are none is the assist asked about the name.
void CViewAssistance::dwellStart(int position, int x, int y)
{
    using Sci = QsciScintillaBase;
    if (position < 0)
        return;
    QStringList messages;
    for (const CTextDiagnostic *d : diagnosticsAt(position))
        messages.append(d->message);
    if (!messages.isEmpty()) {
        QToolTip::showText(m_view->viewport()->mapToGlobal(QPoint(x, y)), messages.join(QLatin1Char('\n')),
                           m_view->viewport());
        return;
    }
    // Hover text uses the same call tip as the signature, and a call tip would close an open list,
    // so it gives way to both.
    if (!m_assist || !m_options.callTips || m_tip == Tip::Signature
        || m_view->SendScintilla(Sci::SCI_AUTOCACTIVE))
        return;
    const QString text = m_assist->hover(m_view->scriptDocument(), positionOf(position));
    if (text.isEmpty())
        return;
    m_view->SendScintilla(Sci::SCI_CALLTIPSHOW, long(position), text.toUtf8().constData());
    m_tip = Tip::Hover;
}

// Runs when the mouse moves on; a signature tip stays, as it belongs to the caret.
void CViewAssistance::dwellEnd()
{
    QToolTip::hideText();
    if (m_tip == Tip::Hover) {
        m_view->SendScintilla(QsciScintillaBase::SCI_CALLTIPCANCEL);
        m_tip = Tip::None;
    }
}

std::optional<CDefinitionTarget> CViewAssistance::definitionAt(std::optional<long> position)
{
    if (!m_assist)
        return std::nullopt;
    // Tests whether a position was given, not its value, so 0 means the start of the text and not
    // the caret.
    const long at = position ? *position : m_view->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    return m_assist->definition(m_view->scriptDocument(), positionOf(at));
}
