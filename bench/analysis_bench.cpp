// SPDX-License-Identifier: MIT
// The whole analysis against the bare scanner, on one generated strategy of
// at least 50 MB over a few hundred loaded files, and the peak memory of
// korvax-check on it.
//
//   analysis_bench [benchmark options]
//       runs both benchmarks, prints their MB/s (10^6 bytes of script per
//       second) and ratio, then korvax-check's peak memory per script byte
//   analysis_bench --write-strategy DIR
//       only writes the strategy into DIR (used by measure-memory.sh)
#include "support/barescan.h"
#include "support/strategygen.h"
#include "support/throughput.h"
#include "tests/support/scratchdir.h"
#include "tests/support/vocabulary.h"

#include "korvax/korvax.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kStrategyBytes = 52u << 20; // at least 50 MB either way
constexpr int kFiles = 300;

// The strategy, written once per process into a scratch directory.
using Strategy = scriptgen::ScratchStrategy;

const Strategy &TheStrategy()
{
    static const Strategy strategy("korvax-analysis-bench-", kStrategyBytes, kFiles);
    return strategy;
}

// The scanner alone over every file of the strategy, each once: reading
// and token matching.
void BM_ScanOnly(benchmark::State &state)
{
    const Strategy &strategy = TheStrategy();
    AI_CStrategy owner("Strategy", strategy.files.topLevel.c_str(), AI_gsSettings);
    AI_CParser parser(&owner);
    long tokens = 0;
    for (auto _ : state) {
        for (const std::string &path : strategy.files.files)
            tokens += barescan::ScanTokens(parser, path);
    }
    benchmark::DoNotOptimize(tokens);
    SetThroughput(state, strategy.files.bytes);
}
BENCHMARK(BM_ScanOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole analysis as the editor runs it: one strategy, Analyze (every
// file parsed once, checked and loaded). Destroying the strategy and
// removing the constants afterwards are not timed.
void BM_Analyze(benchmark::State &state)
{
    const Strategy &strategy = TheStrategy();
    AI_CParser::EnableExpandBlocks(1);
    korvax::RandomSeed(1);
    for (auto _ : state) {
        auto analysis = std::make_unique<AI_CStrategy>("Strategy", strategy.files.topLevel.c_str(),
                                                       AI_gsSettings);
        analysis->Analyze();
        state.PauseTiming();
        if (analysis->GetCommandLists().size() != strategy.files.files.size())
            state.SkipWithError("not every file was parsed");
        analysis.reset();
        AI_DeleteConstants();
        state.ResumeTiming();
    }
    SetThroughput(state, strategy.files.bytes);
}
BENCHMARK(BM_Analyze)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Destroying an analysed strategy, as the editor does before each new
// analysis; only the destruction is timed.
void BM_DeleteStrategy(benchmark::State &state)
{
    const Strategy &strategy = TheStrategy();
    AI_CParser::EnableExpandBlocks(1);
    korvax::RandomSeed(1);
    for (auto _ : state) {
        state.PauseTiming();
        auto analysis = std::make_unique<AI_CStrategy>("Strategy", strategy.files.topLevel.c_str(),
                                                       AI_gsSettings);
        analysis->Analyze();
        state.ResumeTiming();
        analysis.reset();
        state.PauseTiming();
        AI_DeleteConstants();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteStrategy)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps each benchmark's MB/s for the ratio printed at the end.
class Reporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    Reporter() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            auto it = run.counters.find("MB/s");
            if (it != run.counters.end() && run.run_type == Run::RT_Iteration)
                rates[run.benchmark_name()] = it->second.value;
        }
    }
    std::map<std::string, double> rates;
};

// The korvax-check of this build tree (beside bench/ in tools/), or the
// one KORVAX_CHECK names.
std::string CheckerPath()
{
    if (const char *path = std::getenv("KORVAX_CHECK"))
        return path;
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "korvax-check";
    return (self.parent_path().parent_path() / "tools" / "korvax-check" / "korvax-check").string();
}

// Runs korvax-check on the strategy and returns its peak resident set in
// bytes (0 when it could not be run or failed).
long long PeakMemoryOfChecker(const std::string &topLevel)
{
    const std::string checker = CheckerPath();
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execl(checker.c_str(), "korvax-check", "--seed", "1", topLevel.c_str(),
              static_cast<char *>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        return 0;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 0;
    return static_cast<long long>(usage.ru_maxrss) * 1024; // kilobytes on Linux
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-strategy") == 0) {
        korvaxtest::RegisterVocabulary();
        auto files = scriptgen::WriteStrategy(argv[2], kStrategyBytes, kFiles);
        std::printf("%s %zu %zu\n", files.topLevel.c_str(), files.files.size(), files.bytes);
        return EXIT_SUCCESS;
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    const Strategy &strategy = TheStrategy();
    std::printf("strategy: %zu files, %.1f MB\n", strategy.files.files.size(),
                static_cast<double>(strategy.files.bytes) / 1e6);

    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    double scan = 0, analyze = 0;
    for (const auto &[name, rate] : reporter.rates) {
        if (name.rfind("BM_ScanOnly", 0) == 0)
            scan = rate;
        else if (name.rfind("BM_Analyze", 0) == 0)
            analyze = rate;
    }
    if (scan > 0 && analyze > 0) {
        std::printf("\nscanner alone:  %8.1f MB/s\n", scan);
        std::printf("whole analysis: %8.1f MB/s\n", analyze);
        std::printf("analysis takes %.2fx the time of the bare scan (aim: at most 3x)\n",
                    scan / analyze);
    }

    const long long peak = PeakMemoryOfChecker(strategy.files.topLevel);
    if (peak > 0)
        std::printf("korvax-check peak memory: %.1f MB, %.2fx the script bytes (aim: under 10x)\n",
                    static_cast<double>(peak) / 1e6,
                    static_cast<double>(peak) / static_cast<double>(strategy.files.bytes));
    else
        std::printf("korvax-check could not be measured (%s)\n", CheckerPath().c_str());
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
