// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/scriptlexer.h"

#include "scrivet/editor/builtinnames.h"
#include "scrivet/editor/charformat.h"
#include "scrivet/res/strings.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

static_assert(FormatElementOf(TokenClass::Keyword) == feKeyword);
static_assert(FormatElementOf(TokenClass::Directive) == feDirective);
static_assert(FormatElementOf(TokenClass::Integer) == feInteger);
static_assert(FormatElementOf(TokenClass::String) == feString);
static_assert(FormatElementOf(TokenClass::Comment) == feComment);
static_assert(FormatElementOf(TokenClass::InvalidCharacter) == feInvalidCharacter);
static_assert(NonSystemSymbolElement == feNonSystemSymbol);

namespace {

using Sci = QsciScintillaBase;

// The highest depth a fold level can carry.
constexpr int DeepestFold = Sci::SC_FOLDLEVELNUMBERMASK - Sci::SC_FOLDLEVELBASE;

// The element whose format a style is drawn in: Symbol's for a style that
// stands for none.
int ShownElement(int style)
{
    const int element = CScriptLexer::ElementOfStyle(style);
    return element >= 0 && element < FormatElementCount ? element : int(feSymbol);
}

} // namespace

CScriptLexer::CScriptLexer(const TokenFormats &formats, QObject *parent)
    : QsciLexerCustom(parent)
{
    setFormats(formats);
}

const char *CScriptLexer::language() const
{
    return "Script";
}

QString CScriptLexer::description(int style) const
{
    const int element = ElementOfStyle(style);
    if (element < 0 || element >= FormatElementCount)
        return QString();
    return ResourceString(FormatElementNameId(element));
}

// The characters of a symbol, so that a whole name is one word.
const char *CScriptLexer::wordCharacters() const
{
    return "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
}

// Parentheses in code have no element of their own: Symbol. Those inside
// strings and comments are never matched.
int CScriptLexer::braceStyle() const
{
    return feSymbol;
}

QColor CScriptLexer::defaultColor(int style) const
{
    return ColourOf(m_formats[std::size_t(ShownElement(style))]);
}

QFont CScriptLexer::defaultFont(int style) const
{
    return FontOf(m_formats[std::size_t(ShownElement(style))]);
}

QColor CScriptLexer::defaultPaper(int) const
{
    return QColor(Qt::white);
}

void CScriptLexer::setFormats(const TokenFormats &formats)
{
    m_formats = formats;
    m_shown = ShownLines();
    setDefaultColor(defaultColor(feSymbol));
    setDefaultFont(defaultFont(feSymbol));
    setDefaultPaper(defaultPaper(feSymbol));
    for (int element = 0; element < FormatElementCount; ++element) {
        for (int style : {element, TwinStyleBase + element}) {
            setColor(defaultColor(element), style);
            setFont(defaultFont(element), style);
            setPaper(defaultPaper(element), style);
        }
    }
}

void CScriptLexer::setOperandPrefixes(std::vector<std::string> words)
{
    m_prefixWords = std::move(words);
    m_shown = ShownLines();
}

bool CScriptLexer::endsScannerLine(int line) const
{
    QsciScintilla *text = editor();
    const long end = text->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
    const long c = text->SendScintilla(Sci::SCI_GETCHARAT, end);
    if (end >= text->SendScintilla(Sci::SCI_GETLENGTH) || c == '\n')
        return true;
    return c == '\r' && text->SendScintilla(Sci::SCI_GETCHARAT, end + 1) == '\n';
}

void CScriptLexer::setEditor(QsciScintilla *editor)
{
    if (QsciScintilla *previous = this->editor())
        disconnect(previous, &QsciScintillaBase::SCN_MODIFIED, this, nullptr);
    QsciLexerCustom::setEditor(editor);
    m_shown = ShownLines();
    if (!editor)
        return;
    // An edit before the shown lines moves them and changes the nesting at
    // their start; one among them leaves that nesting as it was, but their
    // styles are to be made again. The notice before an edit comes even
    // while the editor keeps quiet.
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this, [this](int position, int type) {
        constexpr int Edits = Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT
            | Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE;
        if (!(type & Edits) || position >= m_shown.end)
            return;
        if (position < m_shown.start)
            m_shown = ShownLines();
        else
            m_shown.end = m_shown.start;
    });
}

void CScriptLexer::styleToEnd()
{
    QsciScintilla *text = editor();
    if (!text)
        return;
    m_wholeText = true;
    text->SendScintilla(Sci::SCI_COLOURISE, text->SendScintilla(Sci::SCI_GETENDSTYLED), -1L);
    m_wholeText = false;
}

void CScriptLexer::restyle(long from, long to)
{
    m_shown = ShownLines();
    if (QsciScintilla *text = editor())
        text->SendScintilla(Sci::SCI_COLOURISE, from, to);
}

