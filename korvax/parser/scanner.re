// SPDX-License-Identifier: MIT
/* The lexical scanner of script files.
 *
 * Reads the whole input of the running parse (AI_ScanRestart) at its first
 * token, then matches it in place: the text ends with a NUL of its own,
 * which is the end only where the text ends (the text may hold NUL bytes,
 * which are invalid characters). A CR LF is read as one line feed wherever
 * it stands, as text-mode reading would deliver it, so the text is never
 * copied to translate its line ends; a lone CR is a character of its own.
 * Counts lines in AI_nParseLine, leaves each token's place in AI_tokenPlace
 * and its value in AI_tokenValue: the text of a symbol (in one of two alternating
 * buffers, so the two most recent symbols stay valid together), the decoded
 * text of a string literal (in the string buffer, valid until the next
 * literal), the value of an integer, the index of a typed operand's prefix
 * word (a word the language options declare, with the colon after it, is one
 * token). Nothing is allocated per token, and no
 * token, however long, needs more memory than the text itself.
 */

#include "korvax/base/textinput.h"
#include "korvax/parser/context_p.h"
#include "korvax/parser/parser.h"
#include "korvax/symbols/symbols.h"
#include "grammar.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#  include <emmintrin.h>
#endif

namespace {

using Byte = unsigned char;

constexpr std::size_t kSymbolSize = 1024;
constexpr std::size_t kStringReserve = 4096;

KORVAX_PARSE_LOCAL korvax::CTextInput *s_pInput = nullptr;
KORVAX_PARSE_LOCAL bool s_bLoaded = false;
// The text of the input with its final NUL, only read: it may be an open
// document's text that others read at the same time.
const Byte s_aEmpty[1] = {0};
KORVAX_PARSE_LOCAL Byte const *s_pCursor = s_aEmpty;
KORVAX_PARSE_LOCAL Byte const *s_pLimit = s_aEmpty;
// The first byte of the text.
KORVAX_PARSE_LOCAL Byte const *s_pText = s_aEmpty;
// Where the line being read begins, for the columns.
KORVAX_PARSE_LOCAL Byte const *s_pLineStart = s_aEmpty;
KORVAX_PARSE_LOCAL bool s_bInString = false;
// Where the string literal being read began: its place and its text after
// the opening quote.
KORVAX_PARSE_LOCAL int s_nStringLine = 1;
KORVAX_PARSE_LOCAL int s_nStringColumn = 1;
KORVAX_PARSE_LOCAL Byte const *s_pStringText = s_aEmpty;

// A symbol longer than the buffer is delivered cut to kSymbolSize - 1.
KORVAX_PARSE_LOCAL char s_aszSymbols[2][kSymbolSize];
KORVAX_PARSE_LOCAL int s_nNextSymbol = 0;

// Keeps its capacity, so only a literal longer than every earlier one
// allocates.
thread_local std::string s_strString;

// The bytes of a symbol: [-0-9A-Za-z_].
struct SymbolBytes {
    bool a[256] = {};
    constexpr SymbolBytes()
    {
        a[static_cast<unsigned char>('-')] = a[static_cast<unsigned char>('_')] = true;
        for (int c = '0'; c <= '9'; ++c)
            a[c] = true;
        for (int c = 'A'; c <= 'Z'; ++c)
            a[c] = a[c + 'a' - 'A'] = true;
    }
};
constexpr SymbolBytes kSymbolBytes;

// The end of the run of symbol bytes that begins at p, sixteen bytes at a
// time where the text has as many left (symbols are most of a script's
// bytes).
Byte const *SymbolRunEnd(Byte const *p)
{
#if defined(__SSE2__)
    Byte const *const pLimit = s_pLimit;
    const auto within = [](__m128i v, char cFirst, char nCount) {
        // Signed order after a shift that brings cFirst to the smallest value.
        const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - cFirst)));
        return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + nCount)));
    };
    while (pLimit - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<__m128i const *>(p));
        // Bit 5 set turns capitals into small letters and no other byte into one.
        const __m128i lower = _mm_or_si128(v, _mm_set1_epi8(0x20));
        __m128i symbol = _mm_or_si128(within(lower, 'a', 26), within(v, '0', 10));
        symbol = _mm_or_si128(symbol, _mm_cmpeq_epi8(v, _mm_set1_epi8('-')));
        symbol = _mm_or_si128(symbol, _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
        const unsigned nOther = ~static_cast<unsigned>(_mm_movemask_epi8(symbol)) & 0xFFFFu;
        if (nOther != 0)
            return p + std::countr_zero(nOther);
        p += 16;
    }
