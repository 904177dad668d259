// SPDX-License-Identifier: MIT
// Rules: conditions, actions, expressions; validity, truth, descriptions,
// children, invalidation and destruction.

#include "support.h"

#include "korvax/model/model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace model_test {
namespace {

// Builds small trees of conditions, actions and expressions by hand and checks their truth,
// validity, descriptions, children and destruction. Parents own the children given to them, so
// deleting a root frees the tree unless Invalidate detached the children first. Probe objects
// write to a Log when asked, executed or destroyed, which lets the tests compare order as well as
// results. Sym turns names into ids, so the vocabulary must be registered before the tests run.
AI_CTestCE *Fact(const char *name)
{
    return new AI_CTestCE(Sym(name), nullptr);
}

// Every operator over every pair of answers: the result and the order in
// which the operands are asked.
TEST(OpCE, TruthTableAndOrderOfAsking)
{
    // A second answer of -1 stands for a null operand. With and, a first answer of 0 settles the
    // result after asking only operand 1, while xor and xnor ask both, operand 2 first. Codes 7
    // and -1 are no operators and give 0 without asking.
    const struct {
        int op;
        int first, second;
        int result;
        Log asked;
    } cases[] = {
        {0, 0, -1, 1, {"ask 1"}},
        {0, 1, -1, 0, {"ask 1"}},

        {1, 0, 0, 0, {"ask 1"}},
        {1, 0, 1, 0, {"ask 1"}},
        {1, 1, 0, 0, {"ask 1", "ask 2"}},
        {1, 1, 1, 1, {"ask 1", "ask 2"}},

        {2, 0, 0, 0, {"ask 1", "ask 2"}},
        {2, 0, 1, 1, {"ask 1", "ask 2"}},
        {2, 1, 0, 1, {"ask 1"}},
        {2, 1, 1, 1, {"ask 1"}},

        {3, 0, 0, 0, {"ask 2", "ask 1"}},
        {3, 0, 1, 1, {"ask 2", "ask 1"}},
        {3, 1, 0, 1, {"ask 2", "ask 1"}},
        {3, 1, 1, 0, {"ask 2", "ask 1"}},

        {4, 0, 0, 1, {"ask 1"}},
        {4, 0, 1, 1, {"ask 1"}},
        {4, 1, 0, 1, {"ask 1", "ask 2"}},
        {4, 1, 1, 0, {"ask 1", "ask 2"}},

        {5, 0, 0, 1, {"ask 1", "ask 2"}},
        {5, 0, 1, 0, {"ask 1", "ask 2"}},
        {5, 1, 0, 0, {"ask 1"}},
        {5, 1, 1, 0, {"ask 1"}},

        {6, 0, 0, 1, {"ask 2", "ask 1"}},
        {6, 0, 1, 0, {"ask 2", "ask 1"}},
        {6, 1, 0, 0, {"ask 2", "ask 1"}},
        {6, 1, 1, 1, {"ask 2", "ask 1"}},

        {7, 1, 1, 0, {}},
        {-1, 1, 1, 0, {}},
        {-1, 1, -1, 0, {}},
    };
    for (const auto &c : cases) {
        // Declared before op because the probes keep a reference to it and write to it from their
        // destructors. Those entries arrive when op leaves scope, after the comparison with
        // c.asked.
        Log log;
        AI_CCE *second = c.second < 0 ? nullptr : new ProbeCE(log, "2", c.second);
        AI_COpCE op(static_cast<AI_COpCE::Op>(c.op), new ProbeCE(log, "1", c.first), second);
        EXPECT_EQ(op.IsTrue(), c.result) << c.op << " " << c.first << " " << c.second;
        EXPECT_EQ(log, c.asked) << c.op << " " << c.first << " " << c.second;
    }
}

// A fact test answers 0 here even for the fact named true, so the expected results are those for
// two zero operands: and gives 0, nand and xnor give 1.
TEST(OpCE, FactTestsAreFalse)
{
    const struct {
        AI_COpCE::Op op;
        int result;
    } cases[] = {
        {AI_COpCE::opAnd, 0}, {AI_COpCE::opOr, 0},  {AI_COpCE::opXor, 0},
        {AI_COpCE::opNand, 1}, {AI_COpCE::opNor, 1}, {AI_COpCE::opXnor, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AI_COpCE(c.op, Fact("true"), Fact("true")).IsTrue(), c.result) << c.op;
    EXPECT_EQ(AI_COpCE(AI_COpCE::opNot, Fact("true"), nullptr).IsTrue(), 1);
    EXPECT_EQ(AI_CTestCE(Sym("true"), nullptr).IsTrue(), 0);
}

// Validity depends on the operator code and the operand count: not takes one operand, while and
// and xnor are invalid without a second. Codes 7 and -1 are invalid whatever the operands, and
// their names come out empty.
TEST(OpCE, ValidityNamesAndDescriptions)
{
    const struct {
        int op;
        bool second;
        int valid;
        const char *description;
    } cases[] = {
        {0, false, 1, "fact operation: not"},  {0, true, 0, "fact operation: not"},
        {1, true, 1, "fact operation: and"},   {1, false, 0, "fact operation: and"},
        {2, true, 1, "fact operation: or"},    {3, true, 1, "fact operation: xor"},
        {4, true, 1, "fact operation: nand"},  {5, true, 1, "fact operation: nor"},
        {6, true, 1, "fact operation: xnor"},  {6, false, 0, "fact operation: xnor"},
        {7, true, 0, "fact operation: "},      {-1, true, 0, "fact operation: "},
    };
    for (const auto &c : cases) {
        AI_COpCE op(static_cast<AI_COpCE::Op>(c.op), Fact("true"),
                    c.second ? Fact("true") : nullptr);
        EXPECT_EQ(op.IsValid(), c.valid) << c.op;
        EXPECT_EQ(op.GetDescription(), c.description) << c.op;
        EXPECT_EQ(op.GetOp(), c.op);
    }
    EXPECT_EQ(AI_COpCE(AI_COpCE::opNot, nullptr, nullptr).IsValid(), 0);
}

TEST(Rules, Descriptions)
{
    AI_CExprList args;
    args.Add(new AI_CExpression(Sym("greater-than")));
    auto *noArgs = Fact("true");
    // The argument's type selects the AI_CExpression constructor: int makes an integer, unsigned
    // int a symbol id, a std::string pointer a text. Id 499 yields no name, so its description
    // stops after the prefix.
    const struct {
        std::unique_ptr<AI_CObject> object;
        const char *text;
    } cases[] = {
        {std::unique_ptr<AI_CObject>(Fact("game-time")), "fact: game-time"},
        {std::unique_ptr<AI_CObject>(new AI_CTestCE(499, nullptr)), "fact: "},
        {std::unique_ptr<AI_CObject>(new AI_CAction(Sym("chat-to-all"), nullptr)),
         "action: chat-to-all"},
        {std::make_unique<AI_CExpression>(5), "integer: 5"},
        {std::make_unique<AI_CExpression>(-1), "integer: -1"},
        {std::make_unique<AI_CExpression>(Str("abc")), "string: abc"},
        {std::make_unique<AI_CExpression>(Sym("greater-than")), "symbol: greater-than"},
        {std::make_unique<AI_CDefruleCommand>(new AI_CCEList, new AI_CActionList),
         "defrule command"},
        {std::unique_ptr<AI_CObject>(noArgs), "fact: true"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.object->GetDescription(), c.text);
    Log log;
    ProbeCE probe(log, "p", 0);
    EXPECT_EQ(probe.AI_CCE::GetDescription(), "object");
}

// Ids are checked by kind: the id of true suits a fact test but not an action or an expression,
// and the id of chat-to-all suits an action but not a fact test.
TEST(Rules, Validity)
{
    EXPECT_EQ(AI_CTestCE(Sym("true"), nullptr).IsValid(), 1);
    EXPECT_EQ(AI_CTestCE(Sym("chat-to-all"), nullptr).IsValid(), 0);
    EXPECT_EQ(AI_CTestCE(0, nullptr).IsValid(), 0);
    EXPECT_EQ(AI_CAction(Sym("chat-to-all"), nullptr).IsValid(), 1);
    EXPECT_EQ(AI_CAction(Sym("true"), nullptr).IsValid(), 0);

    EXPECT_EQ(AI_CExpression(Sym("greater-than")).IsValid(), 1);
    EXPECT_EQ(AI_CExpression(Sym("true")).IsValid(), 0); // a fact id
    EXPECT_EQ(AI_CExpression(1500u).IsValid(), 0);
    EXPECT_EQ(AI_CExpression(Str("")).IsValid(), 1);
    EXPECT_EQ(AI_CExpression(static_cast<std::string *>(nullptr)).IsValid(), 0);
    // Plain 0 is an int, so this is the integer zero and valid, unlike the id 0 given to the fact
    // test above.
    EXPECT_EQ(AI_CExpression(0).IsValid(), 1);

    EXPECT_EQ(AI_CDefruleCommand(new AI_CCEList, new AI_CActionList).IsValid(), 1);
    EXPECT_EQ(AI_CDefruleCommand(nullptr, new AI_CActionList).IsValid(), 0);
    EXPECT_EQ(AI_CDefruleCommand(new AI_CCEList, nullptr).IsValid(), 0);

    EXPECT_EQ(AI_CTestCE::IsFactID(Sym("true")), 1);
    EXPECT_EQ(AI_CAction::IsActionID(Sym("chat-to-all")), 1);
    EXPECT_EQ(AI_CExpression::IsExpressionID(Sym("greater-than")), 1);
    EXPECT_EQ(AI_CExpression::IsExpressionID(Sym("true")), 0);
}

TEST(Rules, ExpressionContents)
{
    // The u suffix matters: 2302u is stored as a symbol id, while a plain 2302 would become an
    // integer.
    AI_CExpression symbol(2302u), text(Str("a b")), number(-3);
    EXPECT_EQ(symbol.GetType(), AI_CExpression::typeSymbol);
    EXPECT_EQ(symbol.GetContents().nSID, 2302u);
    EXPECT_EQ(text.GetType(), AI_CExpression::typeString);
    EXPECT_EQ(*text.GetContents().pString, "a b");
    EXPECT_EQ(number.GetType(), AI_CExpression::typeInteger);
    EXPECT_EQ(number.GetContents().nValue, -3);
}

TEST(Rules, Children)
{
    auto *args = new AI_CExprList;
    auto *test = new AI_CTestCE(Sym("game-time"), args);
    AI_CObjectList objects;
    test->GetObjects(objects);
    EXPECT_EQ(objects, AI_CObjectList{args});

    objects.clear();
    AI_CTestCE bare(Sym("true"), nullptr);
    bare.GetObjects(objects);
    AI_CAction action(Sym("chat-to-all"), nullptr);
    action.GetObjects(objects);
    AI_CExpression(1).GetObjects(objects);
    // A null argument list is left out instead of appearing as a null pointer, and an integer
    // expression has no children.
    EXPECT_TRUE(objects.empty());

    auto *second = Fact("true");
    // op takes over test, and with it args, so neither is deleted here.
    AI_COpCE op(AI_COpCE::opOr, test, second);
    op.GetObjects(objects);
    EXPECT_EQ(objects, (AI_CObjectList{test, second}));

    objects.clear();
    auto *ces = new AI_CCEList;
    auto *actions = new AI_CActionList;
    AI_CDefruleCommand rule(ces, actions);
    rule.GetObjects(objects);
    EXPECT_EQ(objects, (AI_CObjectList{ces, actions}));
}

TEST(Rules, ActionsNeverSucceed)
{
    EXPECT_EQ(AI_CAction(Sym("chat-to-all"), nullptr).Execute(), 0);
}

TEST(Rules, CheckExecutesTheActionsWhenTheConditionsHold)
{
    // condition is a factory because each rule deletes the conditions it is given and so needs a
    // new tree. In the second case the fact test answers 0, not turns that into 1, and the actions
    // run.
    const struct {
        const char *name;
        std::function<AI_CCE *()> condition; // null: an empty condition list
        Log executed;
    } cases[] = {
        {"fact test", [] { return Fact("true"); }, {}},
        {"not fact test",
         [] { return new AI_COpCE(AI_COpCE::opNot, Fact("true"), nullptr); },
         {"execute a1"}},
        {"no conditions", nullptr, {"execute a1"}},
    };
    for (const auto &c : cases) {
        Log log;
        auto *ces = new AI_CCEList;
        if (c.condition)
            ces->Add(c.condition());
        auto *actions = new AI_CActionList;
        actions->Add(new ProbeAction(log, "a1", 0));
        // This one is missing from the expected logs: a1 returns 0, and the rule does not go on to
        // a2.
        actions->Add(new ProbeAction(log, "a2", 0));
        AI_CDefruleCommand rule(ces, actions);
        // The result is 1 whether or not the conditions held, so it does not tell if actions ran.
        EXPECT_EQ(rule.Check(), 1) << c.name;
        // Compared while rule is alive, before its destructor adds the destroy entries of a1 and
        // a2.
        EXPECT_EQ(log, c.executed) << c.name;
        EXPECT_EQ(rule.IsLoaded(), 1);
        rule.Load(); // does nothing
    }
}

TEST(Rules, DestroyingARuleDestroysEverythingBelowIt)
{
    Log log;
    auto *ces = new AI_CCEList;
    ces->Add(new AI_COpCE(AI_COpCE::opAnd, new ProbeCE(log, "c1", 0),
                          new AI_COpCE(AI_COpCE::opNot, new ProbeCE(log, "c2", 0), nullptr)));
    // Only the probes write to the log; the fact test, the expressions and their strings go
    // without an entry.
    auto *args = new AI_CExprList;
    args->Add(new AI_CExpression(Str("text")));
    args->Add(new AI_CExpression(Sym("greater-than")));
    ces->Add(new AI_CTestCE(Sym("game-time"), args));
    auto *actions = new AI_CActionList;
    actions->Add(new ProbeAction(log, "a1", 0));
    auto *actionArgs = new AI_CExprList;
    actionArgs->Add(new AI_CExpression(Str("go")));
    actions->Add(new AI_CAction(Sym("chat-to-all"), actionArgs));
    actions->Add(new ProbeAction(log, "a2", 0));
    delete new AI_CDefruleCommand(ces, actions);
    // Conditions first, then actions; each list in order. The sanitizer
    // build checks that nothing else is left.
    EXPECT_EQ(log, (Log{"destroy c1", "destroy c2", "destroy a1", "destroy a2"}));
}

// Invalidate makes a node let go of its children without deleting them, so they outlive the node.
// Local pointers keep hold of them until they are freed once at the end.
TEST(Rules, InvalidateLetsTheHolderTakeTheChildren)
{
    Log log;
    auto *probe = new ProbeCE(log, "kept", 0);
    auto *args = new AI_CExprList;
    auto *text = new std::string("s");

    auto *op = new AI_COpCE(AI_COpCE::opNot, probe, nullptr);
    op->Invalidate();
    EXPECT_EQ(op->GetCE1(), nullptr);
    EXPECT_EQ(op->GetOp(), AI_COpCE::opNot);
    EXPECT_EQ(op->IsValid(), 0);
    delete op;

    auto *test = new AI_CTestCE(Sym("true"), args);
    test->Invalidate();
    EXPECT_EQ(test->GetSID(), 0u);
    EXPECT_EQ(test->GetExpressions(), nullptr);
    EXPECT_EQ(test->IsValid(), 0);
    delete test;

    auto *expr = new AI_CExpression(text);
    expr->Invalidate();
    EXPECT_EQ(expr->GetContents().pString, nullptr);
    EXPECT_EQ(expr->IsValid(), 0);
    delete expr;

    // A symbol's id is reset to 0, whereas the integer below keeps its 7.
    AI_CExpression symbol(Sym("greater-than"));
    symbol.Invalidate();
    EXPECT_EQ(symbol.GetContents().nSID, 0u);
    AI_CExpression number(7);
    number.Invalidate();
    EXPECT_EQ(number.GetContents().nValue, 7);

    auto *ces = new AI_CCEList;
    auto *actions = new AI_CActionList;
    auto *rule = new AI_CDefruleCommand(ces, actions);
    rule->Invalidate();
    EXPECT_EQ(rule->IsValid(), 0);
    delete rule;

    auto *action = new AI_CAction(Sym("chat-to-all"), new AI_CExprList);
    // No other pointer to this list exists here, so it must be fetched before Invalidate makes the
    // action drop it.
    const AI_CExprList *actionArgs = action->GetExpressions();
    action->Invalidate();
    EXPECT_EQ(action->GetSID(), 0u);
    delete action;

    // Has to come before the probe is deleted, which writes an entry of its own. An empty log
    // shows that deleting op left the probe alone.
    EXPECT_TRUE(log.empty());
    delete probe;
    delete args;
    delete text;
    delete ces;
    delete actions;
    delete actionArgs;
}

// A chain of alternating "or" with a fact test and "not" over a fact: asked, it
// gives the answer the alternation predicts; nested far deeper than the C++
// stack could follow, it is destroyed all the same (the sanitizer build
// checks that every node went).
TEST(Rules, DeepConditionChainsAreAskedAndDestroyedWithoutRecursion)
{
    auto build = [](int depth, bool &expected) {
        AI_CCE *chain = Fact("true");
        expected = false; // a fact test counts as false
        for (int i = 0; i < depth; ++i) {
            chain = new AI_COpCE(i % 2 ? AI_COpCE::opNot : AI_COpCE::opOr, chain,
                                 i % 2 ? nullptr : Fact("true"));
            // A fact test answers 0, so or leaves the answer as it was and only not flips it.
            // Depth 2 is or, then not: 0 becomes 1. Depth 3 adds another or and stays 1. Depth
            // 1001 holds 500 nots, an even number, so it gives 0.
            expected = i % 2 ? !expected : expected;
        }
        return std::unique_ptr<AI_CCE>(chain);
    };
    bool expected = false;
    for (int depth : {1, 2, 3, 1001}) {
        std::unique_ptr<AI_CCE> shallow = build(depth, expected);
        EXPECT_EQ(shallow->IsTrue(), expected ? 1 : 0) << depth;
    }
    // At this depth only validity and destruction are exercised; IsTrue is asked on chains of up
    // to 1001 steps. The chain has a million operators, 500,000 second operands and the innermost
    // fact, 1,500,001 nodes in all.
    std::unique_ptr<AI_CCE> deep = build(1000000, expected);
    EXPECT_EQ(deep->IsValid(), 1);
    deep.reset();
}

} // namespace
} // namespace model_test
