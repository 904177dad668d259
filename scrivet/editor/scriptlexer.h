// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_SCRIPTLEXER_H
#define SCRIVET_EDITOR_SCRIPTLEXER_H

#include "scrivet/editor/colourscanner.h"
#include "scrivet/editor/foldlevels.h"
#include "scrivet/editor/tokenformat.h"

#include <Qsci/qscilexercustom.h>

#include <array>
#include <string>
#include <vector>

// Styles a script for its editor with the tokens of the colouring scanner,
// on demand, for the lines Scintilla is about to show. Style n is format
// element n: each token class takes its element, a symbol the non-system
// element when it is not one of the built-in names (builtinnames.h),
// and everything else style 0, Symbol. Strike-out, which Scintilla styles
// lack, is drawn with indicator StrikeIndicatorBase + element.
//
// On a line longer than LongLineBytes, a run of one element longer than
// RunPieceBytes alternates, piece by piece, between the element's style and
// its twin (TwinStyleBase + element), which looks the same; parentheses keep
// the element's own style, so that they still match. Scintilla measures a
// line in pieces that end where the style changes, and keeps the widths of
// short pieces: a change on a long line then costs a look-up per piece
// instead of measuring every character of the line again.
//
// It also gives each line its fold level (foldlevels.h): the depth of open
// forms and conditional blocks at the line's start, as the lexical model
// reads them. The nesting at a line's end is kept as the line's state, so
// that styling can start at any line. Styling, line states and fold levels
// live beside the text and never reach the undo history or the modified
// flag.
//
// A request that ends with the lines the editor shows and starts more than
// FarBytes before the first of them (a paint or scroll after a far jump)
// styles only the lines from there to its end: a line's styles depend on
// that line alone, and the nesting at the first line shown is carried
// across the text before it by a scan (NestingAfter). That text stays
// unstyled for Scintilla, which asks for
// it again when it is shown or needed outside a paint; those lines then get
// the very styles a whole pass gives. What reads the styles or fold levels
// of all the text (folding all, matching parentheses, printing) calls
// styleToEnd first.
class CScriptLexer : public QsciLexerCustom
{
    Q_OBJECT

public:
    static constexpr int StrikeIndicatorBase = 8;
    static constexpr int TwinStyleBase = 64;
    static constexpr int LongLineBytes = 1024;
    static constexpr int RunPieceBytes = 16;
    static constexpr long FarBytes = 256 * 1024;

    // The format element a style stands for.
    static constexpr int ElementOfStyle(int style)
    {
        return style >= TwinStyleBase ? style - TwinStyleBase : style;
    }

    explicit CScriptLexer(const TokenFormats &formats, QObject *parent = nullptr);

    const char *language() const override;
    QString description(int style) const override;
    const char *wordCharacters() const override;
    int braceStyle() const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    QColor defaultPaper(int style) const override;

    const TokenFormats &formats() const { return m_formats; }
    // New formats; the editor takes them when it sets the lexer again.
    void setFormats(const TokenFormats &formats);

    void styleText(int start, int end) override;
    void setEditor(QsciScintilla *editor) override;
    // The prefix words of typed operands the script's vocabulary declares:
    // each, with its colon, is coloured as a keyword (colourscanner.h).
    // The editor styles the text again when they change.
    const std::vector<std::string> &operandPrefixes() const { return m_prefixWords; }
    void setOperandPrefixes(std::vector<std::string> words);

    // Styles everything up to the end of the text that is not styled yet.
    void styleToEnd();
    // Styles the lines of [from, to) again (SCI_COLOURISE).
    void restyle(long from, long to);

private:
    // The lines styled while the text before them was left unstyled:
    // [start, end) of the text, valid while the styled text still ends at
    // gapStart and no edit came before start; nesting is the nesting at
    // start. An edit among them leaves end at start: the nesting there is
    // still known, but none of them counts as styled.
    struct ShownLines
    {
        long gapStart = -1;
        long start = 0;
        long end = 0;
        korvax::lexical::Nesting nesting;
    };

    void styleLines(int firstLine, int endLine, korvax::lexical::Nesting nesting);
    bool styleShownLines(int firstLine, int endLine);
    korvax::lexical::Nesting lineNesting(int line) const;
    // Whether line ends with a line feed (alone or after a carriage
    // return) or the text: the scanner carries no state across such ends.
    bool endsScannerLine(int line) const;
    void applyFolding(int firstLine, int lastLine, int chunkStart, std::string_view bytes,
                      korvax::lexical::Nesting nesting);
    void splitLongRuns(int firstLine, int lastLine, int chunkStart, const char *bytes);
    void applyStrikeOut(int chunkStart, int length);
    bool isNonSystemSymbol(const char *text, std::size_t length);

    TokenFormats m_formats;
    std::u16string m_wide;
    std::vector<ColourToken> m_tokens;
    std::vector<std::string> m_prefixWords;
    std::string m_styles;
    bool m_wholeText = false;
    ShownLines m_shown;
    CNestingStates m_states;
};

#endif
