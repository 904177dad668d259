// SPDX-License-Identifier: MIT
// The language service on a 1 MB strategy: the time from an edit to its
// published diagnostics, and completion and hover while no analysis runs;
// and the time from an edit in one file of a strategy of 301 files (54.6 MB,
// as process_bench writes it) to that file's diagnostics.
// Memory: bench/measure-server-memory.sh runs korvax-lsp and the checker on
// the same script, written by
//
//   service_bench --write-script FILE

#include "support/scriptgen.h"
#include "support/strategygen.h"
#include "tests/support/scratchdir.h"
#include "tests/support/vocabulary.h"

#include "korvax/korvax.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

namespace {

namespace sv = korvax::service;

struct Fixture {
    std::mutex mutex;
    std::condition_variable published;
    int lastVersion = 0;
    korvaxtest::ScratchDir dir{"korvax-service-bench-"};
    std::string path;
    std::string text;
    std::unique_ptr<sv::AI_CLanguageService> service;

    Fixture()
    {
        korvaxtest::RegisterVocabulary();
        {
            const korvax::StateLock lock;
            text = scriptgen::GenerateScript(1 << 20);
        }
        path = dir.Write("script.per", text);
        sv::ServiceOptions options;
        options.debounceMilliseconds = 0;
        options.publish = [this](const std::string &file, int version, const std::vector<sv::Diagnostic> &) {
            if (file != path)
                return;
            std::lock_guard<std::mutex> lock(mutex);
            lastVersion = version;
            published.notify_all();
        };
        service = std::make_unique<sv::AI_CLanguageService>(std::move(options));
        service->Open(path, text, 1);
        service->WaitIdle();
    }

    // A position inside the last rule's first fact name.
    sv::Position LastFact() const
    {
        const std::size_t at = text.rfind("(defrule");
        const std::size_t fact = text.find('(', at + 1) + 3;
        int line = 0;
        std::size_t start = 0;
        for (std::size_t i = 0; i < fact; ++i)
            if (text[i] == '\n') {
                ++line;
                start = i + 1;
            }
        return {line, static_cast<int>(fact - start)};
    }
};

Fixture &Shared()
{
    // Built on first use, before the caller's timed loop starts, then reused with whatever edits
    // earlier benchmarks made.
    static Fixture fixture;
    return fixture;
}

void BM_EditToDiagnostics(benchmark::State &state)
{
    Fixture &f = Shared();
    int version = 1;
    for (auto _ : state) {
        ++version;
        // Typing a blank at the start of the last line.
        const sv::Position end = {static_cast<int>(std::count(f.text.begin(), f.text.end(), '\n')), 0};
        // The inserted blanks add no line break, so the line number computed from the original
        // text stays right however many edits came before.
        f.service->Change(f.path, {{sv::Range{end, end}, " "}}, version);
        std::unique_lock<std::mutex> lock(f.mutex);
        // The predicate also covers diagnostics published before this wait begins, whose
        // notification would otherwise be missed.
        f.published.wait(lock, [&] { return f.lastVersion == version; });
    }
    state.SetLabel("1 MB strategy, debounce 0");
}
// This thread sleeps while it waits for the diagnostics, so its CPU time would leave most of the
// delay out; wall time includes it.
BENCHMARK(BM_EditToDiagnostics)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Completion(benchmark::State &state)
{
    Fixture &f = Shared();
    // An analysis started by an earlier benchmark's edit could still be running and would disturb
    // the timing.
    f.service->WaitIdle();
    const sv::Position at = f.LastFact();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.service->Complete(f.path, at));
}
BENCHMARK(BM_Completion)->Unit(benchmark::kMillisecond);

void BM_Hover(benchmark::State &state)
{
    Fixture &f = Shared();
    f.service->WaitIdle();
    const sv::Position at = f.LastFact();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.service->HoverAt(f.path, at));
}
BENCHMARK(BM_Hover)->Unit(benchmark::kMillisecond);

// The first request after an edit, which builds the document's outline.
void BM_CompletionAfterEdit(benchmark::State &state)
{
    Fixture &f = Shared();
    const sv::Position at = f.LastFact();
    int version = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        // Replacing an empty range with an empty string gives the document a new version but
        // leaves its text alone, so the position computed above remains correct.
        f.service->Change(f.path, {{sv::Range{{0, 0}, {0, 0}}, ""}}, ++version);
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.service->Complete(f.path, at));
    }
    // Leaves no analysis from these edits running when the benchmark returns.
    f.service->WaitIdle();
}
BENCHMARK(BM_CompletionAfterEdit)->Unit(benchmark::kMillisecond);

// The generated strategy's top-level file and one of its parts open; each
// edit types a blank at the start of the part's last line.
struct CorpusFixture {
    std::mutex mutex;
    std::condition_variable published;
    int lastVersion = 0;
    scriptgen::ScratchStrategy strategy{"korvax-service-corpus-", 52u << 20, 300};
    std::string part;
    std::unique_ptr<sv::AI_CLanguageService> service;

    CorpusFixture()
    {
        part = sv::AI_CLanguageService::NormalPath(strategy.files.files[strategy.files.files.size() / 2]);
        sv::ServiceOptions options;
        options.debounceMilliseconds = 0;
        options.publish = [this](const std::string &file, int version, const std::vector<sv::Diagnostic> &) {
            if (file != part)
                return;
            std::lock_guard<std::mutex> lock(mutex);
            lastVersion = version;
            published.notify_all();
        };
        service = std::make_unique<sv::AI_CLanguageService>(std::move(options));
        service->Open(strategy.files.topLevel, ReadFile(strategy.files.topLevel), 1);
        service->WaitIdle();
        service->Open(part, ReadFile(part), 1);
        service->WaitIdle();
    }

    static std::string ReadFile(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

void BM_CorpusEditToDiagnostics(benchmark::State &state)
{
    static CorpusFixture f;
    int version = f.lastVersion;
    for (auto _ : state) {
        ++version;
        const std::string text = *f.service->Text(f.part);
        const sv::Position end = {static_cast<int>(std::count(text.begin(), text.end(), '\n')), 0};
        f.service->Change(f.part, {{sv::Range{end, end}, " "}}, version);
        std::unique_lock<std::mutex> lock(f.mutex);
        f.published.wait(lock, [&] { return f.lastVersion == version; });
    }
    state.SetLabel("301 files, 54.6 MB, debounce 0");
}
BENCHMARK(BM_CorpusEditToDiagnostics)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--write-script") == 0) {
        // FILE [MB]: 1 MB unless told.
        const unsigned long mb = argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 1;
        if (mb == 0 || mb > 1024)
            return 2;
        korvaxtest::RegisterVocabulary();
        std::ofstream out(argv[2], std::ios::binary);
        out << scriptgen::GenerateScript(static_cast<std::size_t>(mb) << 20);
        return out ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
