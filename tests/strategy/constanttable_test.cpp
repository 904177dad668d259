// SPDX-License-Identifier: MIT
#include "korvax/strategy/constanttable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <random>
#include <utility>
#include <vector>

namespace {

using Walk = std::vector<std::pair<unsigned int, std::vector<int>>>;

// Copies the table into plain pairs, so that one comparison covers the order of the entries, their
// ids and the order of the values in each.
Walk WalkOf(const AI_CConstantTable &table)
{
    Walk walk;
    for (const AI_CConstantTable::Entry &entry : table)
        walk.emplace_back(entry.GetID(), entry.GetValues());
    return walk;
}

std::vector<unsigned int> IdsOf(const AI_CConstantTable &table)
{
    std::vector<unsigned int> ids;
    for (const auto &entry : table)
        ids.push_back(entry.GetID());
    return ids;
}

// A plain model of the walk: 17 chains, each new entry put at the head of
// its chain, removal unlinking it.
class ChainModel {
public:
    // An id already in its chain gets the value at the end of its list and keeps its place. A new
    // id goes to the front of the chain with this one value.
    void Append(unsigned int id, int value)
    {
        // The low four bits are dropped and the rest is taken modulo 17: 4001 >> 4 is 250, and 250
        // % 17 is 12.
        auto &chain = m_chains[(id >> 4) % 17];
        for (auto &entry : chain)
            if (entry.first == id) {
                entry.second.push_back(value);
                return;
            }
        chain.push_front({id, {value}});
    }
    // Returns whether the id was there, as the table's Remove does, so that the random test can
    // compare the two results directly.
    bool Remove(unsigned int id)
    {
        auto &chain = m_chains[(id >> 4) % 17];
        auto it = std::find_if(chain.begin(), chain.end(),
                               [id](const auto &e) { return e.first == id; });
        if (it == chain.end())
            return false;
        chain.erase(it);
        return true;
    }
    Walk Get() const
    {
        Walk walk;
        for (const auto &chain : m_chains)
            for (const auto &entry : chain)
                walk.push_back(entry);
        return walk;
    }

private:
    std::list<std::pair<unsigned int, std::vector<int>>> m_chains[17];
};

TEST(ConstantTable, BucketRule)
{
    // The pairs stand at the edges of the blocks: 4079 >> 4 is 254, bucket 16, and 4080 >> 4 is
    // 255, which is 15 * 17 and wraps to bucket 0. The pattern repeats after 272 ids, so 4352 is
    // in bucket 0 again.
    const std::pair<unsigned int, unsigned int> cases[] = {
        {0, 0}, {15, 0}, {16, 1}, {4001, 12}, {4015, 12}, {4016, 13},
        {4064, 16}, {4079, 16}, {4080, 0}, {4096, 1}, {4336, 16}, {4352, 0},
    };
    for (const auto &[id, bucket] : cases)
        EXPECT_EQ(AI_CConstantTable::BucketOf(id), bucket) << id;
}

TEST(ConstantTable, EmptyTableWalksNothing)
{
    AI_CConstantTable table;
    EXPECT_TRUE(table.empty());
    // With every bucket empty, begin must pass over all of them and arrive at end.
    EXPECT_EQ(table.begin(), table.end());
    EXPECT_EQ(table.Find(4001), nullptr);
    EXPECT_FALSE(table.Remove(4001));
}

TEST(ConstantTable, WalkSpansBucketsAscendingNewestFirst)
{
    AI_CConstantTable table;
    // The 100 ids cover the blocks 250 to 256, which are the buckets 12 to 16 and then 0 and 1.
    // The walk therefore starts in the middle of the range, at 4095.
    for (unsigned int id = 4001; id <= 4100; ++id)
        table.Append(id, static_cast<int>(id - 4000));

    std::vector<unsigned int> expected;
    for (unsigned int id = 4095; id >= 4080; --id) expected.push_back(id); // bucket 0
    for (unsigned int id = 4100; id >= 4096; --id) expected.push_back(id); // bucket 1
    for (unsigned int id = 4015; id >= 4001; --id) expected.push_back(id); // bucket 12
    for (unsigned int id = 4031; id >= 4016; --id) expected.push_back(id); // bucket 13
    for (unsigned int id = 4047; id >= 4032; --id) expected.push_back(id); // bucket 14
    for (unsigned int id = 4063; id >= 4048; --id) expected.push_back(id); // bucket 15
    for (unsigned int id = 4079; id >= 4064; --id) expected.push_back(id); // bucket 16
    EXPECT_EQ(IdsOf(table), expected);
    EXPECT_EQ(table.GetCount(), 100);
}

TEST(ConstantTable, LaterValuesKeepTheEntrysPlace)
{
    AI_CConstantTable table;
    table.Append(4001, 7);
    table.Append(4002, 8);
    table.Append(4001, 9);
    // Both ids are in bucket 12. 4002 came later and stands first, and the second value of 4001
    // does not move it forward.
    EXPECT_EQ(WalkOf(table), (Walk{{4002, {8}}, {4001, {7, 9}}}));
}

TEST(ConstantTable, RemovedAndReinsertedGoesToTheHead)
{
    AI_CConstantTable table;
    table.Append(4001, 1);
    table.Append(4002, 2);
    table.Append(4003, 3);
    EXPECT_TRUE(table.Remove(4002));
    EXPECT_FALSE(table.Remove(4002));
    // All three ids share bucket 12, so this removal takes an entry out of the middle of a chain
    // and must leave its neighbours linked.
    EXPECT_EQ(IdsOf(table), (std::vector<unsigned int>{4003, 4001}));
    table.Append(4002, 5);
    EXPECT_TRUE(table.Remove(4001));
    table.Append(4001, 6);
    // The entries put back come first, the latest in front, and hold just their new values: the
    // old 2 and 1 are gone with the removed entries.
    EXPECT_EQ(WalkOf(table), (Walk{{4001, {6}}, {4002, {5}}, {4003, {3}}}));
}

TEST(ConstantTable, DestroyValuesKeepsEntriesClearEmpties)
{
    AI_CConstantTable table;
    table.Append(4001, 1);
    table.Append(4100, 2);
    table.DestroyValues();
    // The entries stay in the walk with empty value lists. 4100 is in bucket 1 and so comes before
    // 4001 in bucket 12.
    EXPECT_EQ(WalkOf(table), (Walk{{4100, {}}, {4001, {}}}));
    table.Clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.begin(), table.end());
    table.Append(4100, 3);
    EXPECT_EQ(WalkOf(table), (Walk{{4100, {3}}}));
}

TEST(ConstantTable, RandomOperationsMatchTheChainModel)
{
    // The fixed seed repeats the same operations on each run, so a failure can be reproduced.
    std::mt19937 rng(12345);
    AI_CConstantTable table;
    ChainModel model;
    // 700 ids fill more than 40 blocks of 16, so each of the 17 chains mixes ids of several
    // blocks. About one operation in five is a removal, often of an id that is not there.
    std::uniform_int_distribution<unsigned int> id(4001, 4700);
    std::uniform_int_distribution<int> op(0, 9);
    for (int i = 0; i < 20000; ++i) {
        unsigned int k = id(rng);
        if (op(rng) < 2)
            EXPECT_EQ(table.Remove(k), model.Remove(k));
        else {
            // The loop counter serves as the value, which makes each value unique and shows any
            // value lost or out of order.
            table.Append(k, i);
            model.Append(k, i);
        }
    }
    EXPECT_EQ(WalkOf(table), model.Get());
    for (const auto &[k, values] : model.Get())
        ASSERT_EQ(*table.Find(k), values);
}

} // namespace
