// SPDX-License-Identifier: MIT
// The whole checker against a bare scan, each a process of its own.
//
// Writes a generated strategy of many files, then runs the built
// korvax-check on it and the reference scanner (refscan, the same token
// rules compiled by flex with its fastest tables) over the same files,
// alternating which goes first. Prints the median ratio of their CPU times
// (user + system, from wait4), the checker's wall time against the
// reference's CPU time (which is its wall time: it runs on one thread) and
// the checker's peak resident set divided by the script bytes. Where Lua's compiler was found at configuration,
// `luac -p` (parse only) runs beside them on the same files as Lua source
// (luatext.h), its time compared with the checker's per byte.
//
//   process_bench [--mb N] [--files N] [--runs N] [--checker-arg ARG]...
//                 [--keep DIR] [--checker PATH] [--short-rules]
//
// --short-rules generates rules of about 140 bytes over a small vocabulary
// (scriptgen.h).
// --keep writes the strategy into DIR (which must exist) and leaves it
// there, for profiling the checker on the same files; --checker measures
// another build of korvax-check (the one built beside this program by
// default).
#include "luatext.h"
#include "support/strategygen.h"
#include "tests/support/scratchdir.h"
#include "tests/support/vocabulary.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Measure {
    double cpuSeconds = 0;
    double wallSeconds = 0;
    long peakKiB = 0;
};

double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs program with args in dir, standard output to /dev/null; throws when
// it cannot be started or does not exit with 0.
Measure Run(const std::string &program, const std::vector<std::string> &args,
            const std::string &dir)
{
    std::vector<std::string> store{program};
    store.insert(store.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : store)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    const double start = Now();
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR)
            throw std::runtime_error("wait4 failed");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program + " did not succeed");
    Measure m;
    m.wallSeconds = Now() - start;
    m.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    m.peakKiB = usage.ru_maxrss;
    return m;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Every file again as Lua source, one after the other in dir/strategy.lua
// (luac 5.4 given several files with -p frees twice); its name, relative to
// dir, and its size.
std::string WriteLua(const std::string &dir, const std::vector<std::string> &files,
                     std::size_t &bytes)
{
    const std::string name = "strategy.lua";
    std::ofstream out(std::filesystem::path(dir) / name, std::ios::binary);
    bytes = 0;
    for (const std::string &file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string lua = processbench::ToLua(script) + "\n";
        out.write(lua.data(), static_cast<std::streamsize>(lua.size()));
        if (!in || !out)
            throw std::runtime_error("cannot write " + name);
        bytes += lua.size();
    }
    return name;
}

long Number(const char *text, const char *option)
{
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < 1)
        throw std::invalid_argument(std::string(option) + " needs a positive number");
    return value;
}

} // namespace

