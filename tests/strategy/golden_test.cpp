// SPDX-License-Identifier: MIT
// Byte-for-byte pretty-print of whole strategies against the expected files
// kept beside their scripts in golden/. The test never rewrites them.
#include "fixture.h"

#include <filesystem>
#include <string>

namespace {

// Runs the body with the working directory set to dir.
class WorkingDirectory {
public:
    // The old directory is saved before the change. If dir cannot be entered, current_path throws
    // and the working directory stays as it was.
    explicit WorkingDirectory(const std::filesystem::path &dir)
        : m_saved(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~WorkingDirectory() { std::filesystem::current_path(m_saved); }

private:
    std::filesystem::path m_saved;
};

struct GoldenCase {
    const char *folder;
    int expand;
    int draw; // what every random draw gives
};

// GoogleTest finds this function by its name and the argument's type, and uses it to show the
// parameter of a failed test.
void PrintTo(const GoldenCase &c, std::ostream *os)
{
    *os << c.folder;
}

class Golden : public strategytest::StrategyTest,
               public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(Golden, PrettyPrintMatchesTheExpectedFile)
{
    const GoldenCase &c = GetParam();
    const std::filesystem::path dir =
        std::filesystem::path(KORVAX_TEST_DATA) / "strategy" / "golden" / c.folder;
    const std::string expected = korvaxtest::ReadFile(dir / "expected.pp.per");
    // An empty expected text stops the test here, before an analysis is run against nothing.
    ASSERT_FALSE(expected.empty()) << dir;

    static int draw;
    draw = c.draw;
    korvax::SetRandomSource([] { return draw; });
    AI_CParser::EnableExpandBlocks(c.expand);

    // The strategy gets the bare name main.per, so the paths in the printed text do not depend on
    // where the test data lies. The object is declared before the strategy and so outlives it.
    WorkingDirectory cwd(dir);
    AI_CStrategy strategy("Strategy", "main.per", AI_gsSettings);
    EXPECT_EQ(strategytest::AnalyzeError(strategy), "");
    EXPECT_EQ(strategytest::Printed(strategy), expected);
}

INSTANTIATE_TEST_SUITE_P(Strategies, Golden,
                         ::testing::Values(GoldenCase{"constant-load-rule", 1, 0},
                                           GoldenCase{"blocks-and-random", 0, 20000}),
                         [](const auto &info) {
                             // GoogleTest allows letters, digits and underscores in these names,
                             // so constant-load-rule becomes constant_load_rule.
                             std::string name = info.param.folder;
                             for (char &ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

} // namespace
