// SPDX-License-Identifier: MIT
// Scanner and parser throughput over a generated 24 MB strategy. MB/s is
// megabytes (10^6 bytes) of script text per second. The library's scan is
// measured against a reference flex scan of the same rules; to compare them,
// run with repetitions and take the medians' ratio:
//   parser_bench --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true

#include "support/barescan.h"
#include "support/referencescan.h"
#include "support/scriptgen.h"
#include "support/throughput.h"
#include "tests/support/scratchdir.h"
#include "tests/support/vocabulary.h"

#include "korvax/korvax.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr std::size_t kScriptBytes = 24u << 20;

// The script, written once per process into a scratch directory.
struct Script {
    korvaxtest::ScratchDir dir{"korvax-parser-bench-"};
    std::string path;
    std::size_t bytes = 0;

    Script()
    {
        korvaxtest::RegisterVocabulary();
        const std::string text = scriptgen::GenerateScript(kScriptBytes);
        bytes = text.size();
        path = dir.Write("script.per", text);
    }
};

const Script &TheScript()
{
    static const Script script;
    return script;
}

// The yardstick: the reference scanner only counts tokens.
void BM_ReferenceScan(benchmark::State &state)
{
    const Script &script = TheScript();
    long tokens = 0;
    for (auto _ : state)
        tokens += refscan::ScanTokens(script.path);
    benchmark::DoNotOptimize(tokens);
    SetThroughput(state, script.bytes);
}
BENCHMARK(BM_ReferenceScan)->Unit(benchmark::kMillisecond);

// Tokens only: reading and matching.
void BM_Scan(benchmark::State &state)
{
    const Script &script = TheScript();
    AI_CStrategy strategy("Strategy", script.path.c_str(), AI_gsSettings);
    AI_CParser parser(&strategy);
    long tokens = 0;
    for (auto _ : state) {
        tokens += barescan::ScanTokens(parser, script.path);
    }
    benchmark::DoNotOptimize(tokens);
    SetThroughput(state, script.bytes);
}
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond);

// A whole parse: scanning, the grammar, every check and the object model.
// Destroying the result is not timed.
void BM_Parse(benchmark::State &state)
{
    const Script &script = TheScript();
    for (auto _ : state) {
        auto strategy = std::make_unique<AI_CStrategy>("Strategy", script.path.c_str(),
                                                       AI_gsSettings);
        AI_CParser parser(strategy.get());
        benchmark::DoNotOptimize(parser.Parse(script.path.c_str()));
        state.PauseTiming();
        strategy.reset();
        AI_DeleteConstants();
        state.ResumeTiming();
    }
    SetThroughput(state, script.bytes);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
