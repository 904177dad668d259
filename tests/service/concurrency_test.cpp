// SPDX-License-Identifier: MIT
// The editor's three users of the library side by side: the language
// service analysing open scripts on its worker (the background analysis),
// an analysis run on a thread of its own (Analyze, F4) and requests to the
// service from the front end's thread. Each gets its own answer; the
// ThreadSanitizer build (tools/setup.sh test --tsan) runs it and must
// report nothing.

#include "fixture.h"

#include <thread>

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

} // namespace
