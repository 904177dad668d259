// SPDX-License-Identifier: MIT
// The object arena: where objects of the family are built, how their memory
// comes back, and the count that proves each one was destroyed.
#include "support.h"

#include "korvax/model/model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using model_test::Log;
using model_test::ProbeCommand;

TEST(ObjectArena, AGivenBackPieceIsHandedOutAgainForItsSize)
{
    korvax::ObjectArena arena;
    for (std::size_t n : {1u, 8u, 24u, 40u, 256u}) {
        void *p = arena.Allocate(n);
        void *q = arena.Allocate(n);
        EXPECT_NE(p, q) << n;
        arena.Free(p, n);
        EXPECT_EQ(arena.Allocate(n), p) << n;
        // Another size does not take it.
        arena.Free(p, n);
        EXPECT_NE(arena.Allocate(n + 8), p) << n;
    }
    // Pieces larger than a block, and many of them, are all distinct memory.
    std::vector<char *> pieces;
    for (int i = 0; i < 3; ++i)
        pieces.push_back(static_cast<char *>(arena.Allocate(std::size_t(1) << 20)));
    for (int i = 0; i < 20000; ++i)
        pieces.push_back(static_cast<char *>(arena.Allocate(48)));
    for (char *p : pieces)
        p[0] = 1; // the sanitizer build sees a piece that is not the arena's
    EXPECT_GT(arena.GetReservedBytes(), std::size_t(3) << 20);
    EXPECT_TRUE(arena.ReleaseIfEmpty()); // no objects were counted
    EXPECT_EQ(arena.GetReservedBytes(), 0u);
}

TEST(ObjectArena, ObjectsComeFromTheCurrentArenaAndAreCountedOut)
{
    korvax::ObjectArena arena;
    Log log;
    auto *pHeap = new ProbeCommand(log, "heap");
    AI_CCommandList *pList = nullptr;
    AI_CExpression *pStray = nullptr;
    {
        korvax::ObjectArenaScope scope(&arena);
        EXPECT_EQ(korvax::ObjectArena::Current(), &arena);
        pList = new AI_CCommandList;
        pList->Add(new ProbeCommand(log, "a"));
        pList->Add(new ProbeCommand(log, "b"));
        pStray = new AI_CExpression(2);
        {
            korvax::ObjectArenaScope heap(nullptr);
            std::unique_ptr<AI_CExpression> pOnHeap(new AI_CExpression(3));
            EXPECT_EQ(pOnHeap->GetArenaId(), 0u);
        }
    }
    EXPECT_EQ(korvax::ObjectArena::Current(), nullptr);
    EXPECT_EQ(pHeap->GetArenaId(), 0u);
    EXPECT_EQ(pList->GetArenaId(), arena.GetId());
    EXPECT_EQ(arena.GetLiveObjects(), 4u);
    EXPECT_FALSE(arena.ReleaseIfEmpty());

    // A heap object in an arena list is destroyed with it; objects deleted
    // outside their arena's scope are counted out all the same.
    pList->Add(pHeap);
    delete pList;
    EXPECT_EQ(log, (Log{"destroy a", "destroy b", "destroy heap"}));
    EXPECT_EQ(arena.GetLiveObjects(), 1u);
    delete pStray;
    EXPECT_EQ(arena.GetLiveObjects(), 0u);
    EXPECT_TRUE(arena.ReleaseIfEmpty());
}

// A command whose construction fails after the base is built.
class FailingCommand : public AI_CCommand {
public:
    FailingCommand() { throw std::runtime_error("no"); }
};

TEST(ObjectArena, AConstructorThatThrowsGivesTheMemoryBack)
{
    korvax::ObjectArena arena;
    korvax::ObjectArenaScope scope(&arena);
    EXPECT_THROW(new FailingCommand, std::runtime_error);
    EXPECT_EQ(arena.GetLiveObjects(), 0u);
    // The piece is reused for the next object of the size.
    void *p = arena.Allocate(sizeof(FailingCommand));
    arena.Free(p, sizeof(FailingCommand));
    EXPECT_THROW(new FailingCommand, std::runtime_error);
    EXPECT_EQ(arena.Allocate(sizeof(FailingCommand)), p);
}

