// SPDX-License-Identifier: MIT
#include "lexer_harness.h"

#include "casehash.h"
#include "colour_reference.h"

#include "korvax/symbols/symbols.h"
#include "scrivet/editor/scriptlexer.h"

#include <algorithm>
#include <vector>

namespace korvaxfuzz {

namespace {

using Sci = QsciScintillaBase;

// The elements whose format strikes the text out.
constexpr int kStruck[] = {feComment, feInvalidCharacter, feNonSystemSymbol};

TokenFormats StruckFormats()
{
    // Compare expects a strike-out wherever one of these elements is styled, so the lexer under
    // test has to be built with these formats.
    TokenFormats formats = DefaultTokenFormats();
    for (int element : kStruck)
        formats[element].effects |= TokenFormat::StrikeOut;
    return formats;
}

// Each byte's style as the reference scanner's tokens give it.
std::string ReferenceStyles(std::string_view text)
{
    // One UTF-16 unit per byte makes the scanner's offsets equal byte offsets, even inside
    // multi-byte characters. The cast to unsigned char keeps byte 0xE9 at U+00E9 instead of a
    // sign-extended value.
    std::u16string latin1(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        latin1[i] = char16_t(static_cast<unsigned char>(text[i]));
    // Bytes that no token paints over keep this style.
    std::string styles(text.size(), char(feSymbol));
    for (const ColourToken &token : ReferenceColourTokens(latin1)) {
        int element = FormatElementOf(token.tokenClass);
        // A symbol's class alone does not settle its element. The name is looked up, and one that
        // is unknown (id 0) or a constant is coloured as a non-system symbol.
        if (element < 0 && token.tokenClass == TokenClass::Symbol) {
            const std::string name(text.substr(token.offset, token.length));
            const unsigned int id = AI_Symbol(name.c_str());
            if (id == 0 || AI_IsConstant(id))
                element = NonSystemSymbolElement;
        }
        if (element > 0)
            std::fill_n(styles.begin() + std::ptrdiff_t(token.offset), token.length, char(element));
    }
    return styles;
}

class Styling {
public:
    Styling(QsciScintilla &view, std::string_view text) : m_view(view), m_length(long(text.size())) {}

    void Clear()
    {
        m_view.SendScintilla(Sci::SCI_CLEARDOCUMENTSTYLE);
        for (int element = 0; element < FormatElementCount; ++element) {
            // SCI_INDICATORCLEARRANGE acts on the current indicator, so each element's own is
            // selected first. Marks left from an earlier pass would otherwise be judged as the
            // next one's work.
            m_view.SendScintilla(Sci::SCI_SETINDICATORCURRENT, CScriptLexer::StrikeIndicatorBase + element);
            m_view.SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0L, m_length);
        }
    }

    std::string Compare(const std::string &how, const std::string &expected) const
    {
        for (long i = 0; i < m_length; ++i) {
            const int style = int(m_view.SendScintilla(Sci::SCI_GETSTYLEAT, i));
            if (style != expected[std::size_t(i)])
                return how + ": style " + std::to_string(style) + " at " + std::to_string(i)
                       + " where the reference gives " + std::to_string(int(expected[std::size_t(i)]));
            // A strike must be on exactly where the style is its element: on a comment byte the
            // comment's indicator is set and the other two are not.
            for (int element : kStruck) {
                const bool struck = m_view.SendScintilla(Sci::SCI_INDICATORVALUEAT,
                                                         CScriptLexer::StrikeIndicatorBase + element, i)
                                    != 0;
                if (struck != (style == element))
                    return how + ": the strike-out of element " + std::to_string(element) + " is "
                           + (struck ? "on" : "off") + " at " + std::to_string(i) + ", style "
                           + std::to_string(style);
            }
        }
        return {};
    }

    std::vector<int> FoldLevels() const
    {
        const int lines = int(m_view.SendScintilla(Sci::SCI_GETLINECOUNT));
        std::vector<int> levels;
        for (int line = 0; line < lines; ++line)
            levels.push_back(int(m_view.SendScintilla(Sci::SCI_GETFOLDLEVEL, line)));
        return levels;
    }

private:
    QsciScintilla &m_view;
    long m_length;
};

} // namespace

CLexerCase::CLexerCase() : m_lexer(StruckFormats())
{
    m_view.setLexer(&m_lexer);
    // No undo history: it would grow with every case.
    m_view.SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0L);
}

std::string CLexerCase::Run(std::string_view input)
{
    QsciScintilla &view = m_view;
    std::uint32_t h = Hash(input);
    // The reference works byte by byte and ignores this switch, so the expected styles are the
    // same in both encodings.
    view.setUtf8(h & 1);
    view.SendScintilla(Sci::SCI_CLEARALL);
    // The length is passed along, so null bytes in the input reach the document too.
    view.SendScintilla(Sci::SCI_ADDTEXT, static_cast<unsigned long>(input.size()), input.data());
    const std::string expected = ReferenceStyles(input);
    const int length = int(input.size());

    // Consecutive pieces, their boundaries anywhere.
    std::vector<int> cuts = {0, length};
    // One to six extra cuts, each from 0 to length inclusive. With length 10 and cuts 7, 3, 7 the
    // sorted list is 0, 3, 7, 7, 10, which includes the empty piece 7 to 7. They come from the
    // hash, so an input replays with the same pieces.
    for (std::uint32_t n = 1 + (h >> 1) % 6; n > 0; --n) {
        h = h * 1103515245u + 12345u;
        cuts.push_back(length == 0 ? 0 : int((h >> 8) % std::uint32_t(length + 1)));
    }
    std::sort(cuts.begin(), cuts.end());

    Styling styling(view, input);
    styling.Clear();
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        m_lexer.styleText(cuts[i], cuts[i + 1]);
    if (std::string problem = styling.Compare("in pieces", expected); !problem.empty())
        return problem;
    const std::vector<int> folds = styling.FoldLevels();

    // Cleared again, or a lexer that styled nothing now would pass on the styles of the first
    // round.
    styling.Clear();
    m_lexer.styleText(0, length);
    if (std::string problem = styling.Compare("whole", expected); !problem.empty())
        return problem;
    const std::vector<int> wholeFolds = styling.FoldLevels();
    // The reference gives no fold levels, so the two ways of styling are held against each other.
    for (std::size_t line = 0; line < folds.size() && line < wholeFolds.size(); ++line)
        if (folds[line] != wholeFolds[line])
            return "line " + std::to_string(line) + " has fold level " + std::to_string(wholeFolds[line])
                   + " styled whole and " + std::to_string(folds[line]) + " styled in pieces";

    styling.Clear();
    // There are always at least three cuts, so the subtraction cannot wrap.
    std::vector<std::size_t> order(cuts.size() - 1);
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A Fisher-Yates shuffle: each place from the last down to the second is swapped with one at
    // or before it, so every piece stays in the order exactly once.
    for (std::size_t i = order.size(); i > 1; --i) {
        h = h * 1103515245u + 12345u;
        std::swap(order[i - 1], order[(h >> 8) % i]);
    }
    // A piece may now be styled before the text in front of it has been, so the lexer cannot count
    // on finished styles there. Only styles and strikes are compared for this round, not fold
    // levels.
    for (std::size_t i : order)
        m_lexer.styleText(cuts[i], cuts[i + 1]);
    return styling.Compare("in shuffled pieces", expected);
}

} // namespace korvaxfuzz
