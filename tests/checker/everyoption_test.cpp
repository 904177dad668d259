// SPDX-License-Identifier: MIT
// The strategy of tests/strategies/every-option needs every language option
// of its vocabulary file and the names that file adds; its project file
// names the vocabulary file. Read with it, the one error is the one its last
// loaded file holds, the same that the language server (the recorded
// exchange every_option.txt) and the editor's Analyze report; read without
// it, the built-in language refuses the strategy at its first line that
// needs an option.
#include "run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using checkertest::Result;

const std::string kChecker = KORVAX_CHECK_PATH;
const std::string kStrategy = std::string(KORVAX_SOURCE_DIR) + "/tests/strategies/every-option";

Result Check(const std::vector<std::string> &args)
{
    return checkertest::Run(kChecker, args, kStrategy);
}

TEST(EveryOption, TheStrategyHoldsOnlyItsOneErrorWithItsVocabulary)
{
    for (const char *jobs : {"1", "3"}) {
        const Result first = Check({"--jobs", jobs, "main.per"});
        EXPECT_EQ(first.status, 1) << jobs;
        EXPECT_EQ(first.err, "late.per(1): Unknown symbol: 'hous'.\n") << jobs;
    }
    const Result all = Check({"--all-errors", "--format", "gcc", "main.per"});
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.err, "late.per:1:27: error: Unknown symbol: 'hous'. [K007]\n"
                       "late.per:1:27: note: did you mean 'house'?\n"
                       "main.per:22:7: note: 'late.per' is loaded here\n"
                       "1 error (1 distinct)\n");

    const Result without = Check({"--no-project", "main.per"});
    EXPECT_EQ(without.status, 1);
    EXPECT_EQ(without.err, "main.per(2): Duplicate symbol: 'archer'.\n");
}

} // namespace
