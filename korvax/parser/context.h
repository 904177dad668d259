#ifndef KORVAX_PARSER_CONTEXT_H
#define KORVAX_PARSER_CONTEXT_H

#include "korvax/base/sourcespan.h"

// The parse context: what the generated parser, the generated scanner and
// every raise of AI_CParseException share with the running parse. Set by
// AI_CParser::Parse; one parse runs at a time in the process.

class AI_CParser;
class CTextInput;

// The file name exactly as Parse was given it; the file of every exception.
extern char const *AI_pszParseFilename;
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

// The scanner's side (scanner.l): the next token; its place is in AI_yylloc.
int AI_ScanToken();
// The generated parser's token source: the scanner's tokens through the
// token feed (tokenfeed.h).
int AI_yylex();
// Puts the scanner into its initial start condition.
void AI_ScanBegin();
// Drops everything the scanner holds of the previous input; the next token
// is read from pInput (null: the input is at its end).
void AI_ScanRestart(CTextInput *pInput);

// The generated parser: parses the scanner's input to its end.
int AI_yyparse();

#endif
