// SPDX-License-Identifier: MIT
// What collecting every error costs: on a correct strategy of at least
// 50 MB the analysis with every error collected against the one that stops
// at the first, and on a strategy with an error in every rule the time per
// error as the number of errors grows.
//
//   diagnostics_bench [benchmark options]
//       runs the benchmarks, then prints the all-errors mode's time as a
//       share of the first-error mode's, and the time per error
#include "support/strategygen.h"
#include "support/throughput.h"
#include "tests/support/scratchdir.h"
#include "tests/support/vocabulary.h"

#include "korvax/korvax.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kStrategyBytes = 52u << 20; // at least 50 MB
constexpr int kFiles = 300;

// The strategy, written once per process into a scratch directory.
using Strategy = scriptgen::ScratchStrategy;

const Strategy &TheStrategy()
{
    static const Strategy strategy("korvax-diagnostics-bench-", kStrategyBytes, kFiles);
    return strategy;
}

// One analysis of the top-level file; destroying the strategy and removing
// its constants are not timed. Returns the number of diagnostics.
std::size_t Analyze(benchmark::State &state, const std::string &topLevel,
                    AI_CDiagnosticCollector *pCollector)
{
    auto analysis = std::make_unique<AI_CStrategy>("Strategy", topLevel.c_str(), AI_gsSettings);
    analysis->SetCollector(pCollector);
    try {
        analysis->Analyze();
    } catch (CException &) {
        state.SkipWithError("the analysis stopped at an error");
    }
    state.PauseTiming();
    const std::size_t n = pCollector ? pCollector->TakeDiagnostics().size() : 0;
    analysis.reset();
    AI_DeleteConstants();
    state.ResumeTiming();
    return n;
}

// The first-error mode as korvax-check's text format runs it: a collector
// that records the first error and lets it end the analysis.
void BM_CorrectFirstError(benchmark::State &state)
{
    const Strategy &strategy = TheStrategy();
    AI_CParser::EnableExpandBlocks(1);
    korvax::RandomSeed(1);
    for (auto _ : state) {
        AI_CDiagnosticCollector collector(false, 0, false);
        Analyze(state, strategy.files.topLevel, &collector);
    }
    SetThroughput(state, strategy.files.bytes);
}
BENCHMARK(BM_CorrectFirstError)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_CorrectAllErrors(benchmark::State &state)
{
    const Strategy &strategy = TheStrategy();
    AI_CParser::EnableExpandBlocks(1);
    korvax::RandomSeed(1);
    for (auto _ : state) {
        AI_CDiagnosticCollector collector(true, 0, false);
        if (Analyze(state, strategy.files.topLevel, &collector) != 0)
            state.SkipWithError("the correct strategy gave errors");
    }
    SetThroughput(state, strategy.files.bytes);
}
BENCHMARK(BM_CorrectAllErrors)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A file of n rules, each with one error, the kinds in turn: an unknown
// symbol near a fact's name (suggestions to find), an argument of the wrong
// type, a wrong count, a missing closing parenthesis (the parse resumes at
// the next rule).
std::string WriteErroneous(const std::filesystem::path &dir, long n)
{
    const std::string path = (dir / ("errors-" + std::to_string(n) + ".per")).string();
    std::ofstream out(path, std::ios::binary);
    static const char *const kRules[] = {
        "(defrule (food-amont > 100) => (train villager))\n",
        "(defrule (food-amount > 100) => (train house))\n",
        "(defrule (food-amount > 100 5) => (train villager))\n",
        "(defrule (food-amount > 100) => (train villager)\n",
    };
    for (long i = 0; i < n; ++i)
        out << kRules[i % 4];
    return path;
}

void BM_ErrorInEveryRule(benchmark::State &state)
{
    korvaxtest::RegisterVocabulary();
    static const korvaxtest::ScratchDir dir("korvax-diagnostics-errors-");
    const std::string path = WriteErroneous(dir.Dir(), state.range(0));
    std::size_t found = 0;
    for (auto _ : state) {
        AI_CDiagnosticCollector collector(true, 0, false);
        found = Analyze(state, path, &collector);
    }
    if (found != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("not one diagnostic per rule");
    state.SetComplexityN(state.range(0));
    state.counters["us/error"] = benchmark::Counter(
        static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ErrorInEveryRule)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The mean of repetitions, or the one run.
        for (const Run &run : runs) {
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean")
                times[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                times[name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto first = reporter.times.find("BM_CorrectFirstError");
    const auto all = reporter.times.find("BM_CorrectAllErrors");
    if (first != reporter.times.end() && all != reporter.times.end() && first->second > 0)
        std::printf("\nall errors on the correct strategy: %.1f%% of the first-error time "
                    "(aim: at most 105%%)\n",
                    100.0 * all->second / first->second);
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
