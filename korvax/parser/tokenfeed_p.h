// SPDX-License-Identifier: MIT
#ifndef KORVAX_PARSER_TOKENFEED_P_H
#define KORVAX_PARSER_TOKENFEED_P_H

// The token feed between the scanner and the generated parser (internal to
// korvax/parser). It passes the scanner's tokens on unchanged and keeps
// what the checks and the error recovery need to know about them: where the
// last ones stood, which constructs are still open, how deep in conditional
// blocks the parse is. After an error that the analysis goes on from, the
// parse is abandoned (AI_SyntaxResync) and the feed reads on to the next
// top-level command, which the next parse begins with. Process-wide, under
// the library's StateLock (korvax/base/statelock.h).
//
// A parse that ends at its first error takes the scanner's tokens directly
// and keeps only the codes of the latest three; the constructs still open
// are found, when an error at the end of the input asks for them, by
// scanning the input again.

#include "korvax/base/sourcespan.h"
#include "korvax/parser/context_p.h"
#include "korvax/parser/parser.h"
#include "grammar.hpp"

#include <string>

// Thrown to abandon the running parse after a syntax or lexical error when
// the analysis goes on: caught by AI_CParser::Parse, which resumes.
struct AI_SyntaxResync {};

// Where a symbol stands, by the tokens before it.
enum class AI_SymbolPlace { fact, action, argument, constantValue, define };

// Forgets everything of the previous file; called when a parse begins.
// bResumable: the analysis goes on after an error in this file.
void AI_FeedBegin(bool bResumable);
// Whether the running parse goes on after an error.
bool AI_FeedIsResumable();

namespace korvax::feed {

// The codes of the latest three tokens, the newest last, and whether the
// newest rule has passed its arrow: kept by AI_FeedToken in a parse that
// ends at its first error.
struct RecentCodes {
    int a[3] = {-1, -1, -1};
    bool bAfterArrow = false;
};
extern KORVAX_PARSE_LOCAL bool g_bResumable;
// Whether string constants are on (a language option) in the running parse.
extern KORVAX_PARSE_LOCAL bool g_bStringConstants;
extern KORVAX_PARSE_LOCAL RecentCodes g_recent;
// The next token of a parse that goes on after errors.
int ResumableToken();

} // namespace korvax::feed

// The scanner's latest token handed to the generated parser: its value in
// AI_yylval, its place in AI_yylloc.
inline void AI_PassToken(int code)
{
    AI_yylloc = AI_tokenPlace;
    if (code == TOK_INTEGER || code == TOK_OPERAND_PREFIX)
        AI_yylval.number = AI_tokenValue.number;
    else
        AI_yylval.text = AI_tokenValue.text;
}

// Whether string constants (a language option) are read in this parse.
inline void AI_FeedStringConstants(bool bOn)
{
    korvax::feed::g_bStringConstants = bOn;
}

// The code the generated parser reads for the scanner's token after the
// two given: a string after "(defconst name" is a string constant's value
// where string constants are on.
inline int AI_FeedCode(int code, int nBefore2, int nBefore1)
{
    if (code == TOK_STRING && korvax::feed::g_bStringConstants && nBefore1 == TOK_SYMBOL &&
        nBefore2 == TOK_RW_DEFCONST)
        return GEN_TOK_STRING_CONSTANT;
    return code;
}

// The generated parser's token source.
inline int AI_FeedToken()
{
    using namespace korvax::feed;
    if (g_bResumable)
        return ResumableToken();
    const int code = AI_FeedCode(AI_ScanToken(), g_recent.a[1], g_recent.a[2]);
    AI_PassToken(code);
    g_recent.a[0] = g_recent.a[1];
    g_recent.a[1] = g_recent.a[2];
    g_recent.a[2] = code;
    if (code == TOK_ARROW)
        g_recent.bAfterArrow = true;
    else if (code == TOK_RW_DEFRULE)
        g_recent.bAfterArrow = false;
    return code;
}

// The generated parser's own globals, the process's: its lookahead, that
// token's value and place, its error count. Kept aside while a parse on
// another thread runs in the middle of this one (a load read where it
// stands), and put back after.
struct AI_GeneratedGlobals {
    int nChar;
    AI_YYSTYPE value;
    AI_YYLTYPE place;
    int nErrors;
};
AI_GeneratedGlobals AI_SaveGeneratedGlobals();
void AI_RestoreGeneratedGlobals(const AI_GeneratedGlobals &saved);

// The place of the symbol that was read last.
AI_SymbolPlace AI_FeedSymbolPlace();
// The range of the token the parser read last (the unexpected one, when a
// syntax error is found).
AI_SourceSpan AI_FeedTokenRange();
// How many conditional blocks are open at the token read last (in a parse
// that goes on after errors).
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
// After a syntax error (the parser's unexpected token read last) or a
// lexical one (the scanner's next token not yet delivered): whether the
// parse goes on inside the innermost conditional block whose define was
// read, where the generated parser recovers and keeps its place, rather than
// at the file's next top-level command, where it starts again. False at the
// end of the input and outside blocks.
bool AI_FeedResumesInBlock();
// After an error: reads on to the next command at the block depth the parse
// goes on at (or, inside a block, to its #else or #end-if) and leaves its
// first two tokens for the parser. False when the input ends first at the
// top level; inside a block the parser is left the end of the input, where
// the block is still open.
bool AI_FeedSkipToCommand();
// The name of the defconst being read when an error is found, and where it
// stands, once its name was read and before its end: its definition is
// refused. False otherwise; each name is handed out once.
bool AI_FeedTakeConstant(std::string &name, AI_SourceSpan &range);

#endif