#endif
    while (kSymbolBytes.a[*p])
        ++p;
    return p;
}

// The bytes of a run inside a string literal, NUL aside: all but the quote,
// the backslash, the line feed and the CR, which may begin a line end.
struct StringBytes {
    bool a[256] = {};
    constexpr StringBytes()
    {
        for (int c = 1; c < 256; ++c)
            a[c] = c != '"' && c != '\\' && c != '\n' && c != '\r';
    }
};
constexpr StringBytes kStringBytes;

// The end of the run of string content that begins at p; a NUL is content
// unless it is the one that ends the text.
Byte const *StringRunEnd(Byte const *p)
{
    for (;;) {
        while (kStringBytes.a[*p])
            ++p;
        if (*p != '\0' || p == s_pLimit)
            return p;
        ++p;
    }
}

// Copies nLength bytes in fixed-size moves, two of them overlapping where
// the length is not a multiple: a copy of a variable length would become a
// string instruction whose start-up costs more than a short symbol's copy.
void CopyBytes(char *pTo, Byte const *pFrom, std::size_t nLength)
{
    if (nLength >= 16) {
        std::size_t i = 0;
        for (; i + 16 < nLength; i += 16)
            std::memcpy(pTo + i, pFrom + i, 16);
        std::memcpy(pTo + nLength - 16, pFrom + nLength - 16, 16);
    } else if (nLength >= 8) {
        std::memcpy(pTo, pFrom, 8);
        std::memcpy(pTo + nLength - 8, pFrom + nLength - 8, 8);
    } else if (nLength >= 4) {
        std::memcpy(pTo, pFrom, 4);
        std::memcpy(pTo + nLength - 4, pFrom + nLength - 4, 4);
    } else {
        for (std::size_t i = 0; i < nLength; ++i)
            pTo[i] = static_cast<char>(pFrom[i]);
    }
}

char const *CopySymbol(Byte const *pText, std::size_t nLength)
{
    char *pszSymbol = s_aszSymbols[s_nNextSymbol];
    nLength = std::min(nLength, kSymbolSize - 1);
    CopyBytes(pszSymbol, pText, nLength);
    pszSymbol[nLength] = '\0';
    s_nNextSymbol ^= 1;
    return pszSymbol;
}

void BeginString()
{
    if (s_strString.capacity() < kStringReserve)
        s_strString.reserve(kStringReserve);
    s_strString.clear();
}

void AppendString(Byte const *pText, std::size_t nLength)
{
    s_strString.append(reinterpret_cast<char const *>(pText), nLength);
}

int Column(Byte const *p)
{
    return AI_ColumnAt(static_cast<std::size_t>(p - s_pLineStart));
}

// A line feed was read; the next line begins at pNext. The counter stops at
// the largest int instead of overflowing.
void NewLine(Byte const *pNext)
{
    if (AI_nParseLine < INT_MAX)
        ++AI_nParseLine;
    s_pLineStart = pNext;
}

void SetPlace(int nFirstLine, int nFirstColumn, Byte const *pEnd)
{
    AI_tokenPlace.first_line = nFirstLine;
    AI_tokenPlace.first_column = nFirstColumn;
    AI_tokenPlace.last_line = AI_nParseLine;
    AI_tokenPlace.last_column = Column(pEnd);
}

