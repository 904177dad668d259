// SPDX-License-Identifier: MIT
// Syntax errors: the message for every place an unexpected token can stand,
// and the line it is reported on.

#include "fixture.h"

#include <string>

namespace {

using parsertest::ParserTest;

// Checks the parser's grammar from both sides: scripts that must fail with an exact message and
// line, and forms that must parse. The failing scripts sit in a table that one test walks,
// building the full message from the path, the line and the Bison text of each entry. A last test
// drives the parser stack past its limit with deep nesting. Every script goes through ParseText,
// and failures are also run with all errors collected, where the same error must come first.
#define RULE "(defrule (true) => (do-nothing))"

// Bison puts each expected token between ` and ', and a character token brings quotes of its own,
// hence `'(''. This text applies where a command is still required, as in an empty script or after
// #else; once a whole command has been read at the top level, the end of the input, written `$',
// is allowed as well and the next text applies.
const char kOpenOrHash[] = "parse error, expecting `'('' or `'#''";
const char kEndOpenOrHash[] = "parse error, expecting `$' or `'('' or `'#''";
const char kCommandWord[] = "parse error, expecting `TOK_RW_DEFRULE' or `TOK_RW_DEFCONST' "
                            "or `TOK_RW_LOAD' or `TOK_RW_LOAD_RANDOM'";
const char kDirective[] =
    "parse error, expecting `TOK_D_LOAD_IF_DEFINED' or `TOK_D_LOAD_IF_NOT_DEFINED'";
const char kOpen[] = "parse error, expecting `'(''";
const char kSymbol[] = "parse error, expecting `TOK_SYMBOL'";
const char kString[] = "parse error, expecting `TOK_STRING'";
// Where too many tokens could follow, the message lists none. After the parenthesis of a
// condition, for example, a name or any of the logical operators could stand. The longest list
// spelled out here is the four command words.
const char kPlain[] = "parse error";
const char kArrowOrOpen[] = "parse error, expecting `TOK_ARROW' or `'(''";
const char kSymbolOrInteger[] = "parse error, expecting `TOK_SYMBOL' or `TOK_INTEGER'";
const char kClose[] = "parse error, expecting `')''";
const char kOpenOrClose[] = "parse error, expecting `'('' or `')''";
const char kEndIf[] = "parse error, expecting `TOK_D_END_IF'";

struct SyntaxCase {
    const char *script;
    int line;
    // Only the part between "Bison says: " and the final period, which the test adds.
    const char *bison;
};

const SyntaxCase kCases[] = {
    // where a command must begin
    {"", 1, kOpenOrHash},
    {"\n\n", 3, kOpenOrHash},
    {"; nothing but a comment\n  ; and another", 2, kOpenOrHash},
    {")", 1, kOpenOrHash},
    {"#load-if-defined DEATH-MATCH\n)", 2, kOpenOrHash},
    {"#load-if-defined DEATH-MATCH " RULE " #else )", 1, kOpenOrHash},
    {"#load-if-not-defined DEATH-MATCH " RULE "\n\n)", 3, kOpenOrHash},
    {RULE "\n" RULE "\n)", 3, kEndOpenOrHash},
    {"(\nx)", 2, kCommandWord},
    {"(not)", 1, kCommandWord},
    {"# x", 1, kDirective},
    {"#else", 1, kDirective},
    // a block part needs a command, so this # begins a nested block
    {"#load-if-defined DEATH-MATCH #end-if", 1, kDirective},
    {"#load-if-defined DEATH-MATCH " RULE " #else #end-if", 1, kDirective},
    // where a condition or an action must begin
    {"(defrule => (do-nothing))", 1, kOpen},
    {"(defrule (true) => )", 1, kOpen},
    {"(defrule (not true))", 1, kOpen},
    {"(defrule (and (true) x))", 1, kOpen},
    {"(defrule (xor\n\n))", 3, kOpen},
    {"(defrule (or (true) ))", 1, kOpen},
    {"(defrule (nor 5))", 1, kOpen},
    {"(defrule (xnor (true) \"s\"))", 1, kOpen},
    {"(defrule (nand))", 1, kOpen},
    {"(defrule (true) => (do-nothing) (do-nothing) ))", 1, kEndOpenOrHash},
    // names and strings
    {"(defconst 5 6)", 1, kSymbol},
    {"#load-if-defined (", 1, kSymbol},
    {"#load-if-not-defined \"x\"", 1, kSymbol},
    {"(defrule (true) => ((do-nothing)))", 1, kSymbol},
    {"(defrule (true) => (5))", 1, kSymbol},
    {"(load x)", 1, kString},
    {"(load)", 1, kString},
    {"(load-random 50 x)", 1, kString},
    {"(load-random 50 60 \"a\")", 1, kString},
    // where a condition begins after its parenthesis, and inside arguments
    {"(defrule ())", 1, kPlain},
    {"(defrule (\"x\"))", 1, kPlain},
    {"(defrule (true (x)))", 1, kPlain},
    {"(defrule (true) => (do-nothing #))", 1, kPlain},
    {"(defrule (true) => (do-nothing => ))", 1, kPlain},
    // after the conditions, after the name of a constant
    {"(defrule (true))", 1, kArrowOrOpen},
    {"(defrule (true)\n\n\"x\")", 3, kArrowOrOpen},
    {"(defconst a \"x\")", 1, kSymbolOrInteger},
    {"(defconst a)", 1, kSymbolOrInteger},
    // where a closing parenthesis is due
    {"(load \"a\" \"b\")", 1, kClose},
    {"(load-random \"a\" \"b\")", 1, kClose},
    {"(load-random 50 \"a\" \"b\" 5)", 1, kClose},
    {"(load-random \"a\" 50 \"b\")", 1, kClose},
    {"(defconst a 5 6)", 1, kClose},
    {"(defrule (not (true) (true)) => (do-nothing))", 1, kClose},
    {"(defrule (and (true) (true) (true)) => (do-nothing))", 1, kClose},
    {"(defrule (xor (true) (true)\n(true)) => (do-nothing))", 2, kClose},
    {"(defrule (or (true) (true) x) => (do-nothing))", 1, kClose},
    {"(defrule (nor (true) (true) 5) => (do-nothing))", 1, kClose},
    {"(defrule (xnor (true) (true) =>) => (do-nothing))", 1, kClose},
    {"(defrule (nand (true) (true) (true)) => (do-nothing))", 1, kClose},
    {"(defrule (true) => (do-nothing)", 1, kOpenOrClose},
    {"(defrule (true) => (do-nothing) x)", 1, kOpenOrClose},
    // after the # that ends a block part
    {"#load-if-defined DEATH-MATCH " RULE " # (", 1, kEndIf},
    {"#load-if-defined DEATH-MATCH " RULE " #\n", 2, kEndIf},
    {"#load-if-defined DEATH-MATCH " RULE " #else " RULE " #else", 1, kEndIf},
    {"#load-if-defined DEATH-MATCH " RULE " #else " RULE " # x", 1, kEndIf},
};

// Each syntax error as the first error ends the parse, and as the first of
// all errors when every one is collected.
TEST_F(ParserTest, SyntaxErrorsNameWhatWasExpected)
{
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.script);
        const auto outcome = ParseText(c.script);
        const std::string expected = outcome.path + "(" + std::to_string(c.line)
                                     + "): Parse error, Bison says: " + c.bison + ".";
        EXPECT_EQ(outcome.message, expected);
        EXPECT_TRUE(outcome.parseException);
        EXPECT_EQ(outcome.cause, AI_CParseException::parseError);
        // The line is checked as a value of its own besides its place in the message.
        EXPECT_EQ(outcome.line, c.line);
        ExpectFirstOfAllErrors(outcome);
    }
}

