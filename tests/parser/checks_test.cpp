// SPDX-License-Identifier: MIT
// The checks the productions make: every cause, the text it quotes and the
// line it is reported on (the line of the production's last token).

#include "fixture.h"

#include <string>

namespace {

using parsertest::ParserTest;

// Supplies the action part and the parenthesis that closes the rule, so a script that uses it only
// has to open the rule and give its conditions.
#define ACT " => (do-nothing))"

// One faulty script with the line and the text expected for its first error.
struct CheckCase {
    const char *script;
    // Counted from 1. It can lie after the faulty word, because a check on a whole production runs
    // only once its last token has been read.
    int line;
    const char *text; // the message after "<file>(<line>): "
};

const CheckCase kCases[] = {
    // 0: invalid character
    {"(defrule (true) => (chat-local \"a\" $))", 1,
     "Invalid character(s) encountered: '$'."},
    {"(defrule (true)\n=> (chat-local \"open\n\"))", 3,
     "Invalid character(s) encountered: '\n'."},
    // 2: integer out of range, on the integer's line
    {"(defrule (goal 1\n2147483647\n)" ACT, 2, "Can't convert '2147483647' to an integer number."},
    {"(defrule (goal 1 -2147483648)" ACT, 1, "Can't convert '-2147483648' to an integer number."},
    {"(defrule (goal 1 4294967296)" ACT, 1, "Can't convert '4294967296' to an integer number."},
    {"(defconst big 99999999999)", 1, "Can't convert '99999999999' to an integer number."},
    // 3: not a fact, on the name's line
    {"(defrule (do-nothing\n)" ACT, 1, "Fact function name expected, found: 'do-nothing'."},
    {"(defrule (true) (house)" ACT, 1, "Fact function name expected, found: 'house'."},
    {"(defrule (DEATH-MATCH)" ACT, 1, "Fact function name expected, found: 'DEATH-MATCH'."},
    // 4: not an action
    {"(defrule (true) =>\n(true\n))", 2, "Action function name expected, found: 'true'."},
    {"(defrule (true) => (house))", 1, "Action function name expected, found: 'house'."},
    // 5: an argument that is neither a parameter symbol nor a constant
    {"(defrule (true) => (build food-amount\n))", 1, "Expression expected, found: 'food-amount'."},
    {"(defrule (true) => (build DEATH-MATCH))", 1, "Expression expected, found: 'DEATH-MATCH'."},
    {"(defrule (true) => (build build))", 1, "Expression expected, found: 'build'."},
    // 6: a block over something else than a define, at its end-if
    {"#load-if-defined true\n(defrule (true)" ACT "\n#end-if", 3, "Define expected, found: 'true'."},
    {"#load-if-not-defined house (defrule (true)" ACT " #else (defrule (true)" ACT " #end-if",
     1, "Define expected, found: 'house'."},
    // 7: unknown symbols, on their line
    {"(defrule (true) => (no-such-action\n))", 1, "Unknown symbol: 'no-such-action'."},
    {"(defrule (TRUE)" ACT, 1, "Unknown symbol: 'TRUE'."},
    {"(defrule (true) => (build\n\nhut))", 3, "Unknown symbol: 'hut'."},
    {"#load-if-defined NO-SUCH-DEFINE", 1, "Unknown symbol: 'NO-SUCH-DEFINE'."},
    {"(defconst a nothing)", 1, "Unknown symbol: 'nothing'."},
    // 8: argument count, at the closing parenthesis
    {"(defrule (food-amount\n\n)" ACT, 3, "Wrong number of parameters for 'food-amount'."},
    {"(defrule (true 5)" ACT, 1, "Wrong number of parameters for 'true'."},
    {"(defrule (food-amount < 5 5)" ACT, 1, "Wrong number of parameters for 'food-amount'."},
    {"(defrule (true) => (build))", 1, "Wrong number of parameters for 'build'."},
    {"(defrule (true) => (do-nothing house))", 1, "Wrong number of parameters for 'do-nothing'."},
    // 9: argument type, at the closing parenthesis, quoting the argument
    {"(defrule (food-amount 5 5\n)" ACT, 2, "Wrong parameter: '5'."},
    {"(defrule (food-amount < <)" ACT, 1, "Wrong parameter: 'less-than'."},
    {"(defrule (food-amount less-than >=)" ACT, 1, "Wrong parameter: 'greater-or-equal'."},
    {"(defrule (food-amount < 32768)" ACT, 1, "Wrong parameter: '32768'."},
    {"(defrule (true) => (build \"house\"))", 1, "Wrong parameter: 'house'."},
    {"(defrule (true) => (build villager))", 1, "Wrong parameter: 'villager'."},
    {"(defrule (true) => (chat-local 5))", 1, "Wrong parameter: '5'."},
    {"(defrule (goal 41 1)" ACT, 1, "Wrong parameter: '41'."},
    {"(defconst fifty 50)\n(defrule (goal fifty 1)" ACT, 2, "Wrong parameter: '50'."},
    {"(defconst one 1)\n(defrule (true) => (build one))", 2, "Wrong parameter: '1'."},
    // 10: option probability, at the option's file name
    {"(load-random 0\n\"a\")", 2, "Invalid probability: 0."},
    {"(load-random 50 \"a\" 101 \"b\")", 1, "Invalid probability: 101."},
    {"(load-random -5 \"a\")", 1, "Invalid probability: -5."},
    // 11: options' total, at the closing parenthesis
    {"(load-random 60 \"a\" 40 \"b\"\n)", 2, "Invalid probability sum: 100."},
    {"(load-random 100 \"a\" \"b\")", 1, "Invalid probability sum: 100."},
    {"(load-random 99 \"a\" 99 \"b\")", 1, "Invalid probability sum: 198."},
    // 12: a constant named like another symbol, at the closing parenthesis
    {"(defconst food-amount\n5\n)", 3, "Duplicate symbol: 'food-amount'."},
    {"(defconst house 5)", 1, "Duplicate symbol: 'house'."},
    {"(defconst SMALL-MAP 5)", 1, "Duplicate symbol: 'SMALL-MAP'."},
    // 13: a constant's value that is a symbol but not a constant
    {"(defconst b true\n)", 1, "Non-const symbol in constant definition: 'true'."},
    {"(defconst b house)", 1, "Non-const symbol in constant definition: 'house'."},
    {"(defconst b any-enemy)", 1, "Non-const symbol in constant definition: 'any-enemy'."},
};

// Each error as the first error ends the parse, and as the first of all
// errors when every one is collected.
TEST_F(ParserTest, EveryCheckQuotesAndLocatesItsError)
{
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.script);
        const auto outcome = ParseText(c.script);
        EXPECT_EQ(outcome.message, outcome.path + "(" + std::to_string(c.line) + "): " + c.text);
        EXPECT_EQ(outcome.line, c.line);
        EXPECT_TRUE(m_strategy->GetCommandLists().empty());
        ExpectFirstOfAllErrors(outcome);
    }
}

