// SPDX-License-Identifier: MIT
// The strategy's constant table at scale: inserting, looking up and walking
// up to 100,000 constants. Lookups must stay O(1) (the time per lookup is
// flat across the sizes) and the walk must keep its exact order, which is
// checked once before the timings.
#include "korvax/strategy/constanttable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// The benchmarks and the order check build their tables through Fill, which gives consecutive ids
// from this value on: 1000 constants take the ids 4001 to 5000. ExpectedWalk and the key range in
// BM_Lookup rely on that numbering. main proves the walk order first and times nothing if it is
// wrong.
constexpr unsigned int kFirstConstant = 4001;

void Fill(AI_CConstantTable &table, int count)
{
    for (int i = 0; i < count; ++i)
        table.Append(kFirstConstant + static_cast<unsigned int>(i), i);
}

// Buckets ascending, newest first within a bucket: for ids inserted in
// increasing order, each bucket lists its ids in decreasing order.
std::vector<unsigned int> ExpectedWalk(int count)
{
    // Ids are placed with the table's own BucketOf, so the check covers the order of the walk and
    // not the choice of bucket.
    std::vector<std::vector<unsigned int>> buckets(AI_CConstantTable::kBuckets);
    for (int i = 0; i < count; ++i) {
        unsigned int id = kFirstConstant + static_cast<unsigned int>(i);
        buckets[AI_CConstantTable::BucketOf(id)].push_back(id);
    }
    std::vector<unsigned int> walk;
    for (auto &bucket : buckets)
        walk.insert(walk.end(), bucket.rbegin(), bucket.rend());
    return walk;
}

// Comparing whole vectors also catches a lost or repeated entry, since the lengths must agree too.
bool CheckWalkOrder(int count)
{
    AI_CConstantTable table;
    Fill(table, count);
    std::vector<unsigned int> walk;
    for (const auto &entry : table)
        walk.push_back(entry.GetID());
    return walk == ExpectedWalk(count);
}

void BM_Insert(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The table lives inside the timed loop, so its construction and destruction count towards
        // the time.
        AI_CConstantTable table;
        Fill(table, count);
        benchmark::DoNotOptimize(table.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_Lookup(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    AI_CConstantTable table;
    Fill(table, count);
    std::mt19937 rng(7);
    // Both bounds are inclusive, hence the -1: each key is an id that Fill inserted, and only
    // successful lookups are timed.
    std::uniform_int_distribution<unsigned int> pick(kFirstConstant,
                                                     kFirstConstant + static_cast<unsigned int>(count) - 1);
    std::vector<unsigned int> keys(4096);
    for (auto &k : keys)
        k = pick(rng);
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index because 4096 is a power of two: 4095 is followed by 0.
        benchmark::DoNotOptimize(table.Find(keys[i++ & 4095]));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Walk(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    AI_CConstantTable table;
    Fill(table, count);
    for (auto _ : state) {
        // For 100,000 constants the ids add up to 5,400,050,000, more than 32 bits hold.
        unsigned long long sum = 0;
        for (const auto &entry : table)
            sum += entry.GetID();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_RemoveAll(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Filling is kept out of the time; only the removals and the end of the table's life are
        // measured.
        state.PauseTiming();
        AI_CConstantTable table;
        Fill(table, count);
        state.ResumeTiming();
        // Ids go in insertion order, so each one removed is the one the walk visits last in its
        // bucket.
        for (int i = 0; i < count; ++i)
            table.Remove(kFirstConstant + static_cast<unsigned int>(i));
        benchmark::DoNotOptimize(table.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_Insert)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Lookup)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Walk)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_RemoveAll)->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace

int main(int argc, char **argv)
{
    // Uses the largest size that is benchmarked.
    const bool ordered = CheckWalkOrder(100000);
    std::printf("walk order of 100000 constants: %s\n", ordered ? "exact" : "WRONG");
    if (!ordered)
        return EXIT_FAILURE;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