TEST_F(ParserTest, ValidFormsParse)
{
    // No file "a" or "b" is written here, since through ParseText a load only has to parse. The
    // load-random forms show what its list may hold: nothing, a lone string, or number and string
    // pairs with an optional last string that has no number. Two strings without numbers are an
    // error in the table above.
    const char *scripts[] = {
        RULE,
        "(load-random)",
        "(load-random \"a\")",
        "(load-random 50 \"a\" 30 \"b\")",
        "(load-random 50 \"a\" 30 \"b\" \"c\")",
        "(load \"a\")",
        "(defconst a 5)",
        "#load-if-defined DEATH-MATCH " RULE " #end-if",
        "#load-if-not-defined DEATH-MATCH " RULE " #else " RULE " #end-if",
        "#load-if-defined DEATH-MATCH " RULE
        " #load-if-defined REGICIDE " RULE " #end-if #end-if",
        "#load-if-defined DEATH-MATCH " RULE " #else " RULE
        " #load-if-not-defined REGICIDE " RULE " #end-if #end-if",
        "(defrule (true) (not (false)) (and (true) (or (false) (true)))"
        " => (do-nothing) (chat-local \"x\"))",
    };
    for (const char *script : scripts) {
        const auto outcome = ParseText(script);
        EXPECT_TRUE(outcome.ok) << script << ": " << outcome.message;
    }
}

// Nesting uses the parser's stack, which grows to 10000 entries and no
// further; the error leaves nothing allocated behind.
TEST_F(ParserTest, DeepNestingOverflowsTheStack)
{
    // Each level leaves its parenthesis and its "not" on the stack until the matching close, so a
    // level costs about two entries. Depth 4900 needs about 9800 and fits under 10000; depth 6000
    // would need about 12000.
    auto nested = [](int depth) {
        std::string text = "(defrule ";
        for (int i = 0; i < depth; ++i)
            text += "(not ";
        text += "(true)";
        text += std::string(depth, ')');
        return text + " => (do-nothing))";
    };
    const std::string overflow = "Parse error, Bison says: parser stack overflow.";
    auto outcome = ParseText(nested(6000));
    EXPECT_EQ(outcome.message, outcome.path + "(1): " + overflow);
    EXPECT_EQ(outcome.cause, AI_CParseException::parseError);

    outcome = ParseText(nested(4900));
    EXPECT_TRUE(outcome.ok) << outcome.message;

    std::string blocks;
    // Each line leaves three tokens on the stack: the #, the directive and the symbol. 3333 lines
    // make 9999 entries, which is why the overflow is reported there, long before the 4000 lines
    // end and although no block is ever closed.
    for (int i = 0; i < 4000; ++i)
        blocks += "#load-if-defined DEATH-MATCH\n";
    outcome = ParseText(blocks);
    EXPECT_EQ(outcome.message, outcome.path + "(3333): " + overflow);
    ExpectFirstOfAllErrors(outcome);
    // The rule after the overflow has an error of its own, yet the overflow must still come first
    // among the collected errors.
    ExpectFirstOfAllErrors(ParseText(nested(6000) + "\n(defrule (true) => (bad))"));
}

} // namespace
