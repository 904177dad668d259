// SPDX-License-Identifier: MIT
// The checker as a whole program with one allocation of its own failing,
// for a sample of every allocation a run makes: it ends with "out of
// memory" and exit 2 (1 inside an analysis), never killed by a signal (an
// uncaught std::bad_alloc aborts).

#include "tests/checker/run.h"
#include "tests/support/scratchdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Every allocation up to 300, then 300 more spread over the rest.
std::vector<long> Sample(long total)
{
    std::set<long> picks;
    for (long n = 1; n <= std::min(total, 300L); ++n)
        picks.insert(n);
    for (long i = 0; i < 300 && total > 300; ++i)
        picks.insert(300 + (total - 300) * i / 300 + 1);
    return {picks.begin(), picks.end()};
}

checkertest::Result RunFailing(const std::string &program, const std::vector<std::string> &args,
                               const std::string &dir, long fail, const std::string &countTo = {})
{
    return checkertest::Run(program, args, dir, 60, [fail, countTo] {
        setenv("LD_PRELOAD", KORVAX_FAILING_NEW, 1);
        if (fail > 0)
            setenv("KORVAX_FAIL_NEW", std::to_string(fail).c_str(), 1);
        if (!countTo.empty())
            setenv("KORVAX_COUNT_NEW_TO", countTo.c_str(), 1);
    });
}

TEST(WholeProcessAllocation, TheCheckerEndsInOutOfMemoryAtEveryAllocation)
{
    const korvaxtest::ScratchDir dir("korvax-oom-");
    dir.Write("good.per", "(defconst limit 5)\n(defrule (food-amount > limit) => (train villager))\n");
    dir.Write("bad.per", "(load \"good\")\n(defrule (true) => (trian villager) (chat-local))\n");
    const std::vector<std::vector<std::string>> runs = {
        {"good.per"},
        {"--tree", "good.per"},
        {"bad.per", "good.per"},
        {"--all-errors", "bad.per"},
        {"--format", "gcc", "bad.per"},
        {"--format", "github", "bad.per"},
        {"--format", "json", "bad.per", "good.per"},
        {"--format", "sarif", "bad.per"},
        {"--format", "tty", "bad.per"},
    };
    const std::string countFile = (dir.Dir() / "count").string();
    for (const auto &args : runs) {
        std::string name;
        for (const std::string &a : args)
            name += a + " ";
        SCOPED_TRACE(name);
        const checkertest::Result plain = RunFailing(KORVAX_CHECKER, args, dir.Dir().string(), 0, countFile);
        std::ifstream in(countFile);
        long total = 0;
        in >> total;
        ASSERT_GT(total, 0);
        for (long n : Sample(total)) {
            const checkertest::Result r = RunFailing(KORVAX_CHECKER, args, dir.Dir().string(), n);
            ASSERT_EQ(r.signal, 0) << "allocation " << n << " of " << total << ": " << r.err;
            if (r.status == plain.status)
                continue;
            EXPECT_TRUE(r.status == 1 || r.status == 2) << "allocation " << n << ": " << r.status;
            EXPECT_NE(r.err.find("out of memory"), std::string::npos) << "allocation " << n << ": " << r.err;
        }
    }
}

} // namespace