// The empty range at the end of the text, for a scan on line nLine at pFrom
// of a line that began at pLineStart.
AI_SourceRange EndOfText(int nLine, Byte const *pFrom, Byte const *pLineStart)
{
    while ((pFrom = static_cast<Byte const *>(
                std::memchr(pFrom, '\n', static_cast<std::size_t>(s_pLimit - pFrom))))) {
        pLineStart = ++pFrom;
        if (nLine < INT_MAX)
            ++nLine;
    }
    const int nColumn = AI_ColumnAt(static_cast<std::size_t>(s_pLimit - pLineStart));
    return {nLine, nColumn, nLine, nColumn};
}

// Reads the whole input into memory; the scan starts at its first byte. A
// failure names the line that the reading reached.
void Load()
{
    s_bLoaded = true;
    if (!s_pInput)
        return;
    char const *pszFailure = nullptr;
    try {
        if (!s_pInput->Load())
            pszFailure = "input in flex scanner failed";
    } catch (const std::bad_alloc &) {
        pszFailure = "out of memory";
    }
    if (Byte const *pText = reinterpret_cast<Byte const *>(s_pInput->Text())) {
        s_pText = s_pCursor = s_pLineStart = pText;
        s_pLimit = pText + s_pInput->Size();
    }
    if (pszFailure) {
        const int nLine = EndOfText(AI_nParseLine, s_pCursor, s_pLineStart).first_line;
        s_pText = s_pCursor = s_pLimit = s_pLineStart = s_aEmpty;
        throw AI_CScanFailure(AI_pszParseFilename, nLine, pszFailure);
    }
}

// Whether the word from pWord to pEnd is a prefix word of typed operands
// in the running parse's language options; its index is left in
// AI_tokenValue.number.
bool IsOperandPrefix(Byte const *pWord, Byte const *pEnd)
{
    if (!AI_pLanguageOptions)
        return false;
    const std::string_view word(reinterpret_cast<char const *>(pWord),
                                static_cast<std::size_t>(pEnd - pWord));
    const auto &prefixes = AI_pLanguageOptions->operandPrefixes;
    for (std::size_t i = 0; i < prefixes.size(); ++i)
        if (prefixes[i].word == word) {
            AI_tokenValue.number = static_cast<int>(i);
            return true;
        }
    return false;
}

// One character as a text, the text of an invalid character.
struct CharText {
    explicit CharText(Byte c) : sz{static_cast<char>(c), '\0'} {}
    char sz[2];
};

/*!re2c
    re2c:define:YYCTYPE = Byte;
    re2c:define:YYCURSOR = pCursor;
    re2c:define:YYMARKER = pMarker;
    re2c:define:YYLIMIT = s_pLimit;
    re2c:yyfill:enable = 0;
    re2c:eof = 0;
*/

} // namespace

KORVAX_PARSE_LOCAL AI_TokenValue AI_tokenValue;
KORVAX_PARSE_LOCAL AI_RawString AI_stringRaw;
KORVAX_PARSE_LOCAL AI_SourceRange AI_tokenPlace;

