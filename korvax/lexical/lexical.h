// SPDX-License-Identifier: MIT
#ifndef KORVAX_LEXICAL_LEXICAL_H
#define KORVAX_LEXICAL_LEXICAL_H

// What every front end needs to know about a script's text, read once and
// the same way for all of them: its tokens with their kinds and byte ranges
// (comments included), its lines in both numberings, its top-level pieces,
// its directives and conditional blocks, its top-level defconsts.
//
// Two numberings of lines exist. The analyzer's: lines from 1, where only a
// line feed ends a line (a CR LF ends at its LF; a lone CR is a character of
// the line). The view's (the editor's and the language server's): lines
// from 0, where "\n", "\r\n" and a lone "\r" each end a line. Columns are
// bytes from the line's start in both.
//
// The tokens follow the analyzer's scanner: a CR LF is one line break, a
// string ends at its closing quote or before the line feed that ends its
// line, a comment runs from ';' to the line feed. Nothing here recurses:
// blocks nested any number deep are read with a stack of their own.

#include "korvax/base/export.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvax::lexical {

// ---------------------------------------------------------------------------
// Lines (lines.cpp)
// ---------------------------------------------------------------------------

// A place in the view's numbering: line from 0, column in bytes from 0.
struct Position {
    int line = 0;
    int column = 0;
    friend bool operator==(const Position &, const Position &) = default;
    friend auto operator<=>(const Position &, const Position &) = default;
};

// Where a line's content ends, before its break, given where the next line
// begins (in the view's numbering).
inline std::size_t ContentEnd(std::string_view text, std::size_t nextLine)
{
    return nextLine >= 2 && text[nextLine - 2] == '\r' && text[nextLine - 1] == '\n' ? nextLine - 2
                                                                                   : nextLine - 1;
}

// The view's positions of offsets met in ascending order, without an index
// of the whole text: for a single pass that needs few positions.
class KORVAX_API LineCursor {
public:
    explicit LineCursor(std::string_view text) : m_text(text) {}
    // Starting at an offset on the line that begins at lineStart.
    LineCursor(std::string_view text, std::size_t offset, int line, std::size_t lineStart)
        : m_text(text), m_offset(offset), m_lineStart(lineStart), m_line(line)
    {
    }
    // The position of an offset at or after the last one asked for.
    Position Advance(std::size_t offset);
    // The offset where the line after the cursor's begins, if one does
    // before limit; the cursor moves onto that line.
    std::optional<std::size_t> NextLine(std::size_t limit);

private:
    std::string_view m_text;
    std::size_t m_offset = 0;
    std::size_t m_lineStart = 0;
    int m_line = 0;
};

// The view's lines of a text. It holds only a few places: the start of every
// 16th line and a place at least every 4 KB of text; any other position is
// found by reading on from the place before it, which is never far. Offsets
// are 32-bit, as the tokens' are; the text must outlive the index.
class KORVAX_API LineIndex {
public:
    explicit LineIndex(std::string_view text);
    // The byte offset of a position; a column past its line's end is
    // clamped to it, a line past the last is null.
    std::optional<std::size_t> Offset(Position at) const;
    Position PositionOf(std::size_t offset) const;
    // The offset where the line starts and where its content ends (before
    // its line break).
    std::size_t LineStart(int line) const;
    std::size_t LineEnd(int line) const;
    int LineCount() const { return m_count; }

private:
    struct Place {
        std::uint32_t offset;
        std::uint32_t line;
        std::uint32_t lineStart;
    };
    static constexpr int kLinesApart = 16;
    static constexpr std::size_t kBytesApart = 4096;

    std::string_view m_text;
    std::vector<Place> m_places;
    int m_count = 1;
};

// The analyzer's lines of a text: where each begins.
class KORVAX_API AnalyzerLines {
public:
    explicit AnalyzerLines(std::string_view text);
    int LineCount() const { return static_cast<int>(m_starts.size()); }
    // The offset of the analyzer's line (from 1) and byte column (from 1):
    // a line or column below 1 counts as 1, a line past the last is the
    // text's end, and so is a column past it.
    std::size_t Offset(int line, int column) const;

private:
    std::size_t m_size;
    std::vector<std::uint32_t> m_starts;
};

