// SPDX-License-Identifier: MIT
// Nesting that reaches the parser's stack: refused with the stack-overflow
// syntax error and nothing left behind; the deepest nesting that fits is
// parsed, printed, walked and destroyed without running out of C++ stack.
#include "fixture.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace limitstest {
namespace {

std::string Repeat(std::string_view piece, int n)
{
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        text += piece;
    return text;
}

// A rule whose one condition is n nots around a fact test.
std::string NestedNot(int n)
{
    return "(defrule " + Repeat("(not ", n) + "(true)" + Repeat(")", n) + " => (resign))\n";
}

// A rule whose one condition nests n ands in their second operands.
std::string NestedAnd(int n)
{
    return "(defrule " + Repeat("(and (true) ", n) + "(true)" + Repeat(")", n) + " => (resign))\n";
}

// n blocks, each the only command of the one around it; every test holds.
std::string NestedBlocks(int n)
{
    return Repeat("#load-if-not-defined DEATH-MATCH ", n) + "(defconst d 1)"
           + Repeat(" # end-if", n) + "\n";
}

struct Nesting {
    const char *name;
    std::function<std::string(int)> make;
    int deepest;        // the deepest nesting the parser stack holds
    const char *opener; // what the pretty-print writes once per level
    bool expands;       // block expansion replaces the levels by what they hold
};

// 10000 stack entries: a not takes two ("(" "not"), an and three ("(" "and"
// and its first operand), a block three ("#" directive define).
const Nesting kNestings[] = {
    {"not", NestedNot, 4996, "(not\n", false},
    {"and", NestedAnd, 3330, "(and\n", false},
    {"blocks", NestedBlocks, 3331, "#load-if-not-defined DEATH-MATCH\n", true},
};

void PrintTo(const Nesting &nesting, std::ostream *os) { *os << nesting.name; }

class NestingTest : public LimitsTest, public ::testing::WithParamInterface<Nesting> {};

TEST_P(NestingTest, OneLevelDeeperThanTheStackHoldsIsAStackOverflow)
{
    const Nesting &nesting = GetParam();
    for (int depth : {nesting.deepest + 1, 3 * nesting.deepest}) {
        const std::string path = Write("deep.per", nesting.make(depth));
        const Outcome outcome = Analyse(path);
        ASSERT_TRUE(outcome.parseException) << depth << ": " << outcome.message;
        EXPECT_EQ(outcome.cause, AI_CParseException::parseError);
        EXPECT_EQ(outcome.message, path + "(1): Parse error, Bison says: parser stack overflow.");
        EXPECT_EQ(m_strategy->GetCommandLists().size(), 0u);
    }
}

TEST_P(NestingTest, TheDeepestNestingIsParsedPrintedWalkedAndDestroyed)
{
    const Nesting &nesting = GetParam();
    for (int expand : {1, 0}) {
        AI_CParser::EnableExpandBlocks(expand);
        const Outcome outcome = Analyse(Write("deep.per", nesting.make(nesting.deepest)));
        ASSERT_TRUE(outcome.ok) << outcome.message;

        const std::string printed = Printed(*m_strategy);
        int deepestWalked = 0;
        AI_WalkTree(m_strategy.get(), [&](AI_CObject *, int depth) {
            deepestWalked = std::max(deepestWalked, depth);
            return 1;
        });
        if (nesting.expands && expand) {
            EXPECT_EQ(Count(printed, nesting.opener), 0u);
            EXPECT_EQ(Count(printed, "(defconst d 1)"), 1u);
        } else {
            EXPECT_EQ(Count(printed, nesting.opener), static_cast<std::size_t>(nesting.deepest));
            EXPECT_GT(deepestWalked, nesting.deepest);
        }
        m_strategy.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, NestingTest, ::testing::ValuesIn(kNestings),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace limitstest
