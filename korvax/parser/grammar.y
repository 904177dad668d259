/* SPDX-License-Identifier: MIT */
/* The grammar of script files.
 *
 * Every production calls one operation of the running parser (AI_pParser),
 * named after the production's nonterminal, and a symbol, string or
 * relational operator read in place first goes through the operation of its
 * own kind (symbol, string, rel_op); the operations check the script and
 * build its object model. The first error of any kind raises an
 * AI_CParseException from inside yyparse. When every error is collected, an
 * error inside a conditional block is recovered from in place: the one error
 * production stands for the abandoned commands, the token feed reads on to
 * where the block goes on, and the block keeps its other commands; an error
 * outside blocks ends yyparse, and the parse driver starts it again at the
 * next top-level command of the file, the commands going on into the same
 * list.
 */

/* Generated names begin with AI_yy, so they meet no other generated parser
 * of the program. */
%define api.prefix {AI_yy}

/* Syntax errors are reported in the messages' own format (see
 * yyreport_syntax_error), with the token names of kTokenNames. */
%define parse.error custom

/* Every token's place in the file, as the token feed sets it in AI_yylloc;
 * @n is the place of a production's n-th symbol. The checks blame the
 * places of what they reduce (AI_RuleRange). */
%locations
%define api.location.type {AI_SourceRange}

/* The token codes are the library's AI_Token (parser.h); the generator's
 * own names for them get a prefix, so the two never meet. */
%define api.token.prefix {GEN_}

%code requires {
#include "korvax/parser/context_p.h"

/* Plain data: the generated parser may copy it and starts at 1:1. */
#define AI_YYLTYPE_IS_TRIVIAL 1

#include <string>

class AI_CAction;
class AI_CActionList;
class AI_CCE;
class AI_CCEList;
class AI_CCommand;
class AI_CCommandList;
class AI_CExprList;
class AI_CExpression;
class AI_CLoadOption;
class AI_CLoadOptionList;
}

%code top {
#include "korvax/parser/context_p.h"
#include "korvax/parser/parser.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The text of a full stack: the generated parser says "memory exhausted"
// through YY_, the script's messages say this.
char const *ParserText(char const *pszText)
{
    return std::strcmp(pszText, "memory exhausted") == 0 ? "parser stack overflow"
                                                         : pszText;
}

} // namespace

#define YY_(Msgid) ParserText(Msgid)

/* The state, value and place stacks start with 200 entries on the C stack and grow
 * by doubling up to 10000. The grown stacks are the thread's, made once and
 * kept until it ends, so an exception that leaves yyparse leaves nothing
 * allocated behind, and a parse on another thread in the middle of this one
 * (a load read where it stands) has stacks of its own. */
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define yyoverflow(Msg, Ss, SsBytes, Vs, VsBytes, Ls, LsBytes, Size) \
    do {                                                \
        if (!GrowStacks((Ss), (Vs), (Ls), (SsBytes) / static_cast<std::ptrdiff_t>(sizeof **(Ss)), (Size))) \
            YYNOMEM;                                    \
    } while (0)

namespace {

template <class State, class Value, class Place>
struct GrownStacks {
    State aStates[YYMAXDEPTH];
    Value aValues[YYMAXDEPTH];
    Place aPlaces[YYMAXDEPTH];
};

template <class State, class Value, class Place, class Size>
bool GrowStacks(State **ppStates, Value **ppValues, Place **ppPlaces, std::ptrdiff_t nUsed,
                Size *pnSize)
{
    static thread_local std::unique_ptr<GrownStacks<State, Value, Place>> s_pStacks;
    if (*pnSize >= YYMAXDEPTH)
        return false;
    if (!s_pStacks) {
        s_pStacks.reset(new (std::nothrow) GrownStacks<State, Value, Place>);
        if (!s_pStacks)
            return false;
    }
    State *const s_aStates = s_pStacks->aStates;
    Value *const s_aValues = s_pStacks->aValues;
    Place *const s_aPlaces = s_pStacks->aPlaces;
    if (*ppStates != s_aStates) {
        std::memcpy(s_aStates, *ppStates, static_cast<std::size_t>(nUsed) * sizeof(State));
        std::memcpy(s_aValues, *ppValues, static_cast<std::size_t>(nUsed) * sizeof(Value));
        std::memcpy(s_aPlaces, *ppPlaces, static_cast<std::size_t>(nUsed) * sizeof(Place));
        *ppStates = s_aStates;
        *ppValues = s_aValues;
        *ppPlaces = s_aPlaces;
    }
    *pnSize = *pnSize * 2 < YYMAXDEPTH ? *pnSize * 2 : YYMAXDEPTH;
    return true;
}

} // namespace
}