int main(int argc, char **argv)
{
    long megabytes = 52;
    long files = 300;
    long runs = 7;
    std::vector<std::string> checkerArgs;
    std::string keep;
    std::string checkerPath = KORVAX_CHECK_PATH;
    scriptgen::RuleSize ruleSize = scriptgen::RuleSize::mixed;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string option = argv[i];
            if (option == "--short-rules") {
                ruleSize = scriptgen::RuleSize::shortRules;
                continue;
            }
            if (i + 1 >= argc)
                throw std::invalid_argument(option + " needs a value");
            if (option == "--mb")
                megabytes = Number(argv[++i], "--mb");
            else if (option == "--files")
                files = Number(argv[++i], "--files");
            else if (option == "--runs")
                runs = Number(argv[++i], "--runs");
            else if (option == "--checker")
                checkerPath = std::filesystem::absolute(argv[++i]).string();
            else if (option == "--keep")
                keep = argv[++i];
            else if (option == "--checker-arg")
                checkerArgs.emplace_back(argv[++i]);
            else
                throw std::invalid_argument("unknown option " + option);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "process_bench: %s\n", e.what());
        return 2;
    }

    int status = 0;
    try {
        // A scratch directory unless the strategy is to be kept.
        std::optional<korvaxtest::ScratchDir> scratch;
        if (keep.empty())
            scratch.emplace("korvax-process-");
        const std::string dir = keep.empty() ? scratch->Dir().string() : keep;
        korvaxtest::RegisterVocabulary();
        const scriptgen::GeneratedStrategy strategy = scriptgen::WriteStrategy(
            dir, static_cast<std::size_t>(megabytes) << 20, static_cast<int>(files), 1, ruleSize);

        std::vector<std::string> checker = checkerArgs;
        checker.insert(checker.end(), {"--seed", "1", "main.per"});
        std::vector<std::string> scanned;
        for (const std::string &file : strategy.files)
            scanned.push_back(std::filesystem::path(file).filename().string());

#ifdef LUAC_PATH
        std::size_t luaBytes = 0;
        const std::vector<std::string> lua = {"-p", WriteLua(dir, strategy.files, luaBytes)};
#endif

        // Once each unmeasured, so all read from the page cache.
        Run(checkerPath, checker, dir);
        Run(REFSCAN_PATH, scanned, dir);
#ifdef LUAC_PATH
        Run(LUAC_PATH, lua, dir);
        std::vector<double> luaCpu, luaRatios;
#endif

        std::vector<double> ratios, checkerCpu, scanCpu, peaks, checkerWall, wallRatios;
        for (long i = 0; i < runs; ++i) {
            Measure c, s;
            if (i % 2 == 0) {
                c = Run(checkerPath, checker, dir);
                s = Run(REFSCAN_PATH, scanned, dir);
            } else {
                s = Run(REFSCAN_PATH, scanned, dir);
                c = Run(checkerPath, checker, dir);
            }
            checkerCpu.push_back(c.cpuSeconds);
            scanCpu.push_back(s.cpuSeconds);
            ratios.push_back(c.cpuSeconds / s.cpuSeconds);
            checkerWall.push_back(c.wallSeconds);
            wallRatios.push_back(c.wallSeconds / s.cpuSeconds);
            peaks.push_back(static_cast<double>(c.peakKiB) * 1024.0);
#ifdef LUAC_PATH
            // Per byte of each one's own text.
            const Measure l = Run(LUAC_PATH, lua, dir);
            luaCpu.push_back(l.cpuSeconds);
            luaRatios.push_back((l.cpuSeconds / static_cast<double>(luaBytes))
                                / (c.cpuSeconds / static_cast<double>(strategy.bytes)));
#endif
        }

        const double bytes = static_cast<double>(strategy.bytes);
        const double checkerMedian = Median(checkerCpu);
        const double scanMedian = Median(scanCpu);
        std::printf("script: %.1f MB in %zu files\n", bytes / 1e6, strategy.files.size());
        std::printf("korvax-check CPU: %.3f s (%.1f MB/s), median of %ld\n", checkerMedian,
                    bytes / 1e6 / checkerMedian, runs);
        std::printf("reference scan CPU: %.3f s (%.1f MB/s), median of %ld\n", scanMedian,
                    bytes / 1e6 / scanMedian, runs);
        std::printf("CPU ratio (median of pairs): %.2f\n", Median(ratios));
        // Others' work on the machine only ever adds time: the best runs
        // say most about the programs themselves.
        const auto best = [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); };
        std::printf("best CPU: korvax-check %.3f s, reference scan %.3f s, ratio %.2f\n",
                    best(checkerCpu), best(scanCpu), best(checkerCpu) / best(scanCpu));
        std::printf("korvax-check wall: %.3f s, wall / reference scan CPU (median of pairs): %.2f,"
                    " best wall / best scan CPU: %.2f\n",
                    Median(checkerWall), Median(wallRatios), best(checkerWall) / best(scanCpu));
        std::printf("peak memory: %.1f MB, %.2f bytes per script byte (median)\n",
                    Median(peaks) / 1e6, Median(peaks) / bytes);
#ifdef LUAC_PATH
        std::printf("luac -p CPU: %.3f s on %.1f MB of Lua (%.1f MB/s), median of %ld\n",
                    Median(luaCpu), static_cast<double>(luaBytes) / 1e6,
                    static_cast<double>(luaBytes) / 1e6 / Median(luaCpu), runs);
        std::printf("luac -p / checker CPU per byte (median of runs): %.2f, best of each: %.2f\n",
                    Median(luaRatios),
                    (best(luaCpu) / static_cast<double>(luaBytes))
                        / (best(checkerCpu) / static_cast<double>(strategy.bytes)));
#endif
    } catch (const std::exception &e) {
        std::fprintf(stderr, "process_bench: %s\n", e.what());
        status = 1;
    }
    return status;
}
