// SPDX-License-Identifier: MIT
// Every file of tests/regressions/inputs/<target>/ is a case that target's
// fuzzer once failed on (a crash, a hang, a leak, a sanitizer report or a
// broken expectation), kept after the fix; the target's seed corpus is
// replayed beside them. Each must meet what the fuzzer's harness checks.
#include "format_harness.h"
#include "harness.h"
#include "parsepath_harness.h"
#include "project_harness.h"
#include "server_harness.h"
#include "service_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Replays stored input files through the fuzz harnesses as ordinary tests. For each target
// AllCases gathers the paths, the instantiations at the end turn each path into one test named by
// CaseName, and the test body hands the file's bytes to the target's harness function. A harness
// answers with a string, and an empty one means the case passed.
std::vector<fs::path> CasesIn(const fs::path &dir)
{
    // Stays empty when dir does not exist, so a target without found inputs still runs on its
    // seeds.
    std::vector<fs::path> cases;
    if (fs::is_directory(dir))
        for (const auto &entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                cases.push_back(entry.path());
    // A directory is iterated in no specified order; sorting keeps the order of the tests stable.
    std::sort(cases.begin(), cases.end());
    return cases;
}

// The target's found inputs, then its seeds.
std::vector<fs::path> AllCases(const char *target)
{
    std::vector<fs::path> cases = CasesIn(fs::path(KORVAX_TEST_DATA) / "regressions" / "inputs" / target);
    // The suffix joins the directory name itself, so a corpus at seeds gives seeds-server, a
    // sibling and not a subdirectory. Without such a directory the target uses the shared corpus.
    const fs::path own = fs::path(KORVAX_FUZZ_CORPUS).string() + "-" + target;
    const std::vector<fs::path> seeds = CasesIn(fs::is_directory(own) ? own : fs::path(KORVAX_FUZZ_CORPUS));
    cases.insert(cases.end(), seeds.begin(), seeds.end());
    return cases;
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique
// within a suite. The file inputs/server/deep-nest.bin becomes found_deep_nest, so files of one
// directory must differ by more than extension or punctuation.
std::string CaseName(const testing::TestParamInfo<fs::path> &info)
{
    const bool found = info.param.parent_path().parent_path().filename() == "inputs";
    const std::string kind = found ? "found" : "seed";
    std::string name = kind + "_" + info.param.stem().string();
    // Taken as unsigned char because std::isalnum is undefined for negative values.
    std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

std::string Contents(const fs::path &path)
{
    // Binary mode keeps line ends and every other byte as stored.
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One fixture class per target, since a parameterized suite takes its list of files through its
// class.
class Analysis : public testing::TestWithParam<fs::path> {};
class Server : public testing::TestWithParam<fs::path> {};
class Service : public testing::TestWithParam<fs::path> {};
class Project : public testing::TestWithParam<fs::path> {};
class ParsePath : public testing::TestWithParam<fs::path> {};
class Format : public testing::TestWithParam<fs::path> {};

TEST_P(Analysis, EndsInSuccessOrOneAnalyzerError)
{
    const korvaxtest::ScratchDir dir;
    EXPECT_EQ(korvaxfuzz::RunAnalysisCase(dir, Contents(GetParam())), "");
}

TEST_P(Server, AnswersEveryRequestOnce)
{
    EXPECT_EQ(korvaxfuzz::RunServerCase(Contents(GetParam())), "");
}

TEST_P(Service, AnswersInsideTheText)
{
    const korvaxtest::ScratchDir dir;
    EXPECT_EQ(korvaxfuzz::RunServiceCase(dir, Contents(GetParam())), "");
}

TEST_P(Project, ReadsOrReportsTheProjectFile)
{
    const korvaxtest::ScratchDir dir;
    EXPECT_EQ(korvaxfuzz::RunProjectCase(dir, Contents(GetParam())), "");
}

TEST_P(ParsePath, FastPathAgreesWithTheGeneratedParser)
{
    const korvaxtest::ScratchDir dir;
    EXPECT_EQ(korvaxfuzz::RunParsePathCase(dir, Contents(GetParam())), "");
}

// The string selects both the inputs directory and the corpus suffix. A misspelled one raises no
// error here: it finds no inputs and falls back to the shared corpus.
INSTANTIATE_TEST_SUITE_P(Fuzz, Analysis, testing::ValuesIn(AllCases("analysis")), CaseName);
INSTANTIATE_TEST_SUITE_P(Fuzz, Server, testing::ValuesIn(AllCases("server")), CaseName);
INSTANTIATE_TEST_SUITE_P(Fuzz, Service, testing::ValuesIn(AllCases("service")), CaseName);
INSTANTIATE_TEST_SUITE_P(Fuzz, Project, testing::ValuesIn(AllCases("project")), CaseName);
TEST_P(Format, KeepsTheMeaningAndEveryToken)
{
    const korvaxtest::ScratchDir dir;
    EXPECT_EQ(korvaxfuzz::RunFormatCase(dir, Contents(GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Format, testing::ValuesIn(AllCases("format")), CaseName);
INSTANTIATE_TEST_SUITE_P(Fuzz, ParsePath, testing::ValuesIn(AllCases("parsepath")), CaseName);

} // namespace
