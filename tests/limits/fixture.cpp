/*
 * Holds the strategy of the latest analysis for the test to inspect, and counts text in its
 * output.
 */
#include "fixture.h"

namespace limitstest {

void LimitsTest::TearDown()
{
    m_strategy.reset();
    ScriptTest::TearDown();
}

Outcome LimitsTest::Analyse(const std::string &path)
{
    m_strategy = std::make_unique<AI_CStrategy>("Strategy", path.c_str(), AI_gsSettings);
    return korvaxtest::Capture([&] { m_strategy->Analyze(); });
}

std::size_t Count(std::string_view text, std::string_view needle)
{
    std::size_t n = 0;
    // Resuming past each match counts without overlap: "aa" occurs once in "aaa".
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

} // namespace limitstest
