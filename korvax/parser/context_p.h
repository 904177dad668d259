// SPDX-License-Identifier: MIT
#ifndef KORVAX_PARSER_CONTEXT_P_H
#define KORVAX_PARSER_CONTEXT_P_H

#include "korvax/base/sourcespan.h"
#include "korvax/parser/parser.h"

// The parse context: what the generated parser, the generated scanner and
// every raise of AI_CParseException share with the running parse. Set by
// AI_CParser::Parse; each thread has its own (KORVAX_PARSE_LOCAL), so that
// the files of one analysis can be read side by side (filesahead_p.h) while
// its run holds the library's StateLock (korvax/base/statelock.h); one
// parse runs at a time in a thread. Only the generated parser's own globals
// (AI_yylval, AI_yylloc, its grown stacks) are the process's: it runs on the
// thread that holds the lock.

#include <cstddef>

// The parser's own code names the token codes as the grammar does.
using namespace korvax::tokens;

class AI_CParser;
struct AI_LanguageOptions;
namespace korvax {
class CTextInput;
}

// A place in a file: from the first byte of a token (or a production) to
// just past its last. Lines and columns count from 1; a column counts the
// bytes of its line as the file holds them (CR LF is one line end, so no
// column moves). Columns beyond the range of int stay at its largest value.
struct AI_SourceRange {
    int first_line;
    int first_column;
    int last_line;
    int last_column;
};

// A thread's own variable of the parse, reached without a call from
// anywhere in the library.
#if defined(__GNUC__) && !defined(_WIN32)
#  define KORVAX_PARSE_LOCAL thread_local __attribute__((tls_model("initial-exec")))
#else
#  define KORVAX_PARSE_LOCAL thread_local
#endif

// The file name exactly as Parse was given it; the file of every exception.
// A copy of the caller's text, valid until the next parse begins.
extern KORVAX_PARSE_LOCAL char const *AI_pszParseFilename;
void AI_SetParseFilename(char const *pszFilename);
// The scanner's line counter, from 1; the line of every exception.
extern KORVAX_PARSE_LOCAL int AI_nParseLine;
// The parser whose operations the productions call.
extern KORVAX_PARSE_LOCAL AI_CParser *AI_pParser;
// The language options the file is read with (its strategy's).
extern KORVAX_PARSE_LOCAL AI_LanguageOptions const *AI_pLanguageOptions;

// Throws AI_CParseException with the context's file and line, the cause, the
// text, an empty second parameter and the range the error blames.
[[noreturn]] void AI_RaiseParseException(int nCause, char const *pszParam1,
                                         const AI_SourceSpan &range = AI_SourceSpan());

// While a rule's operation runs: the place of its n-th symbol (from 1), or
// of the whole rule for 0.
AI_SourceSpan AI_RuleRange(int nSymbol);
// No rule is being reduced: the places AI_RuleRange reads lie in the stack
// of the generated parser, which is gone once it has returned or thrown.
// After this, and before the first rule, every range is empty.
void AI_ForgetRule();
// The places AI_RuleRange reads while the fast path runs an operation:
// pRhs[1..nRhs] are the rule's symbols, pRhs[0] the symbol before them
// (read for an empty rule).
void AI_SetRule(AI_SourceRange const *pRhs, int nRhs);

// The fast path (fastparse.cpp): a recursive-descent reader of the grammar
// for a file that stops at its first error. It calls the same operations in
// the same order as the generated parser, with the same places; at the
// first error of any kind it gives up (AI_FastParseDecline), and the file is
// parsed again by the generated parser, which reports it.
struct AI_FastParseDecline {
    // The file nests deeper than the fast path reads: not an error.
    bool bTooDeep = false;
};
// Whether the fast path is running: every error of the script declines.
extern KORVAX_PARSE_LOCAL bool AI_bFastParseRunning;
// Whether files are read by the fast path first (on by default; off, every
// file goes to the generated parser, as the comparison of the two needs).
extern bool AI_bFastParseEnabled;
// How many files the fast path gave up on since the process started, and
// how many of those because they nest too deep.
struct AI_FastParseCounts {
    unsigned long nDeclined = 0;
    unsigned long nTooDeep = 0;
};
extern KORVAX_PARSE_LOCAL AI_FastParseCounts AI_fastParseCounts;
// Reads the scanner's input to its end with the running parser's
// operations. False when it gave up: nothing of the attempt is left, and
// the scanner and the token feed are back at the first byte.
bool AI_FastParse();

// The scanner's side (scanner.re).
// The latest token's value: the text of a symbol or a string, the value of
// an integer.
struct AI_TokenValue {
    char const *text;
    int number;
};
extern KORVAX_PARSE_LOCAL AI_TokenValue AI_tokenValue;
// The latest string literal as written, between its quotes: its escapes
// not decoded, the backslash and line end of a continued line included.
// Valid while the parse runs.
struct AI_RawString {
    char const *pText;
    std::size_t nLength;
};
extern KORVAX_PARSE_LOCAL AI_RawString AI_stringRaw;
// The latest token's place (at the end of the input: an empty range at the
// end).
extern KORVAX_PARSE_LOCAL AI_SourceRange AI_tokenPlace;
// The next token's code; its value is left in AI_tokenValue, its place in
// AI_tokenPlace.
int AI_ScanToken();
// The scanner's tokens through the token feed (tokenfeed_p.h), as the
// generated parser reads them.
int AI_yylex();
// The place just past the input's last byte, an empty range; asks the input
// to be read when it has not been yet.
AI_SourceRange AI_ScanEndOfInput();
// The column of a byte nOffset bytes after the start of its line.
constexpr int AI_ColumnAt(std::size_t nOffset)
{
    return nOffset < static_cast<std::size_t>(2147483647) ? static_cast<int>(nOffset) + 1
                                                         : 2147483647;
}
// Puts the scanner into its initial start condition.
void AI_ScanBegin();
// Scans the input read so far again from its first byte, on line 1.
void AI_ScanRewind();
// Drops everything the scanner holds of the previous input; the next token
// is read from pInput (null: the input is at its end).
void AI_ScanRestart(korvax::CTextInput *pInput);

// The generated parser: parses the scanner's input to its end.
int AI_yyparse();

#endif