%code {
#include "korvax/parser/tokenfeed_p.h"

/* The token source inline: a parse that ends at its first error takes the
 * scanner's tokens without a call between. */
#undef yylex
#define yylex AI_FeedToken

void AI_yyerror(char const *pszMessage);
void AI_DiscardedList(AI_CCommandList *pList);

/* The place of a reduced rule spans its symbols; an empty rule stands where
 * the symbol before it ends. The symbols' places stay readable while the
 * rule's operation runs (AI_RuleRange). */
void AI_SpanRule(AI_YYLTYPE &current, AI_YYLTYPE const *pRhs, int nRhs);
#define YYLLOC_DEFAULT(Current, Rhs, N) AI_SpanRule((Current), (Rhs), (N))
}

%union {
    char const *text;
    int number;
    unsigned int id;
    std::string *string;
    AI_CCommandList *commands;
    AI_CCommand *command;
    AI_CLoadOptionList *options;
    AI_CLoadOption *option;
    AI_CCEList *ces;
    AI_CActionList *actions;
    AI_CCE *ce;
    AI_CAction *action;
    AI_CExprList *exprs;
    AI_CExpression *expr;
}

/* ORDER TOKENS: the codes 258-283 of AI_Token in this order, then the three
 * character tokens, which are declared last so that they are numbered after
 * the named ones (the order of the names in the messages). The scanner's
 * keyword rules and kTokenNames follow this table. */
%token TOK_RW_DEFRULE 258
%token TOK_RW_DEFCONST 259
%token TOK_RW_LOAD 260
%token TOK_RW_LOAD_RANDOM 261
%token TOK_RW_NOT 262
%token TOK_RW_AND 263
%token TOK_RW_XOR 264
%token TOK_RW_OR 265
%token TOK_RW_NOR 266
%token TOK_RW_XNOR 267
%token TOK_RW_NAND 268
%token TOK_RW_LESS_THAN 269
%token TOK_RW_LESS_OR_EQUAL 270
%token TOK_RW_GREATER_THAN 271
%token TOK_RW_GREATER_OR_EQUAL 272
%token TOK_RW_EQUAL 273
%token TOK_RW_NOT_EQUAL 274
%token TOK_D_LOAD_IF_DEFINED 275
%token TOK_D_LOAD_IF_NOT_DEFINED 276
%token TOK_D_ELSE 277
%token TOK_D_END_IF 278
%token TOK_ARROW 279
%token <text> TOK_SYMBOL 280
%token <text> TOK_STRING 281
%token <number> TOK_INTEGER 282
%token <number> TOK_OPERAND_PREFIX 283
/* Not one of AI_Token: a string after "(defconst name" where string
 * constants are on, as the token feed delivers it; no message names it. */
%token <text> TOK_STRING_CONSTANT 284
%token '(' ')' '#'

%type <commands> command_list opt_else
%type <command> command
%type <options> load_option_list
%type <option> load_option
%type <string> opt_file_name file_name
%type <ces> ce_list
%type <actions> action_list
%type <number> const_value if_dir
%type <ce> conditional_element
%type <action> action
%type <exprs> expr_list
%type <id> fact_function_name action_function_name symbol
%type <expr> expression operand

/* A list the recovery inside a block pops (an #else part that a second
 * #else cut off) is owned by nothing any more: resumed_command destroys it.
 * The parser also discards the start symbol's list when it succeeds, which
 * the parse driver then keeps. */
%destructor { AI_DiscardedList($$); } <commands>

%start command_list

%%

