#include "scrivet/editor/scripthighlighter.h"

#include "scrivet/editor/builtinnames.h"
#include "scrivet/editor/charformat.h"

#include <QTextBlock>
#include <QTextLayout>

static_assert(FormatElementOf(TokenClass::Keyword) == feKeyword);
static_assert(FormatElementOf(TokenClass::Directive) == feDirective);
static_assert(FormatElementOf(TokenClass::Integer) == feInteger);
static_assert(FormatElementOf(TokenClass::String) == feString);
static_assert(FormatElementOf(TokenClass::Comment) == feComment);
static_assert(FormatElementOf(TokenClass::InvalidCharacter) == feInvalidCharacter);
static_assert(NonSystemSymbolElement == feNonSystemSymbol);

namespace {

// Lines longer than this keep their shaped glyphs between layouts.
constexpr qsizetype LongLineLength = 4096;

} // namespace

CScriptHighlighter::CScriptHighlighter(QTextDocument *document, const TokenFormats &formats)
    : QSyntaxHighlighter(document)
{
    setFormats(formats);
}

void CScriptHighlighter::setFormats(const TokenFormats &formats)
{
    for (int i = 0; i < FormatElementCount; ++i)
        m_formats[i] = CharFormatOf(formats[i]);
}

void CScriptHighlighter::highlightBlock(const QString &text)
{
    // Qt drops a line's glyphs once it has laid the line out, and shapes the
    // whole line again for each caret placement and each paint: several
    // times a keystroke. For a short line that costs nothing; for a line of
    // a megabyte it is the larger part of the keystroke. A long line keeps
    // its glyphs until its text or formats change.
    currentBlock().layout()->setCacheEnabled(text.size() > LongLineLength);

    const QStringView view(text);
    ScanColourTokens(std::u16string_view(view.utf16(), std::size_t(view.size())), m_tokens);
    for (const ColourToken &token : m_tokens) {
        const int start = int(token.offset);
        const int length = int(token.length);
        int element = FormatElementOf(token.tokenClass);
        if (element < 0 && token.tokenClass == TokenClass::Symbol
            && isNonSystemSymbol(view.mid(start, length)))
            element = NonSystemSymbolElement;
        if (element >= 0)
            setFormat(start, length, m_formats[element]);
    }
}

// Symbol characters are ASCII, so the name's bytes are its characters.
bool CScriptHighlighter::isNonSystemSymbol(QStringView text)
{
    m_name.assign(std::size_t(text.size()), '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        m_name[std::size_t(i)] = char(text.at(i).unicode());
    return !IsBuiltinName(m_name);
}