// ---------------------------------------------------------------------------
// Tokens (tokens.cpp): the analyzer's scanner's rules, with byte ranges
// ---------------------------------------------------------------------------

enum class TokenKind : std::uint32_t {
    lparen, rparen, hash, arrow,
    keyword,   // defrule defconst load load-random
    logic,     // not and or xor nor xnor nand
    relop,     // less-than ... not-equal, < <= > >= == !=
    directive, // load-if-defined load-if-not-defined else end-if
    integer, symbol, string, comment, invalid
};

// The reserved words of the scanner, each with its kind, in the order of the
// grammar's token codes (ORDER TOKENS, korvax/parser/parser.h). Whatever
// else names them (the colouring, completion, hover) takes them from here.
struct ReservedWord {
    std::string_view word;
    TokenKind kind;
};

inline constexpr ReservedWord kReservedWords[] = {
    {"defrule", TokenKind::keyword},
    {"defconst", TokenKind::keyword},
    {"load", TokenKind::keyword},
    {"load-random", TokenKind::keyword},
    {"not", TokenKind::logic},
    {"and", TokenKind::logic},
    {"xor", TokenKind::logic},
    {"or", TokenKind::logic},
    {"nor", TokenKind::logic},
    {"xnor", TokenKind::logic},
    {"nand", TokenKind::logic},
    {"less-than", TokenKind::relop},
    {"less-or-equal", TokenKind::relop},
    {"greater-than", TokenKind::relop},
    {"greater-or-equal", TokenKind::relop},
    {"equal", TokenKind::relop},
    {"not-equal", TokenKind::relop},
    {"load-if-defined", TokenKind::directive},
    {"load-if-not-defined", TokenKind::directive},
    {"else", TokenKind::directive},
    {"end-if", TokenKind::directive},
};

// Whether word is a reserved word of that kind.
constexpr bool IsReservedWord(std::string_view word, TokenKind kind)
{
    for (const ReservedWord &r : kReservedWords)
        if (r.word == word)
            return r.kind == kind;
    return false;
}

// Eight bytes, as an open document keeps one for every token of its text.
// A word, string or comment longer than kMaxTokenLength is cut there, and
// the rest scanned as text of its own.
struct Token {
    static constexpr std::size_t kMaxTokenLength = (std::size_t(1) << 23) - 1;
    std::uint32_t offset;
    std::uint32_t length : 23; // a string's quotes included
    std::uint32_t closed : 1;  // a string's closing quote was found
    // A bit-field of the same 32-bit type, so that layouts which start a new
    // unit whenever the declared type changes (MSVC, MinGW) also pack it.
    TokenKind kind : 8;
    std::string_view Text(std::string_view source) const { return source.substr(offset, length); }
    std::size_t End() const { return std::size_t(offset) + length; }
};

static_assert(sizeof(Token) == 8);

KORVAX_API std::vector<Token> Tokenize(std::string_view text);

// The tokens of a text one at a time, for a pass that keeps none of them.
class KORVAX_API TokenScanner {
public:
    explicit TokenScanner(std::string_view text) : m_text(text) {}
    // Reading on inside a string that a backslash continued over the line
    // feed before the text, when inString: the first token is the string's
    // rest.
    TokenScanner(std::string_view text, bool inString) : m_text(text), m_inString(inString) {}
    // The next token; false at the end of the text.
    bool Next(Token &token);

private:
    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_inString = false;
};

// A string literal's content as the scanner decodes it.
KORVAX_API std::string StringValue(std::string_view literal);

// ---------------------------------------------------------------------------
// Structure (structure.cpp): nesting; pieces, blocks and defconsts at the
// top level
// ---------------------------------------------------------------------------

// What is open at a place of a text: forms (parentheses) and conditional
// blocks, and what goes on over a line feed there. A reader of a text in
// pieces that end at line feeds (an editor styling some of its lines)
// carries it from one piece to the next: reading a piece from the nesting
// at its start gives what reading the whole text from its beginning gives.
struct Nesting {
    std::uint32_t forms = 0;
    std::uint32_t blocks = 0;
    bool afterHash = false; // a top-level '#' waits for the word naming its directive
    bool inString = false;  // a string goes on over the line feed
    std::uint64_t Depth() const { return std::uint64_t(forms) + blocks; }
    friend bool operator==(const Nesting &, const Nesting &) = default;
    friend auto operator<=>(const Nesting &, const Nesting &) = default;
};