/* ---- command_list: one or more commands ---- */
command_list
    : command                   { $$ = AI_pParser->command_list($1); }
    | command_list command      { $$ = AI_pParser->command_list($1, $2); }
    ;

/* ---- command: each kind is one rule here ---- */
command
    /* (load "file") */
    : '(' TOK_RW_LOAD file_name ')'
                                { $$ = AI_pParser->command(AI_pParser->load_command($3)); }
    /* (load-random {probability "file"} ["file"]) */
    | '(' TOK_RW_LOAD_RANDOM load_option_list opt_file_name ')'
                                { $$ = AI_pParser->command(AI_pParser->load_random_command($3, $4)); }
    /* (defrule conditions => actions) */
    | '(' TOK_RW_DEFRULE ce_list TOK_ARROW action_list ')'
                                { $$ = AI_pParser->command(AI_pParser->defrule_command($3, $5)); }
    /* (defconst name value) */
    | '(' TOK_RW_DEFCONST TOK_SYMBOL const_value ')'
                                { $$ = AI_pParser->command(AI_pParser->defconst_command($3, $4)); }
    /* (defconst name "text"), a string constant */
    | '(' TOK_RW_DEFCONST TOK_SYMBOL TOK_STRING_CONSTANT ')'
                                { $$ = AI_pParser->command(AI_pParser->defconst_command($3, AI_pParser->string($4))); }
    /* #directive define commands # [else commands #] end-if */
    | '#' if_dir symbol command_list '#' opt_else TOK_D_END_IF
                                { $$ = AI_pParser->command(AI_pParser->block($2, $3, $4, $6)); }
    /* what an error inside a block abandoned (reported already); the token
     * that failed goes, and the next ones are taken as they come */
    | error                     { yyerrok; yyclearin; $$ = AI_pParser->resumed_command(); }
    ;

/* ---- load_option_list: zero or more options ---- */
load_option_list
    : %empty                    { $$ = AI_pParser->load_option_list(); }
    | load_option_list load_option
                                { $$ = AI_pParser->load_option_list($1, $2); }
    ;

/* ---- load_option: probability "file" ---- */
load_option
    : TOK_INTEGER file_name     { $$ = AI_pParser->load_option($1, $2); }
    ;

/* ---- opt_file_name: the default file of a load-random, if any ---- */
opt_file_name
    : %empty                    { $$ = AI_pParser->opt_file_name(); }
    | file_name                 { $$ = AI_pParser->opt_file_name($1); }
    ;

/* ---- ce_list: one or more conditions ---- */
ce_list
    : conditional_element       { $$ = AI_pParser->ce_list($1); }
    | ce_list conditional_element
                                { $$ = AI_pParser->ce_list($1, $2); }
    ;

/* ---- action_list: one or more actions ---- */
action_list
    : action                    { $$ = AI_pParser->action_list($1); }
    | action_list action        { $$ = AI_pParser->action_list($1, $2); }
    ;

/* ---- const_value: an integer or a constant's name ---- */
const_value
    : TOK_INTEGER               { $$ = AI_pParser->const_value($1); }
    | TOK_SYMBOL                { $$ = AI_pParser->const_value(AI_pParser->symbol($1)); }
    ;

/* ---- if_dir ---- */
if_dir
    : TOK_D_LOAD_IF_DEFINED     { $$ = AI_pParser->if_dir(TOK_D_LOAD_IF_DEFINED); }
    | TOK_D_LOAD_IF_NOT_DEFINED { $$ = AI_pParser->if_dir(TOK_D_LOAD_IF_NOT_DEFINED); }
    ;

/* ---- opt_else: the #else part of a block, if any ---- */
opt_else
    : %empty                    { $$ = AI_pParser->opt_else(); }
    | TOK_D_ELSE command_list '#'
                                { $$ = AI_pParser->opt_else($2); }
    ;

/* ---- conditional_element: a fact's test, or a logical operator over one
 * condition (not) or two; each is one rule here, not a rule of its own
 * that this one takes over ---- */