TEST_F(ParserTest, AcceptedEdgesOfTheChecks)
{
    // These are the nearest accepted neighbours of rejected entries in the table: 2147483646
    // against 2147483647, goal 40 against 41, and a probability total of 60 + 39 = 99 against 100.
    // A constant may be defined again, even by itself, because only a clash with another kind of
    // symbol counts as a duplicate.
    const char *scripts[] = {
        "(defconst big 2147483646) (defconst least -2147483647)",
        "(defrule (goal 40 32767) => (set-goal 1 -32768))",
        "(defrule (food-amount >= -32768) => (do-nothing))",
        "(load-random 60 \"a\" 39 \"b\")",
        "(load-random 1 \"a\" 1 \"b\" \"c\")",
        "(load-random 99 \"a\")",
        "(load-random)",
        "(defconst a 5) (defconst a 6) (defconst a a)",
        "(defrule (true) => (chat-local \"\"))",
        "(defrule (players-score any-enemy > high-resources) => (do-nothing))",
    };
    for (const char *script : scripts) {
        // All scripts share one strategy, and EXPECT lets the loop go on so that every rejected
        // script is listed.
        const auto outcome = ParseText(script);
        EXPECT_TRUE(outcome.ok) << script << ": " << outcome.message;
    }
}

TEST_F(ParserTest, TextIsShownLiterallyInMessages)
{
    // The script holds two backslashes, which the parser reads as one. The percent signs must come
    // through unchanged, with %% still two characters, which would fail if the text were ever used
    // as a format.
    auto outcome = ParseText("(defrule (true) => (build \"%s%n%%\\\\\"))");
    EXPECT_EQ(outcome.message, outcome.path + "(1): Wrong parameter: '%s%n%%\\'.");

    // Outside a string a percent sign belongs to no token, so it is reported by itself, before the
    // d that follows it.
    outcome = ParseText("(defrule (true) => (%d))");
    EXPECT_EQ(outcome.message, outcome.path + "(1): Invalid character(s) encountered: '%'.");

    outcome = ParseText("(defrule (true) => (do-nothing \\))");
    EXPECT_EQ(outcome.message, outcome.path + "(1): Invalid character(s) encountered: '\\'.");

    // Here the file name carries the percent signs. The scanner ends the name at "bad", and that
    // unknown symbol is reported before the percent sign behind it is looked at.
    const std::string odd = Write("100%s%d %n.per", "(defrule (true) => (bad%s))");
    outcome = ParseFile(odd);
    EXPECT_EQ(outcome.message, odd + "(1): Unknown symbol: 'bad'.");
    // With a known action in front, the percent sign is the first error.
    outcome = ParseFile(Write("x%s.per", "(defrule (true) => (do-nothing %s))"));
    EXPECT_EQ(outcome.message, Path("x%s.per") + "(1): Invalid character(s) encountered: '%'.");
}

} // namespace