void CScriptLexer::styleText(int start, int end)
{
    QsciScintilla *text = editor();
    if (!text)
        return;
    const long length = text->SendScintilla(Sci::SCI_GETLENGTH);
    const int lastLine = int(text->SendScintilla(Sci::SCI_LINEFROMPOSITION, length));

    // A lone carriage return ends a line on screen but not for the scanner,
    // which reads it as a blank: the pass covers whole scanner lines.
    int firstLine = int(text->SendScintilla(Sci::SCI_LINEFROMPOSITION, std::max(start, 0)));
    while (firstLine > 0 && !endsScannerLine(firstLine - 1))
        --firstLine;
    // A pass to the end of the text takes the empty line after a final line
    // break too, which holds no character for end to fall in: it is the
    // only place where that line gets its fold level.
    int endLine = end >= length ? lastLine
        : int(text->SendScintilla(Sci::SCI_LINEFROMPOSITION,
                                  std::clamp(long(end) - 1, long(start), length)));
    while (endLine < lastLine && !endsScannerLine(endLine))
        ++endLine;
    if (!m_wholeText && styleShownLines(firstLine, endLine))
        return;
    m_shown = ShownLines();
    styleLines(firstLine, endLine, lineNesting(firstLine));
}

korvax::lexical::Nesting CScriptLexer::lineNesting(int line) const
{
    return line > 0 ? m_states.NestingOf(int(editor()->SendScintilla(Sci::SCI_GETLINESTATE, line - 1)))
                    : korvax::lexical::Nesting();
}

bool CScriptLexer::styleShownLines(int firstLine, int endLine)
{
    QsciScintilla *text = editor();
    // Only a request that ends with the lines shown: one that reaches past
    // them walks on through the text (folding, printing).
    const long firstVisible = text->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const long lastVisible = firstVisible + text->SendScintilla(Sci::SCI_LINESONSCREEN) + 2;
    if (endLine > text->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, lastVisible))
        return false;
    const int topLine = int(text->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, firstVisible));
    int shownLine = std::clamp(topLine, firstLine, endLine);
    while (shownLine > firstLine && !endsScannerLine(shownLine - 1))
        --shownLine;
    const long gapStart = text->SendScintilla(Sci::SCI_POSITIONFROMLINE, firstLine);
    const long shownStart = text->SendScintilla(Sci::SCI_POSITIONFROMLINE, shownLine);
    if (shownStart - gapStart <= FarBytes)
        return false;
    const long shownEnd = endLine < int(text->SendScintilla(Sci::SCI_GETLINECOUNT)) - 1
        ? text->SendScintilla(Sci::SCI_POSITIONFROMLINE, endLine + 1)
        : text->SendScintilla(Sci::SCI_GETLENGTH);
    const bool known = m_shown.gapStart == gapStart && m_shown.start <= shownStart;
    if (known && shownEnd <= m_shown.end)
        return true;

    // The nesting from the nearest place it is known at.
    const long from = known ? m_shown.start : gapStart;
    const char *bytes = reinterpret_cast<const char *>(
        text->SendScintilla(Sci::SCI_GETRANGEPOINTER, from, shownStart - from));
    if (!bytes)
        return false;
    const korvax::lexical::Nesting nesting = korvax::lexical::NestingAfter(
        std::string_view(bytes, std::size_t(shownStart - from)), known ? m_shown.nesting : lineNesting(firstLine));
    styleLines(shownLine, endLine, nesting);
    // The text before stays to be styled when it is asked for.
    text->SendScintilla(Sci::SCI_STARTSTYLING, gapStart, 0L);
    m_shown = {gapStart, shownStart, shownEnd, nesting};
    return true;
}