conditional_element
    : '(' fact_function_name expr_list ')'
                                { $$ = AI_pParser->conditional_element(AI_pParser->test_CE($2, $3)); }
    | '(' TOK_RW_NOT conditional_element ')'
                                { $$ = AI_pParser->conditional_element(AI_pParser->not_CE($3)); }
    | '(' TOK_RW_AND conditional_element conditional_element ')'
                                { $$ = AI_pParser->conditional_element(AI_pParser->and_CE($3, $4)); }
    | '(' TOK_RW_XOR conditional_element conditional_element ')'
                                { $$ = AI_pParser->conditional_element(AI_pParser->xor_CE($3, $4)); }
    | '(' TOK_RW_OR conditional_element conditional_element ')'
                                { $$ = AI_pParser->conditional_element(AI_pParser->or_CE($3, $4)); }
    | '(' TOK_RW_NOR conditional_element conditional_element ')'
                                { $$ = AI_pParser->conditional_element(AI_pParser->nor_CE($3, $4)); }
    | '(' TOK_RW_XNOR conditional_element conditional_element ')'
                                { $$ = AI_pParser->conditional_element(AI_pParser->xnor_CE($3, $4)); }
    | '(' TOK_RW_NAND conditional_element conditional_element ')'
                                { $$ = AI_pParser->conditional_element(AI_pParser->nand_CE($3, $4)); }
    ;

/* ---- action: (action arguments) ---- */
action
    : '(' action_function_name expr_list ')'
                                { $$ = AI_pParser->action($2, $3); }
    ;

/* ---- expr_list: zero or more arguments ---- */
expr_list
    : %empty                    { $$ = AI_pParser->expr_list(); }
    | expr_list expression      { $$ = AI_pParser->expr_list($1, $2); }
    ;

/* ---- fact_function_name ---- */
fact_function_name
    : TOK_SYMBOL                { $$ = AI_pParser->fact_function_name(AI_pParser->symbol($1)); }
    ;

/* ---- action_function_name ---- */
action_function_name
    : TOK_SYMBOL                { $$ = AI_pParser->action_function_name(AI_pParser->symbol($1)); }
    ;

/* ---- expression: one argument (a symbol, a string or a relational operator, by
 * word or by sign, is read where it stands: a rule of its own would cost a
 * reduction per argument) ---- */
expression
    : TOK_SYMBOL                { $$ = AI_pParser->expression(AI_pParser->symbol($1)); }
    | TOK_STRING                { $$ = AI_pParser->expression(AI_pParser->string($1)); }
    | TOK_RW_LESS_THAN          { $$ = AI_pParser->expression(AI_pParser->rel_op(TOK_RW_LESS_THAN)); }
    | TOK_RW_LESS_OR_EQUAL      { $$ = AI_pParser->expression(AI_pParser->rel_op(TOK_RW_LESS_OR_EQUAL)); }
    | TOK_RW_GREATER_THAN       { $$ = AI_pParser->expression(AI_pParser->rel_op(TOK_RW_GREATER_THAN)); }
    | TOK_RW_GREATER_OR_EQUAL   { $$ = AI_pParser->expression(AI_pParser->rel_op(TOK_RW_GREATER_OR_EQUAL)); }
    | TOK_RW_EQUAL              { $$ = AI_pParser->expression(AI_pParser->rel_op(TOK_RW_EQUAL)); }
    | TOK_RW_NOT_EQUAL          { $$ = AI_pParser->expression(AI_pParser->rel_op(TOK_RW_NOT_EQUAL)); }
    | TOK_INTEGER               { $$ = AI_pParser->expression($1); }
    | TOK_OPERAND_PREFIX operand
                                { $$ = AI_pParser->typed_operand($1, $2); }
    ;

/* ---- operand: what a typed operand's prefix marks ---- */
operand
    : TOK_SYMBOL                { $$ = AI_pParser->expression(AI_pParser->symbol($1)); }
    | TOK_INTEGER               { $$ = AI_pParser->expression($1); }
    ;

/* ---- file_name ---- */
file_name
    : TOK_STRING                { $$ = AI_pParser->file_name(AI_pParser->string($1)); }
    ;

/* ---- symbol ---- */
symbol
    : TOK_SYMBOL                { $$ = AI_pParser->symbol($1); }
    ;

