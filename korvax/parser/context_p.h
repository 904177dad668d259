#ifndef KORVAX_PARSER_CONTEXT_P_H
#define KORVAX_PARSER_CONTEXT_P_H

#include "korvax/base/sourcespan.h"

// The parse context: what the generated parser, the generated scanner and
// every raise of AI_CParseException share with the running parse. Set by
// AI_CParser::Parse; one parse runs at a time in the process.

#include <cstddef>

class AI_CParser;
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

// The file name exactly as Parse was given it; the file of every exception.
// A copy of the caller's text, valid until the next parse begins.
extern char const *AI_pszParseFilename;
void AI_SetParseFilename(char const *pszFilename);
// The scanner's line counter, from 1; the line of every exception.
extern int AI_nParseLine;
// The parser whose operations the productions call.
extern AI_CParser *AI_pParser;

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

// The scanner's side (scanner.re).
// The next token's code; its value is left in AI_yylval, its place in
// AI_yylloc (at the end of the input: an empty range at the end).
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
