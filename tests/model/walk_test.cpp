// SPDX-License-Identifier: MIT
// Walking a tree: pre-order, children in order, and no command list
// entered twice on one path.

#include "support.h"

#include "korvax/model/model.h"
#include "korvax/strategy/strategy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace model_test {
namespace {

// Walks hand-built trees with AI_WalkTree and compares what the visitor saw, one line per object,
// indented by one space per level. The visitor's return value decides whether the children are
// visited, and the default maxDepth is large enough to let every walk here run to its end. Load
// commands can make command lists refer to each other; such walks end because a list already on
// the current path is shown but not entered. The path marks behind this are tested directly with
// AI_CPathGuard.
std::vector<std::string> Walk(AI_CObject *root, int maxDepth = 1 << 30)
{
    std::vector<std::string> lines;
    AI_WalkTree(root, [&](AI_CObject *object, int depth) {
        lines.push_back(std::string(depth, ' ') + object->GetDescription());
        // The object is recorded before this decision, so with maxDepth 2 objects at depth 2 are
        // still listed and only those from depth 3 on are left out.
        return depth < maxDepth ? 1 : 0;
    });
    return lines;
}

class WalkStrategy : public ::testing::Test {
protected:
    AI_CStrategy strategy{"Strategy", "main.per", AI_gsSettings};

    // Registers an empty list with the strategy and returns it, so a test can fill it afterwards.
    // The tests do not delete these lists.
    AI_CCommandList *File(const char *name)
    {
        auto *list = new AI_CCommandList;
        strategy.AddCommandList(name, list);
        return list;
    }
};

TEST_F(WalkStrategy, PreOrderWithDepths)
{
    AI_CCommandList *main = File("main.per");
    auto *ces = new AI_CCEList;
    auto *args = new AI_CExprList;
    args->Add(new AI_CExpression(Sym("greater-than")));
    args->Add(new AI_CExpression(300));
    ces->Add(new AI_CTestCE(Sym("game-time"), args));
    ces->Add(new AI_COpCE(AI_COpCE::opNot, new AI_CTestCE(Sym("true"), nullptr), nullptr));
    main->Add(new AI_CDefruleCommand(ces, new AI_CActionList));
    EXPECT_EQ(Walk(&strategy), (std::vector<std::string>{
                                   "strategy: Strategy (main.per)",
                                   " command list: 1 commands",
                                   "  defrule command",
                                   "   fact list: 2 CEs",
                                   "    fact: game-time",
                                   "     expression list: 2 expressions",
                                   "      symbol: greater-than",
                                   "      integer: 300",
                                   "    fact operation: not",
                                   "     fact: true",
                                   "   action list: 0 actions",
                               }));
    // A visitor that answers 0 passes over the children.
    EXPECT_EQ(Walk(&strategy, 2), (std::vector<std::string>{
                                      "strategy: Strategy (main.per)",
                                      " command list: 1 commands",
                                      "  defrule command",
                                  }));
}

TEST_F(WalkStrategy, ListsOnThePathAreShownButNotEnteredAgain)
{
    AI_CCommandList *main = File("main.per");
    AI_CCommandList *lib = File("lib.per");
    main->Add(new AI_CLoadCommand(Str("lib.per"), &strategy));
    main->Add(new AI_CLoadCommand(Str("main.per"), &strategy));
    main->Add(new AI_CLoadCommand(Str("lib.per"), &strategy));
    lib->Add(new AI_CLoadCommand(Str("main.per"), &strategy));
    main->Load();
    // Below the strategy only the main file's list appears; lib.per is reached through load
    // commands. Inside it, main's list is shown at depth 5 without children because it is still on
    // the path. The second load of lib.per is entered again, since lib left the path when its
    // first visit ended.
    EXPECT_EQ(Walk(&strategy), (std::vector<std::string>{
                                   "strategy: Strategy (main.per)",
                                   " command list: 3 commands",
                                   "  load command: lib.per",
                                   "   command list: 1 commands",
                                   "    load command: main.per",
                                   "     command list: 3 commands",
                                   "  load command: main.per",
                                   "   command list: 3 commands",
                                   "  load command: lib.per",
                                   "   command list: 1 commands",
                                   "    load command: main.per",
                                   "     command list: 3 commands",
                               }));
    // Walking from a list itself puts it on the path.
    EXPECT_EQ(Walk(lib), (std::vector<std::string>{
                             "command list: 1 commands",
                             " load command: main.per",
                             "  command list: 3 commands",
                             "   load command: lib.per",
                             "    command list: 1 commands",
                             "   load command: main.per",
                             "    command list: 3 commands",
                             "   load command: lib.per",
                             "    command list: 1 commands",
                         }));
}

// With a null root the visitor must not be called at all, so a call fails the test.
TEST(Walk, NullRootAndLeaf)
{
    AI_WalkTree(nullptr, [](AI_CObject *, int) {
        ADD_FAILURE();
        return 1;
    });
    AI_CExpression leaf(3);
    EXPECT_EQ(Walk(&leaf), std::vector<std::string>{"integer: 3"});
}

TEST(Walk, DeepChainsWithoutRecursion)
{
    AI_CCE *chain = new AI_CTestCE(Sym("true"), nullptr);
    const int depth = 1000000;
    for (int i = 0; i < depth; ++i)
        chain = new AI_COpCE(AI_COpCE::opNot, chain, nullptr);
    std::unique_ptr<AI_CCE> root(chain);
    int count = 0, deepest = 0;
    // Counts instead of using Walk, whose line at depth d starts with d spaces: a million such
    // lines would add up to about 500 billion characters.
    AI_WalkTree(root.get(), [&](AI_CObject *, int d) {
        ++count;
        deepest = d > deepest ? d : deepest;
        return 1;
    });
    // The million nots plus the innermost fact; the root has depth 0, so that fact lies at depth
    // 1000000.
    EXPECT_EQ(count, depth + 1);
    EXPECT_EQ(deepest, depth);
}

TEST(PathGuard, MarksAListOnce)
{
    AI_CCommandList list;
    EXPECT_EQ(AI_IsOnPath(&list), 0);
    {
        AI_CPathGuard outer(&list);
        EXPECT_EQ(outer.IsEntered(), 1);
        EXPECT_EQ(AI_IsOnPath(&list), 1);
        {
            // A second guard on a marked list does not enter it, and its destructor must leave the
            // outer guard's mark in place, as the check after this block confirms.
            AI_CPathGuard inner(&list);
            EXPECT_EQ(inner.IsEntered(), 0);
            // A list on the path prints nothing.
            list.Add(new AI_CDefconstCommand(0, 1, nullptr));
            EXPECT_EQ(Print(list, 0), "");
        }
        EXPECT_EQ(AI_IsOnPath(&list), 1);
    }
    EXPECT_EQ(AI_IsOnPath(&list), 0);
    // The same list prints once the mark is gone, so the empty text above came from the mark and
    // not from the list's contents.
    EXPECT_EQ(Print(list, 0), "(defconst  1)\n\n");
    AI_CPathGuard none(nullptr);
    EXPECT_EQ(none.IsEntered(), 0);
}

} // namespace
} // namespace model_test
