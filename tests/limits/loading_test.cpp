// SPDX-License-Identifier: MIT
// Loading at length and in circles: a long chain of files each loading the
// next, a file that loads itself and a ring of files loading each other are
// each parsed once per file, printed, walked and destroyed.
#include "fixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace limitstest {
namespace {

std::string ChainName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "f%04d", i);
    return name;
}

// The number of objects a walk of the whole strategy visits.
int Walked(AI_CStrategy &strategy)
{
    int n = 0;
    AI_WalkTree(&strategy, [&](AI_CObject *, int) { return ++n, 1; });
    return n;
}

TEST_F(LimitsTest, AChainOfTwoThousandFilesIsLoadedToItsEnd)
{
    const int kFiles = 2000;
    for (int i = 0; i + 1 < kFiles; ++i)
        Write(ChainName(i) + ".per", "(load \"" + ChainName(i + 1) + "\")\n");
    Write(ChainName(kFiles - 1) + ".per", "(defconst last 7)\n");

    const Outcome outcome = Analyse(Path(ChainName(0) + ".per"));
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(m_strategy->GetCommandLists().size(), static_cast<std::size_t>(kFiles));
    const std::vector<int> *values = m_strategy->GetConstants().Find(AI_Symbol("last"));
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(*values, std::vector<int>{7});

    const std::string printed = Printed(*m_strategy);
    EXPECT_EQ(Count(printed, "START "), static_cast<std::size_t>(kFiles));
    EXPECT_EQ(Count(printed, "END "), static_cast<std::size_t>(kFiles));
    EXPECT_EQ(Count(printed, "(defconst last 7)"), 1u);
    // Strategy, then per file its list and its one command.
    EXPECT_EQ(Walked(*m_strategy), 1 + 2 * kFiles);
}

TEST_F(LimitsTest, AFileThatLoadsItselfIsParsedOnceAndPrintedOnce)
{
    const std::string path = Write("self.per", "(defconst x 1)\n(load \"self\")\n");
    const Outcome outcome = Analyse(path);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(m_strategy->GetCommandLists().size(), 1u);
    const std::vector<int> *values = m_strategy->GetConstants().Find(AI_Symbol("x"));
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(*values, (std::vector<int>{1, 1}));

    const std::string printed = Printed(*m_strategy);
    EXPECT_EQ(Count(printed, "(defconst x 1)"), 1u);
    // The top-level file's own markers and the inner load's, which prints as
    // one that loaded nothing.
    EXPECT_EQ(Count(printed, "START "), 2u);
    // Strategy, list, defconst, load, and the list once more below the load,
    // shown without its children.
    EXPECT_EQ(Walked(*m_strategy), 5);
}

TEST_F(LimitsTest, ARingOfTenFilesIsParsedOncePerFile)
{
    const int kFiles = 10;
    for (int i = 0; i < kFiles; ++i)
        Write("r" + std::to_string(i) + ".per",
              "(defconst r" + std::to_string(i) + " " + std::to_string(i) + ")\n(load \"r"
                  + std::to_string((i + 1) % kFiles) + "\")\n");

    const Outcome outcome = Analyse(Path("r0.per"));
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(m_strategy->GetCommandLists().size(), static_cast<std::size_t>(kFiles));
    for (int i = 0; i < kFiles; ++i) {
        const std::vector<int> *values =
            m_strategy->GetConstants().Find(AI_Symbol(("r" + std::to_string(i)).c_str()));
        ASSERT_NE(values, nullptr) << i;
        // r0 is loaded by the analysis and again by r9's load.
        EXPECT_EQ(values->size(), i == 0 ? 2u : 1u) << i;
    }

    const std::string printed = Printed(*m_strategy);
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(Count(printed, "(defconst r" + std::to_string(i) + " "), 1u) << i;
    // Strategy, then per file its list, defconst and load, and r0's list
    // once more below r9's load, shown without its children.
    EXPECT_EQ(Walked(*m_strategy), 1 + 3 * kFiles + 1);
}

} // namespace
} // namespace limitstest
