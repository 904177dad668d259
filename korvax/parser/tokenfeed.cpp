// SPDX-License-Identifier: MIT
#include "korvax/parser/tokenfeed_p.h"

#include "korvax/parser/context_p.h"
#include "korvax/parser/parser.h"
#include "grammar.hpp"

#include <string>
#include <vector>

namespace {

struct Token {
    int code = -1;
    AI_YYLTYPE loc{};
};

struct Opening {
    AI_SourceSpan range;
    bool bBlock;
};

struct Feed {
    // The last three tokens delivered, the newest last.
    Token aRecent[3];
    // Conditional blocks open, and that depth before the newest token.
    int nDepth = 0;
    int nDepthBefore = 0;
    // The newest rule has passed its arrow: a function name is an action.
    bool bAfterArrow = false;
    std::vector<Opening> openings;
    // Closing parentheses still due for constructs a resynchronisation
    // abandoned, at the block depth it went on at; they end nothing, so they
    // are dropped, not reported.
    int nAbandoned = 0;
    int nAbandonedDepth = 0;
    // The block depth the parse goes on at after the latest error: 0 for the
    // file's top level, where the parse starts again; deeper, inside the
    // innermost block whose define was read, where the generated parser
    // keeps its place.
    int nResumeDepth = 0;
    // Where the latest resynchronisation inside a block went on: an #else
    // that fails again there is passed over.
    AI_SourcePosition lastResume;
    // The name of the defconst being read, once its name has been read, and
    // the number of constructs open with its parenthesis innermost; an error
    // before its end refuses the constant.
    std::string constantName;
    AI_SourceSpan constantRange;
    std::size_t nConstantDepth = 0;

    // Tokens to deliver before the scanner is asked again.
    Token aPending[2];
    int nPending = 0;
    int nNextPending = 0;

    bool bLexicalError = false;
    // The scanner's token read after a lexical error, not delivered.
    bool bHasUndelivered = false;
    Token undelivered;
    bool bSkipping = false;
};

thread_local Feed s_feed;

AI_SymbolPlace PlaceAfter(int nBefore2, int nBefore1, bool bAfterArrow)
{
    switch (nBefore1) {
    case '(':
        return bAfterArrow ? AI_SymbolPlace::action : AI_SymbolPlace::fact;
    case TOK_D_LOAD_IF_DEFINED:
    case TOK_D_LOAD_IF_NOT_DEFINED:
        return AI_SymbolPlace::define;
    case TOK_SYMBOL:
        if (nBefore2 == TOK_RW_DEFCONST)
            return AI_SymbolPlace::constantValue;
        break;
    default:
        break;
    }
    return AI_SymbolPlace::argument;
}

AI_SourceSpan RangeOf(const AI_YYLTYPE &loc)
{
    return {{loc.first_line, loc.first_column}, {loc.last_line, loc.last_column}};
}

const Token &Newest()
{
    return s_feed.aRecent[2];
}

bool IsCommandWord(int code)
{
    return code == TOK_RW_DEFRULE || code == TOK_RW_DEFCONST || code == TOK_RW_LOAD ||
           code == TOK_RW_LOAD_RANDOM;
}

bool IsBlockDirective(int code)
{
    return code == TOK_D_LOAD_IF_DEFINED || code == TOK_D_LOAD_IF_NOT_DEFINED;
}

// Books a token that reaches the parser.
void Deliver(const Token &token)
{
    Feed &f = s_feed;
    const Token previous = Newest();
    f.aRecent[0] = f.aRecent[1];
    f.aRecent[1] = f.aRecent[2];
    f.aRecent[2] = token;
    f.nDepthBefore = f.nDepth;
    switch (token.code) {
    case '(':
        f.openings.push_back({RangeOf(token.loc), false});
        break;
    case ')':
        // A defconst closed right after its name is a syntax error, which
        // refuses the constant; closed after its value, it is done.
        if (f.nConstantDepth == f.openings.size() && f.aRecent[0].code != TOK_RW_DEFCONST)
            f.nConstantDepth = 0;
        if (!f.openings.empty() && !f.openings.back().bBlock)
            f.openings.pop_back();
        break;
    case TOK_SYMBOL:
        if (f.aRecent[1].code == TOK_RW_DEFCONST && f.aRecent[0].code == '(') {
            f.constantName = AI_tokenValue.text;
            f.constantRange = RangeOf(token.loc);
            f.nConstantDepth = f.openings.size();
        }
        break;
    case TOK_ARROW:
        f.bAfterArrow = true;
        break;
    case TOK_RW_DEFRULE:
        f.bAfterArrow = false;
        break;
    case TOK_D_LOAD_IF_DEFINED:
    case TOK_D_LOAD_IF_NOT_DEFINED:
        if (previous.code == '#') {
            ++f.nDepth;
            AI_SourceSpan range = RangeOf(previous.loc);
            range.end = RangeOf(token.loc).end;
            f.openings.push_back({range, true});
        }
        break;
    case TOK_D_END_IF:
        if (previous.code == '#' && f.nDepth > 0) {
            --f.nDepth;
            while (!f.openings.empty()) {
                const bool bBlock = f.openings.back().bBlock;
                f.openings.pop_back();
                if (bBlock)
                    break;
            }
        }
        break;
    default:
        break;
    }
}

Token Scan()
{
    Token token;
    token.code = AI_ScanToken();
    token.loc = AI_tokenPlace;
    return token;
}

int ParenDelta(int code)
{
    return code == '(' ? 1 : code == ')' ? -1 : 0;
}

void ResetFeed()
{
    s_feed.aRecent[0] = s_feed.aRecent[1] = s_feed.aRecent[2] = Token();
    s_feed.nDepth = s_feed.nDepthBefore = 0;
    s_feed.bAfterArrow = false;
    s_feed.openings.clear();
    s_feed.nAbandoned = s_feed.nAbandonedDepth = 0;
    s_feed.nResumeDepth = 0;
    s_feed.lastResume = AI_SourcePosition();
    s_feed.nConstantDepth = 0;
    s_feed.nPending = s_feed.nNextPending = 0;
    s_feed.bLexicalError = false;
    s_feed.bHasUndelivered = false;
    s_feed.bSkipping = false;
}

// A parse that ends at its first error met the end of the input: the
// feed's account of the open constructs is built by scanning the input
// again. Everything before the end was scanned without an error, so the
// second scan ends in the same place and state as the first. The line
// counter and the place of the last token are put back all the same: once
// the parse is over its input is gone, and a replay of nothing would leave
// line 1 for every later raise.
void ReplayToEnd()
{
    const int nLine = AI_nParseLine;
    const AI_SourceRange place = AI_tokenPlace;
    ResetFeed();
    AI_ScanRewind();
    for (;;) {
        const Token token = Scan();
        Deliver(token);
        if (token.code == 0)
            break;
    }
    AI_nParseLine = nLine;
    AI_tokenPlace = place;
}

} // namespace

