// SPDX-License-Identifier: MIT
// How the cost of one analysis grows with the size of the strategy: for
// generated strategies of 1, 10 and 100 MB (files of about 100 KB each) the
// whole analysis, the bare scan of the same bytes, their ratio, the
// pretty-print and the peak memory per script byte. Each size runs in a
// process of its own, so that its peak memory is its own.
//
//   scale_bench [MB...]        default: 1 10 100
//
// Times are the best of three runs; the peak is the growth of the resident
// set over the first analysis (the kernel's high-water mark, reset first).
#include "support/barescan.h"
#include "support/strategygen.h"
#include "tests/support/scratchdir.h"
#include "tests/support/vocabulary.h"

#include "korvax/korvax.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMB = 1000 * 1000;
constexpr std::size_t kBytesPerFile = 100 * 1000;
constexpr int kRuns = 3;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// A value of /proc/self/status in bytes ("VmRSS", "VmHWM").
long long StatusBytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atoll(line.c_str() + prefix.size()) * 1024;
    return 0;
}

// Sets the high-water mark of the resident set back to the current size.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The scanner alone over every file, each once.
double BareScan(const scriptgen::GeneratedStrategy &files)
{
    AI_CStrategy owner("Strategy", files.topLevel.c_str(), AI_gsSettings);
    AI_CParser parser(&owner);
    long tokens = 0;
    const Clock::time_point start = Clock::now();
    for (const std::string &path : files.files)
        tokens += barescan::ScanTokens(parser, path);
    const double seconds = Seconds(start);
    if (tokens == 0)
        throw std::runtime_error("the scan found no token");
    return seconds;
}

struct Figures {
    double analysis = 1e30;
    double scan = 1e30;
    double print = 1e30;
    long long peak = 0;     // resident-set growth over the analysis
    long long retained = 0; // what the analysed strategy still holds
};

Figures Measure(const scriptgen::GeneratedStrategy &files)
{
    Figures figures;
    AI_CParser::EnableExpandBlocks(1);
    for (int run = 0; run < kRuns; ++run) {
        korvax::RandomSeed(1);
        const long long before = StatusBytes("VmRSS");
        ResetPeak();
        Clock::time_point start = Clock::now();
        auto strategy =
            std::make_unique<AI_CStrategy>("Strategy", files.topLevel.c_str(), AI_gsSettings);
        strategy->Analyze();
        figures.analysis = std::min(figures.analysis, Seconds(start));
        if (strategy->GetCommandLists().size() != files.files.size())
            throw std::runtime_error("not every file was parsed");
        if (run == 0) {
            figures.peak = StatusBytes("VmHWM") - before;
            figures.retained = StatusBytes("VmRSS") - before;
        }

        std::ofstream out("/dev/null");
        start = Clock::now();
        strategy->PrettyPrint(out, 0);
        out.flush();
        figures.print = std::min(figures.print, Seconds(start));
        strategy.reset();
        AI_DeleteConstants();

        figures.scan = std::min(figures.scan, BareScan(files));
    }
    return figures;
}

// One size, in this process: writes the strategy, measures, prints a row.
void RunSize(std::size_t megabytes)
{
    korvaxtest::RegisterVocabulary();
    const korvaxtest::ScratchDir dir{"korvax-scale-"};
    const std::size_t bytes = megabytes * kMB;
    const int nFiles = static_cast<int>(std::max<std::size_t>(1, bytes / kBytesPerFile));
    const scriptgen::GeneratedStrategy files =
        scriptgen::WriteStrategy(dir.Dir().string(), bytes, nFiles);
    const Figures f = Measure(files);
    const double mb = static_cast<double>(files.bytes) / 1e6;
    std::printf("| %7.1f | %5zu | %9.3f | %6.1f | %8.3f | %6.1f | %5.2f | %9.3f | %6.1f | %9.2f | %9.2f |\n",
                mb, files.files.size(), f.analysis, mb / f.analysis, f.scan, mb / f.scan,
                f.analysis / f.scan, f.print, mb / f.print,
                static_cast<double>(f.peak) / static_cast<double>(files.bytes),
                static_cast<double>(f.retained) / static_cast<double>(files.bytes));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(static_cast<std::size_t>(std::atol(argv[i])));
    if (sizes.empty())
        sizes = {1, 10, 100};

    std::printf("| script MB | files | analysis s | MB/s | bare scan s | MB/s | ratio "
                "| pretty-print s | MB/s | peak / bytes | retained / bytes |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    std::fflush(stdout);
    int status = EXIT_SUCCESS;
    for (std::size_t megabytes : sizes) {
        const pid_t pid = fork();
        if (pid == 0) {
            try {
                RunSize(megabytes);
            } catch (const std::exception &e) {
                std::fprintf(stderr, "scale_bench: %zu MB: %s\n", megabytes, e.what());
                _exit(EXIT_FAILURE);
            }
            _exit(EXIT_SUCCESS);
        }
        int child = 0;
        if (pid < 0 || waitpid(pid, &child, 0) != pid || !WIFEXITED(child)
            || WEXITSTATUS(child) != 0)
            status = EXIT_FAILURE;
    }
    return status;
}
