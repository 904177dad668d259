// SPDX-License-Identifier: MIT
// The editor's three users of the library side by side: the language
// service analysing open scripts on its worker (the background analysis),
// an analysis run on a thread of its own (Analyze, F4) and requests to the
// service from the front end's thread. Each gets its own answer; the
// ThreadSanitizer build (tools/setup.sh test --tsan) runs it and must
// report nothing.

#include "fixture.h"

#include "scrivet/analyzer/heldanalysis.h"
#include "scrivet/editor/builtinnames.h"
#include "scrivet/editor/inactivebranches.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using servicetest::ServiceTest;

TEST_F(ServiceTest, TheBackgroundAnalysisAnalyzeAndRequestsRunSideBySide)
{
    const std::string strategy = "(defconst villager-target 30)\n(load \"economy\")\n";
    const std::string economy = "(defrule (civilian-population < villager-target) => (train villager))\n";
    Write("strategy.per", strategy);
    Write("economy.per", economy);
    m_service->Open(Path("strategy.per"), strategy, 1);
    m_service->Open(Path("economy.per"), economy, 1);

    constexpr int kRounds = 20;
    int analysed = 0;
    std::thread analyze([&] {
        for (int round = 0; round < kRounds; ++round) {
            AI_AnalysisRequest request;
            request.file = Path("strategy.per");
            request.seed = 1;
            AI_CAnalysisRun run(std::move(request));
            if (run.Run().success && run.GetStrategy()->GetConstants().GetCount() == 1)
                ++analysed;
        }
    });
    std::size_t answered = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string edited = economy + std::string(static_cast<std::size_t>(round), '\n');
        m_service->Change(Path("economy.per"), {{std::nullopt, edited}}, round + 2);
        answered += m_service->Complete(Path("economy.per"), {0, 14}).empty() ? 0 : 1;
        answered += m_service->HoverAt(Path("economy.per"), {0, 10}) ? 1 : 0;
    }
    analyze.join();
    m_service->WaitIdle();
    EXPECT_EQ(analysed, kRounds);
    EXPECT_EQ(answered, 2u * kRounds);
    EXPECT_TRUE(m_service->Diagnostics(Path("economy.per")).empty());
    EXPECT_TRUE(m_service->Diagnostics(Path("strategy.per")).empty());
}

// The editor's own code on those threads: its Analyze runs as its analysis
// worker makes them (a vocabulary file's additions registered for the run,
// the run held while the interface thread reads its results without the
// lock, then ended), and on the interface thread, beside the language
// service's requests, the colouring's and the dimmed branches' questions
// about built-in names, while the service analyses in the background.
TEST_F(ServiceTest, TheEditorsAnalyzeAndColouringRunBesideTheBackgroundAnalysis)
{
    const std::string strategy = "(defconst villager-target 30)\n(load \"economy\")\n"
                                 "#load-if-defined DEATH-MATCH\n(defrule (true) => (set-formation line-formation))\n"
                                 "#end-if\n";
    const std::string economy = "(defrule (civilian-population < villager-target) => (train villager))\n";
    Write("strategy.per", strategy);
    Write("economy.per", economy);
    // A vocabulary file's additions, which the background analysis registers
    // for its runs (the project file says so) as Analyze does for its own.
    AI_VocabularyAddition formations;
    formations.origin = Path("formations.json");
    formations.types = {{"AI_ptFormation", false, 0, 0, {"line-formation", "box-formation"}, "a formation"}};
    formations.actions = {{"set-formation", {"AI_ptFormation"}, ""}};
    Write("korvax.json", "");
    Start(0, [this, formations](const std::string &, std::string &) {
        korvax::service::Project project;
        project.topLevel = Path("strategy.per");
        project.vocabulary = {{Path("formations.json"), formations, {}}};
        return std::optional<korvax::service::Project>(project);
    });
    // The editor takes the built-in names before any analysis can hold the
    // library.
    CaptureBuiltinNames();
    m_service->Open(Path("strategy.per"), strategy, 1);
    m_service->Open(Path("economy.per"), economy, 1);

    constexpr int kRounds = 20;
    std::mutex mutex;
    std::condition_variable wake;
    AI_CAnalysisRun *shown = nullptr;
    bool released = false;
    int prepared = 0;
    std::thread worker([&] {
        for (int round = 0; round < kRounds; ++round) {
            AI_AnalysisRequest request;
            request.file = Path("strategy.per");
            request.seed = 1;
            request.settings.bDeathmatch = 1;
            RunHeldAnalysis(std::move(request), {formations}, [&] { ++prepared; }, [&](AI_CAnalysisRun &run) {
                std::unique_lock<std::mutex> lock(mutex);
                shown = &run;
                wake.notify_all();
                wake.wait(lock, [&] { return released; });
                released = false;
            });
        }
    });
    int analysed = 0;
    std::size_t answered = 0;
    std::size_t coloured = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string edited = economy + std::string(static_cast<std::size_t>(round), '\n');
        m_service->Change(Path("economy.per"), {{std::nullopt, edited}}, round + 2);
        answered += m_service->Complete(Path("economy.per"), {0, 14}).empty() ? 0 : 1;
        answered += m_service->HoverAt(Path("economy.per"), {0, 10}) ? 1 : 0;
        coloured += IsBuiltinName("train") && !IsBuiltinName("villager-target") && BuiltinId("DEATH-MATCH") != 0 &&
                    InactiveBranchLines(strategy, AI_gsSettings) == std::vector<std::pair<int, int>>{{3, 3}};
        // The results, read as the results sheet reads them.
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [&] { return shown != nullptr; });
        const AI_CStrategy *result = shown->GetStrategy();
        if (shown->GetResult().success && result) {
            std::string names;
            for (const auto &entry : result->GetConstants())
                names += AI_String(entry.GetID()) + " ";
            analysed += names == "villager-target ";
        }
        shown = nullptr;
        released = true;
        wake.notify_all();
    }
    worker.join();
    m_service->WaitIdle();
    EXPECT_EQ(prepared, kRounds);
    EXPECT_EQ(analysed, kRounds);
    EXPECT_EQ(answered, 2u * kRounds);
    EXPECT_EQ(coloured, std::size_t(kRounds));
    EXPECT_TRUE(m_service->Diagnostics(Path("economy.per")).empty());
    EXPECT_TRUE(m_service->Diagnostics(Path("strategy.per")).empty());
}

} // namespace
