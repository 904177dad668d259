#ifndef KORVAX_PARSER_TOKENFEED_P_H
#define KORVAX_PARSER_TOKENFEED_P_H

// The token feed between the scanner and the generated parser (internal to
// korvax/parser). It passes the scanner's tokens on unchanged and keeps
// what the checks and the error recovery need to know about them: where the
// last ones stood, which constructs are still open, how deep in conditional
// blocks the parse is. After an error that the analysis goes on from, the
// parse is abandoned (AI_SyntaxResync) and the feed reads on to the next
// top-level command, which the next parse begins with.

#include "korvax/base/sourcespan.h"

// Thrown to abandon the running parse after a syntax or lexical error when
// the analysis goes on: caught by AI_CParser::Parse, which resumes.
struct AI_SyntaxResync {};

// Where a symbol stands, by the tokens before it.
enum class AI_SymbolPlace { fact, action, argument, constantValue, define };

// Forgets everything of the previous file; called when a parse begins.
void AI_FeedBegin();

// The generated parser's token source.
int AI_yylex();

// The place of the symbol that was read last.
AI_SymbolPlace AI_FeedSymbolPlace();
// The range of the token the parser read last (the unexpected one, when a
// syntax error is found).
AI_SourceSpan AI_FeedTokenRange();
// How many conditional blocks are open at the token read last.
int AI_FeedBlockDepth();
// Whether the token read last is the end of input.
bool AI_FeedAtEnd();
// The opening parenthesis, or the '#' of the block directive, of the
// innermost construct still open; null when none is.
const AI_SourceSpan *AI_FeedInnermostOpen();

// A lexical error has been reported: the parse is abandoned before the
// scanner's next token reaches it.
void AI_FeedLexicalError();
// Whether the feed is reading past an error (or a lexical error waits for
// the parse to be abandoned): nothing is reported meanwhile.
bool AI_FeedIsSkipping();
// After an error: reads on to the next top-level command of the file and
// leaves its first two tokens for the next parse. False when the input ends
// first.
bool AI_FeedSkipToCommand();

#endif