KORVAX_PARSE_LOCAL bool korvax::feed::g_bResumable = false;
KORVAX_PARSE_LOCAL bool korvax::feed::g_bStringConstants = false;
KORVAX_PARSE_LOCAL korvax::feed::RecentCodes korvax::feed::g_recent;

void AI_FeedBegin(bool bResumable)
{
    korvax::feed::g_bResumable = bResumable;
    korvax::feed::g_recent = korvax::feed::RecentCodes();
    ResetFeed();
}

bool AI_FeedIsResumable()
{
    return korvax::feed::g_bResumable;
}

int AI_yylex()
{
    return AI_FeedToken();
}

int korvax::feed::ResumableToken()
{
    Feed &f = s_feed;
    for (;;) {
        Token token;
        if (f.nNextPending < f.nPending) {
            token = f.aPending[f.nNextPending++];
            AI_yylloc = token.loc;
        } else {
            token = Scan();
            token.code = AI_FeedCode(token.code, f.aRecent[1].code, Newest().code);
            if (f.bLexicalError) {
                f.bLexicalError = false;
                f.bHasUndelivered = true;
                f.undelivered = token;
                // Inside a block the generated parser recovers, as from a
                // syntax error already reported.
                if (AI_FeedResumesInBlock())
                    return GEN_AI_YYerror;
                throw AI_SyntaxResync();
            }
            AI_PassToken(token.code);
        }
        if (token.code == ')' && f.nAbandoned > 0 && f.nDepth == f.nAbandonedDepth &&
            (f.openings.empty() || f.openings.back().bBlock)) {
            --f.nAbandoned;
            continue;
        }
        Deliver(token);
        return token.code;
    }
}

AI_SymbolPlace AI_FeedSymbolPlace()
{
    if (!korvax::feed::g_bResumable) {
        const korvax::feed::RecentCodes &recent = korvax::feed::g_recent;
        return PlaceAfter(recent.a[0], recent.a[1], recent.bAfterArrow);
    }
    const Token *recent = s_feed.aRecent;
    return PlaceAfter(recent[0].code, recent[1].code, s_feed.bAfterArrow);
}

AI_SourceSpan AI_FeedTokenRange()
{
    return RangeOf(korvax::feed::g_bResumable ? Newest().loc : AI_tokenPlace);
}

int AI_FeedBlockDepth()
{
    return s_feed.nDepth;
}

bool AI_FeedAtEnd()
{
    return (korvax::feed::g_bResumable ? Newest().code : korvax::feed::g_recent.a[2]) == 0;
}

