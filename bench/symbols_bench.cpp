// SPDX-License-Identifier: MIT
// Symbol lookups over the built-in vocabulary: names to
// ids, ids to names, and the parameter type test. Items per second is one
// lookup per item.

#include "korvax/symbols/symbols.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Times symbol lookups one by one over a table of the registered vocabulary. Vocab() builds the
// table on its first call, and the lookup benchmarks walk its vectors with an index that wraps at
// the end, so that one iteration is one item. BM_RegisterVocabulary clears and registers the
// vocabulary again but leaves the table as it was first built.
struct Vocabulary {
    std::vector<std::string> names;
    std::vector<unsigned int> ids;
    std::vector<std::pair<int, unsigned int>> typedIds; // (code, id)
    std::vector<std::pair<int, int>> typedValues;       // (code, value)

    Vocabulary()
    {
        // Clearing first makes the table start from the built-in symbols alone.
        AI_DeleteAll();
        AI_AddBuiltins();
        for (unsigned int id = 0; id < 5000; ++id) {
            // Ids without a name are skipped in both vectors at once, so names[i] stays the name
            // of ids[i].
            std::string name = AI_String(id);
            if (name.empty())
                continue;
            names.push_back(name);
            ids.push_back(id);
        }
        // Every code against every registered symbol, interleaved so that
        // neither the code nor the id repeats from one call to the next.
        for (size_t i = 0; i < ids.size(); ++i)
            for (int code = 1; code <= 37; ++code)
                typedIds.emplace_back(code, ids[(i * 37 + static_cast<size_t>(code)) % ids.size()]);
        // The values run past both ends of the signed 16-bit range. The mask makes a negative
        // value non-negative before the remainder is taken, which keeps the code within 1 to 37:
        // -40000 becomes 25536, whose remainder is 6, so its code is 7.
        for (int value = -40000; value <= 40000; value += 97)
            typedValues.emplace_back(1 + (value & 0xFFFF) % 37, value);
    }
};

Vocabulary const &Vocab()
{
    static Vocabulary const v;
    return v;
}

void BM_SymbolByName(benchmark::State &state)
{
    // Fetched ahead of the loop, so that building the table on a first call is not timed.
    auto const &names = Vocab().names;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AI_Symbol(names[i].c_str()));
        if (++i == names.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SymbolByName);

void BM_SymbolByUnknownName(benchmark::State &state)
{
    std::vector<std::string> unknown;
    for (auto const &name : Vocab().names)
        unknown.push_back(name + "-x");
    // The unknown names are made before the timed loop. Each differs from a registered name only
    // by its ending.
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AI_Symbol(unknown[i].c_str()));
        if (++i == unknown.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SymbolByUnknownName);

void BM_StringById(benchmark::State &state)
{
    auto const &ids = Vocab().ids;
    size_t i = 0;
    for (auto _ : state) {
        std::string name = AI_String(ids[i]);
        benchmark::DoNotOptimize(name.data());
        if (++i == ids.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StringById);

void BM_IsOfTypeSymbol(benchmark::State &state)
{
    auto const &pairs = Vocab().typedIds;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AI_IsOfType(pairs[i].first, pairs[i].second));
        if (++i == pairs.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsOfTypeSymbol);

void BM_IsOfTypeInteger(benchmark::State &state)
{
    auto const &pairs = Vocab().typedValues;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AI_IsOfType(pairs[i].first, pairs[i].second));
        if (++i == pairs.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsOfTypeInteger);

void BM_FactOrActionRecord(benchmark::State &state)
{
    auto const &ids = Vocab().ids;
    size_t i = 0;
    for (auto _ : state) {
        unsigned int id = ids[i];
        // The ids cover every named symbol, so whatever is not a fact goes to AI_Action, be it an
        // action or not. An item is the test and one fetch together.
        benchmark::DoNotOptimize(AI_IsFact(id) ? AI_Fact(id) : AI_Action(id));
        if (++i == ids.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FactOrActionRecord);

// Registering the whole vocabulary, as the editor does at start-up.
void BM_RegisterVocabulary(benchmark::State &state)
{
    for (auto _ : state) {
        // The clearing is timed too; without it the second iteration would register over the
        // symbols of the first.
        AI_DeleteAll();
        AI_AddBuiltins();
    }
    state.SetItemsProcessed(state.iterations() * 777);
}
BENCHMARK(BM_RegisterVocabulary);

} // namespace

BENCHMARK_MAIN();