%%

namespace {

/* ORDER TOKENS: the names of the messages, indexed by symbol number; the
 * generator's own names differ ("end of file" for "$"). */
constexpr char const *kTokenNames[] = {
    "$",
    "error",
    "$undefined.",
    "TOK_RW_DEFRULE",
    "TOK_RW_DEFCONST",
    "TOK_RW_LOAD",
    "TOK_RW_LOAD_RANDOM",
    "TOK_RW_NOT",
    "TOK_RW_AND",
    "TOK_RW_XOR",
    "TOK_RW_OR",
    "TOK_RW_NOR",
    "TOK_RW_XNOR",
    "TOK_RW_NAND",
    "TOK_RW_LESS_THAN",
    "TOK_RW_LESS_OR_EQUAL",
    "TOK_RW_GREATER_THAN",
    "TOK_RW_GREATER_OR_EQUAL",
    "TOK_RW_EQUAL",
    "TOK_RW_NOT_EQUAL",
    "TOK_D_LOAD_IF_DEFINED",
    "TOK_D_LOAD_IF_NOT_DEFINED",
    "TOK_D_ELSE",
    "TOK_D_END_IF",
    "TOK_ARROW",
    "TOK_SYMBOL",
    "TOK_STRING",
    "TOK_INTEGER",
    "TOK_OPERAND_PREFIX",
    "TOK_STRING_CONSTANT",
    "'('",
    "')'",
    "'#'",
};
static_assert(sizeof kTokenNames / sizeof *kTokenNames == YYNTOKENS);
// ORDER TOKENS: the generator's code of each token beside the library's.
constexpr int kTokenCodes[][2] = {
    {GEN_TOK_RW_DEFRULE, TOK_RW_DEFRULE},
    {GEN_TOK_RW_DEFCONST, TOK_RW_DEFCONST},
    {GEN_TOK_RW_LOAD, TOK_RW_LOAD},
    {GEN_TOK_RW_LOAD_RANDOM, TOK_RW_LOAD_RANDOM},
    {GEN_TOK_RW_NOT, TOK_RW_NOT},
    {GEN_TOK_RW_AND, TOK_RW_AND},
    {GEN_TOK_RW_XOR, TOK_RW_XOR},
    {GEN_TOK_RW_OR, TOK_RW_OR},
    {GEN_TOK_RW_NOR, TOK_RW_NOR},
    {GEN_TOK_RW_XNOR, TOK_RW_XNOR},
    {GEN_TOK_RW_NAND, TOK_RW_NAND},
    {GEN_TOK_RW_LESS_THAN, TOK_RW_LESS_THAN},
    {GEN_TOK_RW_LESS_OR_EQUAL, TOK_RW_LESS_OR_EQUAL},
    {GEN_TOK_RW_GREATER_THAN, TOK_RW_GREATER_THAN},
    {GEN_TOK_RW_GREATER_OR_EQUAL, TOK_RW_GREATER_OR_EQUAL},
    {GEN_TOK_RW_EQUAL, TOK_RW_EQUAL},
    {GEN_TOK_RW_NOT_EQUAL, TOK_RW_NOT_EQUAL},
    {GEN_TOK_D_LOAD_IF_DEFINED, TOK_D_LOAD_IF_DEFINED},
    {GEN_TOK_D_LOAD_IF_NOT_DEFINED, TOK_D_LOAD_IF_NOT_DEFINED},
    {GEN_TOK_D_ELSE, TOK_D_ELSE},
    {GEN_TOK_D_END_IF, TOK_D_END_IF},
    {GEN_TOK_ARROW, TOK_ARROW},
    {GEN_TOK_SYMBOL, TOK_SYMBOL},
    {GEN_TOK_STRING, TOK_STRING},
    {GEN_TOK_INTEGER, TOK_INTEGER},
    {GEN_TOK_OPERAND_PREFIX, TOK_OPERAND_PREFIX},
};

constexpr bool SameTokenCodes()
{
    for (const auto &pair : kTokenCodes)
        if (pair[0] != pair[1])
            return false;
    return sizeof kTokenCodes / sizeof *kTokenCodes == TOK_OPERAND_PREFIX - TOK_RW_DEFRULE + 1;
}
static_assert(SameTokenCodes());
static_assert(YYSYMBOL_TOK_RW_DEFRULE == 3 && YYSYMBOL_TOK_INTEGER == 27);
static_assert(YYSYMBOL_YYACCEPT == YYNTOKENS);

// A message lists the expected tokens only when there are fewer than this.
constexpr int kMaxListed = 5;

} // namespace

