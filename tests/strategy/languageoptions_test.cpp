// SPDX-License-Identifier: MIT
// Language options: each one off, the built-in language's error; on, the
// script is accepted and the pretty-print shows what was read. Both parse
// paths, in the first-error and the all-errors mode.
#include "fixture.h"

#include "korvax/parser/context_p.h"
#include "korvax/strategy/analysisrun.h"

#include <sstream>

namespace strategytest {
namespace {

using SetOptions = void (*)(AI_LanguageOptions &);

// Declares which word before a colon stands for which parameter type. The tests pass these
// functions as pointers, and each sets just its own field, so they can be combined in any order.
void TypedOperands(AI_LanguageOptions &o)
{
    o.operandPrefixes = {{"c", AI_ptValue}, {"g", AI_ptGoalId}, {"s", AI_ptStrategicNumber}};
}

void UnitNumbers(AI_LanguageOptions &o)
{
    // Both ends belong to the range: 1999 is still a unit's number, while WhatTheOptionsRefuse
    // expects 2000 to be refused.
    o.symbolNumbers = {{AI_ptUnit, 0, 1999}};
}

void ReuseParams(AI_LanguageOptions &o)
{
    o.bDefconstOverParams = true;
}

void ReuseFacts(AI_LanguageOptions &o)
{
    o.bDefconstOverFacts = true;
}

void ReuseParamsWithUnitNumbers(AI_LanguageOptions &o)
{
    ReuseParams(o);
    UnitNumbers(o);
}

class LanguageOptionsTest : public StrategyTest {
protected:
    // printed stays empty when the analysis fails, so a test checks the success first.
    struct Run {
        AI_AnalysisResult result;
        std::string printed; // the commands' pretty-print, on success
    };

    // The script analysed with the options (none: the built-in language),
    // on the given parse path and error mode.
    Run Analyse(const std::string &script, SetOptions set, bool bFast, bool bAllErrors)
    {
        AI_AnalysisRequest request;
        request.file = Write("a.per", script);
        // The seed is fixed, so that no random choice differs between the runs being compared.
        request.seed = 1;
        request.allErrors = bAllErrors;
        // With no function the request carries no options at all. That is not the same as default
        // options, which would replace registered ones.
        if (set) {
            request.languageOptions.emplace();
            set(*request.languageOptions);
        }
        // The switch is global. It is set just before the run and turned on again right after it,
        // so the next test starts on the fast path.
        AI_bFastParseEnabled = bFast;
        AI_CAnalysisRun run(request);
        Run out{run.Run(), {}};
        AI_bFastParseEnabled = true;
        if (out.result.success) {
            std::ostringstream os;
            // The strategy is reached through the run, so the text has to be made while the run is
            // still in scope.
            run.GetStrategy()->PrettyPrint(os, 0);
            // Keeps what lies between the line with ;START and the ;END line. The line break
            // before ;END is cut as well, so the text of the last command ends with its closing
            // parenthesis.
            const std::string all = os.str();
            const std::size_t start = all.find(";START ");
            out.printed = all.substr(all.find('\n', start) + 1);
            out.printed.erase(out.printed.find("\n;END "));
        }
        return out;
    }

    // The first diagnostic's message without its file and line.
    static std::string FirstMessage(const Run &run)
    {
        // A run without diagnostics gives an empty string, which matches none of the expected
        // messages, so a script accepted by mistake makes the comparison fail.
        if (run.result.diagnostics.empty())
            return {};
        const std::string &message = run.result.diagnostics[0].analyzerMessage;
        // Skips the path and the line number: from a.per(1): Unknown symbol: 'g'. the part after
        // the first "): " is kept.
        return message.substr(message.find("): ") + 3);
    }