TEST(ObjectArena, ListsGrowAndShrinkInTheirArena)
{
    korvax::ObjectArena arena;
    korvax::ObjectArenaScope scope(&arena);
    auto *pList = new AI_CExprList;
    std::vector<AI_CExpression *> added;
    for (int i = 0; i < 1000; ++i)
        added.push_back(pList->Add(new AI_CExpression(i)));
    pList->ShrinkToFit();
    pList->Add(new AI_CExpression(1000)); // still grows after being cut
    added.push_back(pList->GetExpressions().back());
    ASSERT_EQ(pList->GetExpressions().size(), added.size());
    EXPECT_TRUE(std::equal(added.begin(), added.end(), pList->GetExpressions().begin()));
    EXPECT_THROW((void)pList->GetExpressions().at(added.size()), std::out_of_range);
    EXPECT_EQ(arena.GetLiveObjects(), 1002u);
    delete pList;
    EXPECT_EQ(arena.GetLiveObjects(), 0u);
}

// Cut to size at each count around the array's growth steps, in an arena
// and on the heap: the elements stay in order, the list grows again after
// the cut and cuts again, copies and moved elements are the same pointers,
// and a single element needs no array beside the list.
TEST(ObjectArena, ListsCutToSizeAtEveryCountKeepTheirElements)
{
    for (bool bArena : {true, false}) {
        for (int nCount : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17}) {
            SCOPED_TRACE(std::to_string(nCount) + (bArena ? " in an arena" : " on the heap"));
            korvax::ObjectArena arena;
            korvax::ObjectArenaScope scope(bArena ? &arena : nullptr);
            auto *pList = new AI_CExprList;
            std::vector<AI_CExpression *> added;
            auto add = [&](int n) {
                for (int i = 0; i < n; ++i)
                    added.push_back(pList->Add(new AI_CExpression(int(added.size()))));
            };
            add(nCount);
            pList->ShrinkToFit();
            EXPECT_TRUE(pList->GetExpressions() == added);
            const char *pBegin = reinterpret_cast<const char *>(pList->GetExpressions().begin());
            const char *pObject = reinterpret_cast<const char *>(pList);
            EXPECT_EQ(nCount == 1, pBegin >= pObject && pBegin < pObject + sizeof(AI_CExprList));
            const AI_CTypedPtrList<AI_CExpression> copy = pList->GetExpressions();
            EXPECT_TRUE(copy == added);
            add(3);
            EXPECT_TRUE(pList->GetExpressions() == added);
            pList->ShrinkToFit();
            add(1);
            EXPECT_TRUE(pList->GetExpressions() == added);
            EXPECT_EQ(copy.size(), std::size_t(nCount));

            auto *pCommands = new AI_CCommandList;
            auto *pOne = new AI_CCommandList;
            Log log;
            auto *pCommand = new ProbeCommand(log, "one");
            pOne->Add(pCommand);
            pOne->ShrinkToFit();
            pCommands->Add(pOne);
            EXPECT_TRUE(pOne->GetCommands().empty());
            EXPECT_TRUE(pCommands->GetCommands() == std::vector<AI_CCommand *>{pCommand});
            delete pOne;
            delete pCommands;
            delete pList;
            EXPECT_EQ(arena.GetLiveObjects(), 0u);
        }
    }
}

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
TEST(ObjectArenaDeathTest, AnArenaThatEndsWithObjectsAliveSaysSo)
{
    EXPECT_DEATH(
        {
            korvax::ObjectArena arena;
            korvax::ObjectArenaScope scope(&arena);
            (void)new AI_CExpression(1);
        },
        "1 objects of an arena were never destroyed");
}
#endif

} // namespace