/* "parse error", then ", expecting `A' or `B'..." when fewer than five
 * tokens have an action in the state where the error was found; the token
 * of string constants is none of them, whether they are on or not. */
static int yyreport_syntax_error(yypcontext_t const *pContext)
{
    yysymbol_kind_t aExpected[kMaxListed + 1];
    int nExpected = yypcontext_expected_tokens(pContext, aExpected, kMaxListed + 1);
    nExpected = static_cast<int>(
        std::remove(aExpected, aExpected + nExpected, YYSYMBOL_TOK_STRING_CONSTANT) - aExpected);
    char szMessage[256] = "parse error";
    if (nExpected > 0 && nExpected < kMaxListed) {
        for (int i = 0; i < nExpected; ++i) {
            std::strcat(szMessage, i == 0 ? ", expecting `" : " or `");
            std::strcat(szMessage, kTokenNames[aExpected[i]]);
            std::strcat(szMessage, "'");
        }
    }
    AI_yyerror(szMessage);
    return 0;
}

namespace {

// The rule being reduced: its symbols' places are s_pRule[1..s_nRule].
KORVAX_PARSE_LOCAL AI_YYLTYPE const *s_pRule = nullptr;
KORVAX_PARSE_LOCAL int s_nRule = 0;

AI_SourceSpan RangeOf(const AI_YYLTYPE &loc)
{
    return {{loc.first_line, loc.first_column}, {loc.last_line, loc.last_column}};
}

} // namespace

void AI_SpanRule(AI_YYLTYPE &current, AI_YYLTYPE const *pRhs, int nRhs)
{
    s_pRule = pRhs;
    s_nRule = nRhs;
    if (nRhs > 0) {
        current.first_line = pRhs[1].first_line;
        current.first_column = pRhs[1].first_column;
        current.last_line = pRhs[nRhs].last_line;
        current.last_column = pRhs[nRhs].last_column;
    } else {
        current.first_line = current.last_line = pRhs[0].last_line;
        current.first_column = current.last_column = pRhs[0].last_column;
    }
}

void AI_SetRule(AI_SourceRange const *pRhs, int nRhs)
{
    s_pRule = pRhs;
    s_nRule = nRhs;
}

AI_SourceSpan AI_RuleRange(int nSymbol)
{
    if (!s_pRule || nSymbol > s_nRule)
        return AI_SourceSpan();
    if (nSymbol > 0)
        return RangeOf(s_pRule[nSymbol]);
    if (s_nRule == 0)
        return {RangeOf(s_pRule[0]).end, RangeOf(s_pRule[0]).end};
    return {RangeOf(s_pRule[1]).start, RangeOf(s_pRule[s_nRule]).end};
}

void AI_ForgetRule()
{
    s_pRule = nullptr;
    s_nRule = 0;
}

AI_GeneratedGlobals AI_SaveGeneratedGlobals()
{
    return {AI_yychar, AI_yylval, AI_yylloc, AI_yynerrs};
}

void AI_RestoreGeneratedGlobals(const AI_GeneratedGlobals &saved)
{
    AI_yychar = saved.nChar;
    AI_yylval = saved.value;
    AI_yylloc = saved.place;
    AI_yynerrs = saved.nErrors;
}

void AI_yyerror(char const *pszMessage)
{
    char szBuffer[4096];
    std::strncpy(szBuffer, pszMessage, sizeof szBuffer - 1);
    szBuffer[sizeof szBuffer - 1] = '\0';
    if (AI_FeedResumesInBlock()) {
        AI_pParser->RecordSyntaxError(szBuffer);
        return;
    }
    AI_pParser->ParseError(szBuffer);
}
