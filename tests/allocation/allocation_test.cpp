// SPDX-License-Identifier: MIT
// Every allocation of an analysis failing in turn: each time the memory
// exception comes out, nothing is left allocated once the strategy and the
// constants are deleted, and the next analysis in the same process gives
// what a fresh one gives.
#include "countingnew.h"

#include "tests/support/scratchdir.h"
#include "tests/support/vocabulary.h"

#include "korvax/korvax.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Scenario {
    const char *name;
    std::vector<std::pair<const char *, const char *>> files; // the first is the top level
    std::vector<std::pair<const char *, int>> constants;      // extra constants
};

const Scenario kScenarios[] = {
    {"correct",
     {{"main.per",
       "; every kind of command\n"
       "(defconst rush-time 600)\n"
       "(defconst rush-time 601)\n"
       "(defrule\n"
       "  (true)\n"
       "  (food-amount >= rush-time)\n"
       "  (or (game-time < extra-time) (not (difficulty == hardest)))\n"
       "=>\n"
       "  (chat-to-all \"hello \\\"there\\\"\")\n"
       "  (build house)\n"
       "  (train villager))\n"
       "#load-if-defined DEATH-MATCH\n"
       "(load \"missing\")\n"
       "#else\n"
       "(defconst not-dm 1)\n"
       "#end-if\n"
       "(load \"part\")\n"
       "(load-random 40 \"part\" 30 \"other\" \"part\")\n"},
      {"part.per",
       "(defconst part-value 5)\n"
       "(defrule (unit-type-count villager > part-value) => (set-goal 1 part-value))\n"},
      {"other.per", "(defrule (false) => (do-nothing))\n"},
      {"extra.per", "(defconst extra-time 30)\n(defconst shared 2)\n"}},
     {{"shared", 1}, {"user-constant", 9}}},
    {"error in a loaded file",
     {{"main.per", "(defconst a 1)\n(load \"bad\")\n(defrule (true) => (do-nothing))\n"},
      {"bad.per", "(defconst b 2)\n(defrule (true) => (no-such-action))\n"}},
     {{"user-constant", 4}}},
};

class Allocation : public ::testing::TestWithParam<Scenario> {
protected:
    static void SetUpTestSuite() { korvaxtest::RegisterVocabulary(); }

    void SetUp() override
    {
        for (const auto &[name, text] : GetParam().files)
            m_scratch.Write(name, text);
    }

    // One analysis as the editor runs it: the pretty-print of the whole
    // strategy, or the error message. A memory exception passes out; the
    // strategy and the constants are deleted on every way out.
    std::string Analyse() const
    {
        struct DeleteConstants {
            ~DeleteConstants() { AI_DeleteConstants(); }
        } deleteConstants;
        const Scenario &s = GetParam();
        korvax::RandomSeed(1);
        const std::string top = (m_dir / s.files.front().first).string();
        auto strategy = std::make_unique<AI_CStrategy>("Strategy", top.c_str(), AI_gsSettings);
        if (s.files.size() > 1)
            strategy->AddFilename((m_dir / s.files.back().first).string().c_str());
        for (const auto &[name, value] : s.constants) {
            unsigned int id = AI_Symbol(name);
            if (id == 0)
                id = AI_AddConstant(name, value);
            strategy->AddConstantValue(id, value);
        }
        try {
            strategy->Analyze();
        } catch (CException &e) {
            char message[4096] = "";
            e.GetErrorMessage(message, sizeof message);
            return std::string("error: ") + message;
        }
        std::ostringstream os;
        os.exceptions(std::ios::badbit); // a failing allocation is not swallowed
        strategy->PrettyPrint(os, 0);
        return os.str();
    }

    // The constants are listed in the order of their ids, which go on
    // growing from one analysis to the next: sorted, the text is the same
    // for every analysis of the same files.
    static std::string WithConstantsSorted(const std::string &text)
    {
        const std::string heading = ";Constants:";
        std::size_t begin = text.find(heading);
        if (begin == std::string::npos)
            return text;
        begin = text.find('\n', begin) + 1;
        const std::size_t end = text.find("\n\n", begin);
        std::vector<std::string> lines;
        std::istringstream in(text.substr(begin, end - begin));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        std::string sorted;
        for (const std::string &line : lines)
            sorted += line + "\n";
        return text.substr(0, begin) + sorted + text.substr(end + 1);
    }

    const korvaxtest::ScratchDir m_scratch{"korvax-allocation-"};
    const std::filesystem::path m_dir = m_scratch.Dir();
};

// What a child reports about one analysis whose nth allocation failed.
enum Outcome : char {
    kNotReached = 'n',   // the analysis needed fewer allocations
    kRecovered = 'r',    // the failure was absorbed and the result is right
    kWrongResult = 'w',  // finished without the memory exception, another result
    kOtherError = 'o',   // something else than the memory exception came out
    kLeaked = 'l',       // blocks left allocated after the cleanup
    kNextDiffers = 'd',  // the next analysis gave another result
    kPassed = 'p',       // memory exception, no leak, next analysis right
};

TEST_P(Allocation, EveryFailingAllocationEndsCleanly)
{
    // A first analysis makes what lives for the whole process, so that the
    // children start from the same state as any later analysis.
    const std::string expected = WithConstantsSorted(Analyse());
    ASSERT_EQ(WithConstantsSorted(Analyse()), expected);
    ASSERT_FALSE(expected.empty());

    long passed = 0;
    for (long n = 1;; ++n) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            const long before = countingnew::Live();
            Outcome outcome = kPassed;
            countingnew::FailAllocation(n);
            try {
                const std::string result = Analyse();
                const bool fired = countingnew::Disarm();
                const bool same = WithConstantsSorted(result) == expected;
                // A script's text that does not fit in memory is reported
                // with the file and line being read, as the scanner's
                // failure, instead of the bare memory exception.
                const bool scanFailure = result.starts_with("error: ") &&
                                         result.ends_with("): out of memory");
                outcome = !fired       ? kNotReached
                          : same        ? kRecovered
                          : scanFailure ? kPassed
                                        : kWrongResult;
            } catch (const std::bad_alloc &) {
                countingnew::Disarm();
            } catch (...) {
                countingnew::Disarm();
                outcome = kOtherError;
            }
            if (outcome == kPassed || outcome == kRecovered) {
                if (countingnew::Live() != before)
                    outcome = kLeaked;
                else if (WithConstantsSorted(Analyse()) != expected)
                    outcome = kNextDiffers;
            }
            const char report = outcome;
            (void)!write(fds[1], &report, 1);
            _exit(0);
        }
        close(fds[1]);
        char report = 0;
        const bool got = read(fds[0], &report, 1) == 1;
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(got && WIFEXITED(status)) << "the child failing allocation " << n << " died";
        if (report == kNotReached)
            break;
        EXPECT_TRUE(report == kPassed || report == kRecovered)
            << "failing allocation " << n << ": outcome '" << report << "'";
        if (report == kPassed)
            ++passed;
        ASSERT_LT(n, 1000000) << "the analysis never stops allocating";
    }
    EXPECT_GT(passed, 20) << "too few allocations to prove anything";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Allocation, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario> &info) {
                             std::string name = info.param.name;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