    // Every parse path and error mode gives the same.
    template <class Check>
    void EachWay(Check check)
    {
        // Calls the check four times, for both parsers with both error modes. The trace names the
        // combination, as the scripts and expected texts are the same in all four.
        for (const bool bFast : {true, false})
            for (const bool bAllErrors : {false, true}) {
                SCOPED_TRACE(std::string(bFast ? "fast path" : "generated parser") +
                             (bAllErrors ? ", all errors" : ""));
                check(bFast, bAllErrors);
            }
    }
};

TEST_F(LanguageOptionsTest, OffTheBuiltinErrorOnWhatWasRead)
{
    // off is the message of the built-in language and printed is a part of the output once the
    // option is set. Some texts show a change of form: g:7 is printed as g: 7, and a constant
    // appears as its value. With a reused name, archer becomes 4 in set-goal but stays a symbol in
    // train, unless unit numbers are allowed as well.
    const struct Case {
        const char *what;
        SetOptions set;
        const char *script;
        const char *off;     // the built-in language's message
        const char *printed; // with the option, among the commands' pretty-print
    } cases[] = {
        {"typed operands", TypedOperands, "(defrule (goal g: 5 c: 1) => (set-goal g:7 c: 0))",
         "Unknown symbol: 'g'.", "\t(goal g: 5 c: 1)\n=>\n\t(set-goal g: 7 c: 0)\n"},
        {"a typed operand of a constant and of a symbol", TypedOperands,
         "(defconst my-goal 5)\n"
         "(defrule (strategic-number s: sn-percent-civilian-explorers >= c: my-goal) => "
         "(set-goal g: my-goal 1))",
         "Unknown symbol: 's'.",
         "\t(strategic-number s: sn-percent-civilian-explorers greater-or-equal c: 5)\n=>\n"
         "\t(set-goal g: 5 1)\n"},
        {"a number for a symbol", UnitNumbers, "(defrule (true) => (train 83))",
         "Wrong parameter: '83'.", "\t(train 83)\n"},
        {"a constant for a symbol", UnitNumbers,
         "(defconst militia-id 74)\n(defrule (true) => (train militia-id))",
         "Wrong parameter: '74'.", "\t(train 74)\n"},
        {"a parameter symbol's name reused: the constant where a value fits, the symbol "
         "elsewhere",
         ReuseParams,
         "(defconst archer 4)\n(defconst twice archer)\n"
         "(defrule (true) => (set-goal archer twice) (train archer))",
         "Duplicate symbol: 'archer'.",
         "(defconst archer 4)\n\n(defconst twice 4)\n\n(defrule\n\t(true)\n=>\n"
         "\t(set-goal 4 4)\n\t(train archer)\n)"},
        {"a reused name where a number stands for a symbol", ReuseParamsWithUnitNumbers,
         "(defconst archer 4)\n(defrule (true) => (train archer))", "Duplicate symbol: 'archer'.",
         "\t(train 4)\n"},
        {"a fact's name reused: the fact stays a fact", ReuseFacts,
         "(defconst true 7)\n(defrule (true) => (set-goal 1 true))", "Duplicate symbol: 'true'.",
         "\t(true)\n=>\n\t(set-goal 1 7)\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EachWay([&](bool bFast, bool bAllErrors) {
            // The script runs without the option first. This proves that the option is what makes
            // it acceptable, and that the run before left nothing behind that would let it pass.
            EXPECT_EQ(FirstMessage(Analyse(c.script, nullptr, bFast, bAllErrors)), c.off);
            const Run on = Analyse(c.script, c.set, bFast, bAllErrors);
            ASSERT_TRUE(on.result.success) << on.result.message;
            EXPECT_NE(on.printed.find(c.printed), std::string::npos) << on.printed;
        });
    }
    // The name reused is the built-in symbol's again after the run.
    EXPECT_EQ(AI_Symbol("archer"), 3001u);
    EXPECT_EQ(AI_String(3001), "archer");
    EXPECT_EQ(AI_ShadowConstant(3001), 0u);
    EXPECT_EQ(AI_Symbol("true"), 300u);
}

// What each option still refuses, and what another option does not allow.
TEST_F(LanguageOptionsTest, WhatTheOptionsRefuse)
{
    // Turns on everything but the reuse of facts' names, so the refusals below hold even with the
    // other options in force. It captures nothing and can therefore be used as a SetOptions
    // pointer.
    auto all = [](AI_LanguageOptions &o) {
        TypedOperands(o);
        UnitNumbers(o);
        ReuseParams(o);
    };
    // Where an operand is refused, the message shows it with its prefix, as in 's: 5'. A prefix
    // with no symbol or number after it, or one outside a command's argument, is a parse error
    // instead.
    const struct Case {
        const char *what;
        SetOptions set;
        const char *script;
        const char *message;
    } cases[] = {
        {"an operand not of its prefix's type", all, "(defrule (goal s: 5 1) => (do-nothing))",
         "Wrong parameter: 's: 5'."},
        {"a symbol not of its prefix's type", all,
         "(defrule (true) => (set-strategic-number g: sn-percent-civilian-explorers 1))",
         "Wrong parameter: 'g: sn-percent-civilian-explorers'."},
        {"an operand the argument's type does not take", all,
         "(defrule (goal g: 5 1) => (train c: 5000))", "Wrong parameter: 'c: 5000'."},
        {"a string after a prefix", all, "(defrule (goal g: \"x\" 1) => (do-nothing))",
         "Parse error, Bison says: parse error, expecting `TOK_SYMBOL' or `TOK_INTEGER'."},
        {"a prefix without an operand", all, "(defrule (goal 1 g:) => (do-nothing))",
         "Parse error, Bison says: parse error, expecting `TOK_SYMBOL' or `TOK_INTEGER'."},
        {"a prefix outside an argument", all, "(defconst a c: 5)",
         "Parse error, Bison says: parse error, expecting `TOK_SYMBOL' or `TOK_INTEGER'."},
        {"a word the options do not declare", all, "(defrule (goal x: 5 1) => (do-nothing))",
         "Unknown symbol: 'x'."},
        {"a number beyond the declared ones", all, "(defrule (true) => (train 2000))",
         "Wrong parameter: '2000'."},
        {"a number for a type without numbers", all, "(defrule (true) => (build 83))",
         "Wrong parameter: '83'."},
        {"a fact's name where only parameter symbols' may be reused", ReuseParams,
         "(defconst true 7)", "Duplicate symbol: 'true'."},
        {"an action's name", all, "(defconst train 7)", "Duplicate symbol: 'train'."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EachWay([&](bool bFast, bool bAllErrors) {
            const Run run = Analyse(c.script, c.set, bFast, bAllErrors);
            EXPECT_FALSE(run.result.success);
            // Both parsers and both modes must word the first error alike, so one expected text
            // serves all four runs.
            EXPECT_EQ(FirstMessage(run), c.message);
        });
    }
}

// The options of the registered vocabulary additions, unless the request
// gives its own.
TEST_F(LanguageOptionsTest, TheRegisteredOptionsUnlessTheRequestGivesOthers)
{
    AI_VocabularyAddition addition;
    // Here the type is given by its name as a string, unlike in TypedOperands, which uses the
    // enumerator.
    addition.options.typedOperands = {{"g", "AI_ptGoalId"}};
    AI_VocabularyError error;
    ASSERT_EQ(AI_AddVocabulary(addition, error), 1) << error.message;
    const char *script = "(defrule (goal g: 5 1) => (do-nothing))";
    AI_AnalysisRequest request;
    request.file = Write("a.per", script);
    // The request has no options of its own, so the registered prefix g applies.
    EXPECT_TRUE(AI_CAnalysisRun(request).Run().success);
    // Options that are present but empty replace the registered ones, so g is unknown again.
    request.languageOptions = AI_LanguageOptions();
    EXPECT_FALSE(AI_CAnalysisRun(request).Run().success);
    AI_RemoveVocabularies();
    // Takes the request's own options away once more. The failure that follows then shows that the
    // registered prefix itself is gone.
    request.languageOptions.reset();
    EXPECT_FALSE(AI_CAnalysisRun(request).Run().success);
}

} // namespace
} // namespace strategytest