void CScriptLexer::styleLines(int firstLine, int endLine, korvax::lexical::Nesting nesting)
{
    QsciScintilla *text = editor();
    const long length = text->SendScintilla(Sci::SCI_GETLENGTH);
    const int lastLine = int(text->SendScintilla(Sci::SCI_LINEFROMPOSITION, length));
    const long chunkStart = text->SendScintilla(Sci::SCI_POSITIONFROMLINE, firstLine);
    const long chunkEnd = endLine < lastLine
        ? text->SendScintilla(Sci::SCI_POSITIONFROMLINE, endLine + 1)
        : length;
    const std::size_t chunkLength = std::size_t(chunkEnd - chunkStart);

    const char *bytes = reinterpret_cast<const char *>(
        text->SendScintilla(Sci::SCI_GETRANGEPOINTER, chunkStart, long(chunkLength)));
    if (!bytes && chunkLength > 0)
        return;
    // Every byte is one character for the scanner: its rules only name
    // ASCII characters, and a byte outside ASCII continues a string or a
    // comment and is an invalid character elsewhere, as the code point it
    // belongs to would be.
    m_wide.assign(chunkLength, u'\0');
    for (std::size_t i = 0; i < chunkLength; ++i)
        m_wide[i] = char16_t(static_cast<unsigned char>(bytes[i]));
    ScanColourTokens(m_wide, m_tokens, m_prefixWords);

    m_styles.assign(chunkLength, char(feSymbol));
    for (const ColourToken &token : m_tokens) {
        int element = FormatElementOf(token.tokenClass);
        if (element < 0 && token.tokenClass == TokenClass::Symbol
            && isNonSystemSymbol(bytes + token.offset, token.length))
            element = NonSystemSymbolElement;
        if (element > 0)
            std::fill_n(m_styles.begin() + std::ptrdiff_t(token.offset), token.length, char(element));
    }
    splitLongRuns(firstLine, endLine, int(chunkStart), bytes);
    text->SendScintilla(Sci::SCI_STARTSTYLING, chunkStart, 0L);
    text->SendScintilla(Sci::SCI_SETSTYLINGEX, chunkLength, m_styles.data());

    applyFolding(firstLine, endLine, int(chunkStart), bytes ? std::string_view(bytes, chunkLength) : std::string_view(),
                 nesting);
    applyStrikeOut(int(chunkStart), int(chunkLength));
}

void CScriptLexer::splitLongRuns(int firstLine, int lastLine, int chunkStart, const char *bytes)
{
    QsciScintilla *text = editor();
    std::size_t lineStart = 0;
    for (int line = firstLine; line <= lastLine; ++line) {
        const std::size_t lineEnd = line < lastLine
            ? std::size_t(text->SendScintilla(Sci::SCI_POSITIONFROMLINE, line + 1) - chunkStart)
            : m_styles.size();
        if (lineEnd - lineStart > std::size_t(LongLineBytes)) {
            for (std::size_t run = lineStart; run < lineEnd;) {
                const char element = m_styles[run];
                std::size_t next = run + 1;
                while (next < lineEnd && m_styles[next] == element)
                    ++next;
                for (std::size_t i = run + RunPieceBytes; i < next; ++i) {
                    const bool twin = ((i - run) / RunPieceBytes) % 2 != 0;
                    if (twin && bytes[i] != '(' && bytes[i] != ')')
                        m_styles[i] = char(TwinStyleBase + element);
                }
                run = next;
            }
        }
        lineStart = lineEnd;
    }
}

void CScriptLexer::applyFolding(int firstLine, int lastLine, int chunkStart, std::string_view bytes,
                                korvax::lexical::Nesting nesting)
{
    QsciScintilla *text = editor();
    CLineFolds folds(bytes, nesting);
    for (int line = firstLine; line <= lastLine; ++line) {
        const std::size_t lineEnd = line < lastLine
            ? std::size_t(text->SendScintilla(Sci::SCI_POSITIONFROMLINE, line + 1) - chunkStart)
            : bytes.size();
        const LineFold fold = folds.Next(lineEnd);
        int folding = Sci::SC_FOLDLEVELBASE + int(std::min<std::uint64_t>(fold.level, DeepestFold));
        if (fold.header)
            folding |= Sci::SC_FOLDLEVELHEADERFLAG;
        if (text->SendScintilla(Sci::SCI_GETFOLDLEVEL, line) != folding)
            text->SendScintilla(Sci::SCI_SETFOLDLEVEL, line, folding);
        const int state = m_states.StateOf(folds.At());
        if (text->SendScintilla(Sci::SCI_GETLINESTATE, line) != state)
            text->SendScintilla(Sci::SCI_SETLINESTATE, line, state);
    }
}

void CScriptLexer::applyStrikeOut(int chunkStart, int length)
{
    QsciScintilla *text = editor();
    bool any = false;
    for (const TokenFormat &format : m_formats)
        any = any || format.has(TokenFormat::StrikeOut);
    if (!any)
        return;
    for (int element = 0; element < FormatElementCount; ++element) {
        text->SendScintilla(Sci::SCI_SETINDICATORCURRENT, StrikeIndicatorBase + element);
        text->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, chunkStart, length);
    }
    int run = 0;
    while (run < length) {
        const int element = ElementOfStyle(m_styles[std::size_t(run)]);
        int next = run + 1;
        while (next < length && ElementOfStyle(m_styles[std::size_t(next)]) == element)
            ++next;
        if (m_formats[std::size_t(element)].has(TokenFormat::StrikeOut)) {
            text->SendScintilla(Sci::SCI_SETINDICATORCURRENT, StrikeIndicatorBase + element);
            text->SendScintilla(Sci::SCI_INDICATORFILLRANGE, chunkStart + run, next - run);
        }
        run = next;
    }
}

bool CScriptLexer::isNonSystemSymbol(const char *text, std::size_t length)
{
    return !IsBuiltinName(std::string_view(text, length));
}