int AI_ScanToken()
{
    if (!s_bLoaded)
        Load();
    Byte const *pCursor = s_pCursor;
    Byte const *pMarker = pCursor;
    Byte const *pToken;
    int nCode;
    if (s_bInString)
        goto string;

tokens:
    for (;;) {
        // The blanks between tokens, nearly always one space or a line's
        // indentation, skipped before the automaton dispatches.
        while (*pCursor == ' ' || *pCursor == '\t')
            ++pCursor;
        pToken = pCursor;
    /*!local:re2c
        // ORDER TOKENS: the keyword and operator rules deliver the token
        // codes of AI_Token. Longest match first, then the rule listed
        // first: so keywords are reserved (load-random is one token, loader
        // a symbol) and 42 is an integer, not a symbol. A word (a keyword,
        // or an integer without a plus sign) that more symbol bytes follow
        // is part of the longer symbol: "word" and "symbol" below finish
        // the symbol rule's longest match with a table, which is faster
        // than the automaton's comparisons.
        "=>"                    { nCode = TOK_ARROW; break; }
        "#"                     { nCode = '#'; break; }
        "("                     { nCode = '('; break; }
        ")"                     { nCode = ')'; break; }
        "defrule"               { nCode = TOK_RW_DEFRULE; goto word; }
        "defconst"              { nCode = TOK_RW_DEFCONST; goto word; }
        "load"                  { nCode = TOK_RW_LOAD; goto word; }
        "load-random"           { nCode = TOK_RW_LOAD_RANDOM; goto word; }
        "not"                   { nCode = TOK_RW_NOT; goto word; }
        "and"                   { nCode = TOK_RW_AND; goto word; }
        "xor"                   { nCode = TOK_RW_XOR; goto word; }
        "or"                    { nCode = TOK_RW_OR; goto word; }
        "nor"                   { nCode = TOK_RW_NOR; goto word; }
        "xnor"                  { nCode = TOK_RW_XNOR; goto word; }
        "nand"                  { nCode = TOK_RW_NAND; goto word; }
        "less-than"             { nCode = TOK_RW_LESS_THAN; goto word; }
        "less-or-equal"         { nCode = TOK_RW_LESS_OR_EQUAL; goto word; }
        "greater-than"          { nCode = TOK_RW_GREATER_THAN; goto word; }
        "greater-or-equal"      { nCode = TOK_RW_GREATER_OR_EQUAL; goto word; }
        "equal"                 { nCode = TOK_RW_EQUAL; goto word; }
        "not-equal"             { nCode = TOK_RW_NOT_EQUAL; goto word; }
        "<"                     { nCode = TOK_RW_LESS_THAN; break; }
        "<="                    { nCode = TOK_RW_LESS_OR_EQUAL; break; }
        ">"                     { nCode = TOK_RW_GREATER_THAN; break; }
        ">="                    { nCode = TOK_RW_GREATER_OR_EQUAL; break; }
        "=="                    { nCode = TOK_RW_EQUAL; break; }
        "!="                    { nCode = TOK_RW_NOT_EQUAL; break; }
        "load-if-defined"       { nCode = TOK_D_LOAD_IF_DEFINED; goto word; }
        "load-if-not-defined"   { nCode = TOK_D_LOAD_IF_NOT_DEFINED; goto word; }
        "else"                  { nCode = TOK_D_ELSE; goto word; }
        "end-if"                { nCode = TOK_D_END_IF; goto word; }

        // The parser converts the text and answers the token code.
        "+" [0-9]+              { goto integer; }
        "-"? [0-9]+             { if (kSymbolBytes.a[*pCursor]) goto symbol; goto integer; }
        [-0-9A-Za-z_]           { goto symbol; }
        ["]                     {
                                    s_nStringLine = AI_nParseLine;
                                    s_nStringColumn = Column(pToken);
                                    s_pStringText = pCursor;
                                    BeginString();
                                    s_bInString = true;
                                    goto string;
                                }
        // The line feed that ends a comment is left for the line count.
        ";"                     {
                                    Byte const *pEnd = static_cast<Byte const *>(std::memchr(
                                        pCursor, '\n', static_cast<std::size_t>(s_pLimit - pCursor)));
                                    pCursor = pEnd ? pEnd : s_pLimit;
                                    continue;
                                }
        [ \t]+                  { continue; }
        "\r"? "\n"              { NewLine(pCursor); continue; }
        // Everything else, bytes 0x80-0xFF and NUL included, is not script
        // text. When the analysis goes on after errors, the scan goes on
        // after it.
        [^]                     {
                                    s_pCursor = pCursor;
                                    SetPlace(AI_nParseLine, Column(pToken), pCursor);
                                    AI_pParser->ScanError(CharText(*pToken).sz);
                                    continue;
                                }
        $                       {
                                    s_pCursor = pCursor;
                                    SetPlace(AI_nParseLine, Column(pToken), pToken);
                                    return 0;
                                }
    */
    }
    s_pCursor = pCursor;
    SetPlace(AI_nParseLine, Column(pToken), pCursor);
    return nCode;

word:
    if (!kSymbolBytes.a[*pCursor] && (*pCursor != ':' || !IsOperandPrefix(pToken, pCursor))) {
        s_pCursor = pCursor;
        SetPlace(AI_nParseLine, Column(pToken), pCursor);
        return nCode;
    }
symbol:
    pCursor = SymbolRunEnd(pCursor);
    // A prefix word of typed operands with its colon is one token.
    if (*pCursor == ':' && IsOperandPrefix(pToken, pCursor)) {
        ++pCursor;
        s_pCursor = pCursor;
        SetPlace(AI_nParseLine, Column(pToken), pCursor);
        return TOK_OPERAND_PREFIX;
    }
    AI_tokenValue.text = CopySymbol(pToken, static_cast<std::size_t>(pCursor - pToken));
    s_pCursor = pCursor;
    SetPlace(AI_nParseLine, Column(pToken), pCursor);
    return TOK_SYMBOL;

integer:
    {
        s_pCursor = pCursor;
        SetPlace(AI_nParseLine, Column(pToken), pCursor);
        return AI_pParser->tok_integer(reinterpret_cast<char const *>(pToken),
                                       static_cast<std::size_t>(pCursor - pToken), AI_tokenValue.number);
    }

string:
    for (;;) {
        pToken = pCursor;
    /*!local:re2c
        // Inside a string, bytes 0x80-0xFF are content like any other, and
        // so is a CR that no LF follows. The run goes on in StringRunEnd,
        // as the symbol rule's does.
        [^"\\\n]                {
                                    pCursor = StringRunEnd(pCursor);
                                    AppendString(pToken, static_cast<std::size_t>(pCursor - pToken));
                                    continue;
                                }
        "\\a"                   { s_strString += '\a'; continue; }
        "\\b"                   { s_strString += '\b'; continue; }
        "\\f"                   { s_strString += '\f'; continue; }
        "\\n"                   { s_strString += '\n'; continue; }
        "\\r"                   { s_strString += '\r'; continue; }
        "\\t"                   { s_strString += '\t'; continue; }
        "\\v"                   { s_strString += '\v'; continue; }
        "\\" [^\n]              { s_strString += static_cast<char>(pToken[1]); continue; }
        // A backslash at the end of a line continues the literal on the
        // next.
        "\\" "\r"? "\n"          { NewLine(pCursor); continue; }
        // A literal cannot hold a line end; it is reported on the next
        // line, as a line feed. When the analysis goes on after errors, the
        // literal ends there.
        "\r"? "\n"              {
                                    NewLine(pCursor);
                                    s_pCursor = pCursor;
                                    SetPlace(AI_nParseLine, 1, pCursor);
                                    AI_pParser->ScanError(CharText('\n').sz);
                                    s_bInString = false;
                                    goto tokens;
                                }
        ["]                     {
                                    s_bInString = false;
                                    AI_tokenValue.text = s_strString.c_str();
                                    AI_stringRaw = {reinterpret_cast<char const *>(s_pStringText),
                                                    static_cast<std::size_t>(pToken - s_pStringText)};
                                    s_pCursor = pCursor;
                                    SetPlace(s_nStringLine, s_nStringColumn, pCursor);
                                    return TOK_STRING;
                                }
        // Only a backslash that is the input's last byte gets here: it is
        // dropped and end of input follows, which leaves the literal
        // unterminated.
        "\\"                    { continue; }
        $                       {
                                    s_pCursor = pCursor;
                                    SetPlace(AI_nParseLine, Column(pToken), pToken);
                                    return 0;
                                }
    */
    }
}

AI_SourceRange AI_ScanEndOfInput()
{
    if (!s_bLoaded)
        Load();
    return EndOfText(AI_nParseLine, s_pCursor, s_pLineStart);
}

void AI_ScanBegin()
{
    s_bInString = false;
}

void AI_ScanRestart(korvax::CTextInput *pInput)
{
    s_pInput = pInput;
    s_bLoaded = false;
    s_pText = s_pCursor = s_pLimit = s_pLineStart = s_aEmpty;
}

void AI_ScanRewind()
{
    s_bInString = false;
    s_pCursor = s_pLineStart = s_pText;
    AI_nParseLine = 1;
}
