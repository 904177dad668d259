// SPDX-License-Identifier: MIT
// Every branch at once: every option of every load-random and both branches
// of every block are loaded, each file once, so the result depends neither
// on the random draw nor on the game settings.

#include "fixture.h"

#include <string>
#include <vector>

namespace {

using diagnosticstest::DiagnosticsTest;
using diagnosticstest::Options;

// Runs one small script tree through the analyser and compares the diagnostics found. SetUp writes
// the tree anew for each test, and the tests then vary the seed, the settings or good.per itself.
// With allBranches off the draw shows in the number of diagnostics; with it on, the list must stay
// the same.
class BranchesTest : public DiagnosticsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because Write needs its scratch directory.
        DiagnosticsTest::SetUp();
        // No deathmatch.per is written, so loading that branch gives K015 at 3:7.
        Write("main.per", "(load-random 45 \"good\" 45 \"bad\" \"good\")\n"
                          "#load-if-defined DEATH-MATCH\n(load \"deathmatch\")\n#else\n"
                          "(load \"good\")\n#end-if\n"
                          "#load-if-not-defined REGICIDE\n(load \"good\")\n#end-if\n");
        Write("good.per", "(defrule (true) => (do-nothing))\n");
        Write("bad.per", "(defrule (true) => (bad))\n");
    }
};

TEST_F(BranchesTest, TheDrawDecidesWithoutAllBranches)
{
    std::vector<std::size_t> counts;
    for (unsigned int seed = 1; seed <= 10; ++seed) {
        Options o;
        o.seed = seed;
        counts.push_back(Analyze("main.per", o).size());
    }
    // A draw of good.per leaves no diagnostics, one of bad.per exactly one, so both sizes must
    // turn up among the ten seeds.
    EXPECT_NE(std::count(counts.begin(), counts.end(), 0u), 0) << "no draw took good.per";
    EXPECT_NE(std::count(counts.begin(), counts.end(), 1u), 0) << "no draw took bad.per";
}

TEST_F(BranchesTest, SameResultForEverySeedAndSetting)
{
    // The order counts, as whole vectors are compared. End columns are exclusive: bad fills
    // columns 21 to 23, hence 1:21-1:24.
    const std::vector<std::string> expected = {
        "bad.per(1) 1:21-1:24 K007 Unknown symbol: 'bad'. | main.per 1:27-1:32 'bad.per' is "
        "loaded here",
        "main.per(3) 3:7-3:19 K015 deathmatch.per: No such file or directory"};
    for (unsigned int seed = 1; seed <= 10; ++seed) {
        for (int deathmatch = 0; deathmatch <= 1; ++deathmatch) {
            for (int regicide = 0; regicide <= 1; ++regicide) {
                Options o;
                o.allBranches = true;
                o.seed = seed;
                o.settings.bDeathmatch = deathmatch;
                o.settings.bRegicide = regicide;
                EXPECT_EQ(Described(Analyze("main.per", o)), expected)
                    << "seed " << seed << ", death match " << deathmatch << ", regicide "
                    << regicide;
            }
        }
    }
}

TEST_F(BranchesTest, EachFileIsLoadedOnce)
{
    // good.per is named four times and loads gone.per: one report.
    Write("good.per", "(load \"gone\")\n");
    Options o;
    o.allBranches = true;
    const auto found = Described(Analyze("main.per", o));
    EXPECT_EQ(std::count(found.begin(), found.end(),
                         "good.per(1) 1:7-1:13 K015 gone.per: No such file or directory | "
                         "main.per 1:17-1:23 'good.per' is loaded here"),
              1)
        << ::testing::PrintToString(found);
    // The other two are the bad.per and deathmatch.per reports. The total also catches a repeated
    // gone.per report whose note names another load, which the exact text above would miss.
    EXPECT_EQ(found.size(), 3u) << ::testing::PrintToString(found);
}

} // namespace
