// Every file of tests/regressions/inputs/ is a case the analysis fuzzer
// once failed on (a crash, a leak, a sanitizer report or a broken message),
// kept after the fix; the seed corpus is replayed beside them. Each must
// end in success or in one analyzer exception whose message holds what the
// exception says.
#include "harness.h"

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

std::vector<fs::path> CasesIn(const fs::path &dir)
{
    std::vector<fs::path> cases;
    if (fs::is_directory(dir))
        for (const auto &entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                cases.push_back(entry.path());
    std::sort(cases.begin(), cases.end());
    return cases;
}

std::vector<fs::path> AllCases()
{
    std::vector<fs::path> cases = CasesIn(fs::path(KORVAX_TEST_DATA) / "regressions" / "inputs");
    const std::vector<fs::path> seeds = CasesIn(fs::path(KORVAX_FUZZ_CORPUS));
    cases.insert(cases.end(), seeds.begin(), seeds.end());
    return cases;
}

std::string CaseName(const testing::TestParamInfo<fs::path> &info)
{
    std::string name = info.param.parent_path().filename().string() + "_"
                       + info.param.stem().string();
    std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

class Replay : public testing::TestWithParam<fs::path> {};

TEST_P(Replay, EndsInSuccessOrOneAnalyzerError)
{
    std::ifstream in(GetParam(), std::ios::binary);
    ASSERT_TRUE(in) << GetParam();
    const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const korvaxtest::ScratchDir dir("korvax-fuzz-");
    EXPECT_EQ(korvaxfuzz::RunAnalysisCase(dir, input), "");
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, testing::ValuesIn(AllCases()), CaseName);

} // namespace