// What a token does to the nesting. A directive takes effect at its word,
// the token after its '#' that is no comment. A ')' with no form open, an
// #else or #end-if with no block open and a '#' inside a form do nothing.
enum class NestingStep : std::uint8_t {
    none,
    openForm,   // '('
    closeForm,  // ')'
    hash,       // '#' at the top level
    openBlock,  // load-if-defined or load-if-not-defined
    elseBlock,  // else: the block's first branch ends, its second begins
    closeBlock, // end-if
};

// The tokens of a text (comments included) with what each does to the
// nesting, read from the nesting at the text's start.
class KORVAX_API NestingReader {
public:
    explicit NestingReader(std::string_view text, Nesting at = {})
        : m_text(text), m_scanner(text, at.inString), m_at(at)
    {
        // Nothing ends a string that goes on into an empty text.
        m_at.inString = at.inString && text.empty();
    }
    // The next token and what it did; false at the end of the text.
    bool Next(Token &token, NestingStep &step);
    // The nesting after the tokens read so far. A string goes on after
    // them only when the last of them is a string the text's end leaves
    // open after a backslash and a line feed (or that the end cuts short).
    const Nesting &At() const { return m_at; }

private:
    std::string_view m_text;
    TokenScanner m_scanner;
    Nesting m_at;
};

// The nesting after a text that starts at the nesting given.
KORVAX_API Nesting NestingAfter(std::string_view text, Nesting at = {});

// A conditional block: #load-if-defined or #load-if-not-defined to #end-if.
// A directive is a '#' at the top level and the next token that is no
// comment (so "# load-if-defined" and a word on the next line are one); a
// load-if directive's define is the next such token when it is a symbol.
// An #else or #end-if belongs to the innermost block still open, and one
// with none open belongs to none.
struct Block {
    static constexpr std::uint32_t kNone = UINT32_MAX;
    std::uint32_t hash;      // offset of the '#' of #load-if-...
    Token directive;         // load-if-defined or load-if-not-defined
    Token define;            // its length 0 when missing
    std::uint32_t elseHash;  // '#' of #else, kNone when none
    std::uint32_t elseEnd;   // the end of its "else" when there is one
    std::uint32_t endHash;   // '#' of #end-if, kNone when unclosed
    std::uint32_t end;       // the end of its "end-if" when closed
    // Where the directive's own text ends: after its define, or after the
    // directive word when there is none.
    std::size_t HeaderEnd() const { return define.length ? define.End() : directive.End(); }
    bool IfDefined() const { return directive.length == std::string_view("load-if-defined").size(); }
};

// A top-level (defconst NAME VALUE) as its text stands.
struct Defconst {
    Token name;
    Token value; // its length 0 when missing
};

// A piece begins at a top-level '(' or '#' and runs to the next; the forms
// inside one never reach into another. An unclosed form holds everything
// after it, as the analyzer reads it.
struct Piece {
    static constexpr std::uint32_t kUnclosed = UINT32_MAX;
    static constexpr std::uint32_t kDirective = UINT32_MAX - 1;
    std::uint32_t begin;
    // The ')' that closes its form; kUnclosed, or kDirective for a '#'.
    std::uint32_t close;
};

struct Structure {
    std::vector<Piece> pieces;
    std::vector<Block> blocks; // in the order of their '#'
    std::vector<Defconst> defconsts;
};

// One pass of the tokens of a text.
KORVAX_API Structure StructureOf(std::string_view text);

// The lines the blocks' tests leave out: for each closed block whose test
// holds says (nothing: it cannot tell, and the block is left alone), the
// lines of the branch that does not count, the directives' own lines
// kept: the branch after "#load-if-defined D" when D does not hold, the
// "#else" branch when it does (the other way round for
// "#load-if-not-defined"). Everything inside a branch left out is out and
// not asked about. Each pair is a first and last 0-based line, in text
// order; blocks nested any depth are read without recursion.
KORVAX_API std::vector<std::pair<int, int>> LeftOutLines(
    const std::vector<Block> &blocks, const LineIndex &lines,
    const std::function<std::optional<bool>(const Block &)> &holds);

} // namespace korvax::lexical

#endif