const AI_SourceSpan *AI_FeedInnermostOpen()
{
    if (!korvax::feed::g_bResumable && AI_FeedAtEnd())
        ReplayToEnd();
    return s_feed.openings.empty() ? nullptr : &s_feed.openings.back().range;
}

void AI_FeedLexicalError()
{
    s_feed.bLexicalError = true;
}

bool AI_FeedIsSkipping()
{
    return s_feed.bSkipping || s_feed.bLexicalError;
}

bool AI_FeedResumesInBlock()
{
    Feed &f = s_feed;
    if (!korvax::feed::g_bResumable)
        return false;
    // The token where the define of the innermost block would stand failed
    // (or could not be read): that block is abandoned with the command.
    const Token &last = f.bHasUndelivered ? Newest() : f.aRecent[1];
    const Token &beforeLast = f.bHasUndelivered ? f.aRecent[1] : f.aRecent[0];
    const bool bHeaderOpen = beforeLast.code == '#' && IsBlockDirective(last.code);
    const int nBlocks = f.bHasUndelivered ? f.nDepth : f.nDepthBefore;
    const int nDepth = nBlocks - (bHeaderOpen ? 1 : 0);
    // At the end of the input there is nothing to go on with.
    const bool bAtEnd = !f.bHasUndelivered && Newest().code == 0;
    f.nResumeDepth = bAtEnd || nDepth < 0 ? 0 : nDepth;
    return f.nResumeDepth > 0;
}

bool AI_FeedTakeConstant(std::string &name, AI_SourceSpan &range)
{
    Feed &f = s_feed;
    if (f.nConstantDepth == 0)
        return false;
    f.nConstantDepth = 0;
    name = f.constantName;
    range = f.constantRange;
    return true;
}

bool AI_FeedSkipToCommand()
{
    Feed &f = s_feed;
    // Parentheses never hold a block: every one open is inside the block
    // the parse goes on in.
    int nParens = 0;
    for (const Opening &opening : f.openings)
        nParens += opening.bBlock ? 0 : 1;
    const int nTarget = f.nResumeDepth;

    // cur is the first token not yet judged: after a syntax error the one
    // the parser could not take, after a lexical error the scanner's next.
    Token prev, cur;
    int nDepth;
    if (f.bHasUndelivered) {
        f.bHasUndelivered = false;
        prev = Newest();
        cur = f.undelivered;
        nDepth = f.nDepth;
        nParens += ParenDelta(cur.code);
    } else {
        prev = f.aRecent[1];
        cur = Newest();
        nDepth = f.nDepthBefore;
    }
    f.nPending = f.nNextPending = 0;
    f.bSkipping = true;
    for (;;) {
        // A command word is reserved: after '(' it always begins a command,
        // and at the block depth the parse goes on at, a command there.
        // Inside a block, its #else or #end-if goes on with the block.
        const bool bCommand = (prev.code == '(' && IsCommandWord(cur.code)) ||
                              (prev.code == '#' && IsBlockDirective(cur.code));
        const bool bClose = nTarget > 0 && prev.code == '#' &&
                            (cur.code == TOK_D_END_IF ||
                             (cur.code == TOK_D_ELSE && RangeOf(cur.loc).start != f.lastResume));
        if ((bCommand || bClose) && nDepth == nTarget)
            break;
        if (cur.code == 0) {
            f.bSkipping = false;
            if (nTarget == 0)
                return false;
            // The block is never closed: the parser meets the end there.
            break;
        }
        if (prev.code == '#' && IsBlockDirective(cur.code))
            ++nDepth;
        else if (prev.code == '#' && cur.code == TOK_D_END_IF && nDepth > 0)
            --nDepth;
        prev = cur;
        cur = Scan();
        nParens += ParenDelta(cur.code);
        if (nParens < 0)
            nParens = 0;
    }
    f.bSkipping = false;

    const int nAbandoned = prev.code == '(' ? nParens - 1 : nParens;
    if (nTarget == 0) {
        ResetFeed();
    } else {
        // The blocks the parse is inside stay open; what was open within
        // the innermost of them is abandoned.
        std::vector<Opening> blocks;
        for (const Opening &opening : f.openings)
            if (opening.bBlock && static_cast<int>(blocks.size()) < nTarget)
                blocks.push_back(opening);
        ResetFeed();
        f.openings = std::move(blocks);
        f.lastResume = RangeOf(cur.loc).start;
        f.nDepth = f.nDepthBefore = nTarget;
    }
    f.nAbandoned = nAbandoned > 0 && cur.code != 0 ? nAbandoned : 0;
    f.nAbandonedDepth = nTarget;
    if (cur.code == 0) {
        f.aPending[0] = cur;
        f.nPending = 1;
    } else {
        f.aPending[0] = prev;
        f.aPending[1] = cur;
        f.nPending = 2;
    }
    return true;
}
