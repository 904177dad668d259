// SPDX-License-Identifier: MIT
#include "fixture.h"

#include "korvax/strategy/diagnosticcollector.h"

namespace parsertest {

// The fixture pairs one strategy with one parser, funnels parses through Capture so failures come
// back as values, and can repeat a parse in collecting mode to compare its first diagnostic. The
// parser is built on the strategy's raw pointer, so it is created after the strategy and released
// before it.
void ParserTest::SetUp()
{
    ScriptTest::SetUp();
    NewStrategy(AI_gsSettings);
}

void ParserTest::TearDown()
{
    m_parser.reset();
    ScriptTest::TearDown();
}

void ParserTest::NewStrategy(const AI_GameSettings &settings)
{
    // Release the old parser first, because the assignment below destroys the strategy it points
    // to.
    m_parser.reset();
    m_strategy = std::make_unique<AI_CStrategy>("Strategy", Path("t.per").c_str(),
                                                settings);
    m_parser = std::make_unique<AI_CParser>(m_strategy.get());
}

Outcome ParserTest::ParseFile(const std::string &path)
{
    Outcome outcome = Capture([&] { return m_parser->Parse(path.c_str()); });
    outcome.path = path;
    return outcome;
}

Outcome ParserTest::ParseText(const std::string &bytes)
{
    // The counter keeps names unique, as a repeated path would return the earlier list.
    return ParseFile(Write("t" + std::to_string(++m_nFiles) + ".per", bytes));
}

std::vector<AI_Diagnostic> ParserTest::AllErrors(const std::string &path)
{
    AI_CStrategy strategy("Strategy", path.c_str(), m_strategy->GetGameSettings());
    AI_CDiagnosticCollector collector(true, 0, false);
    strategy.SetCollector(&collector);
    AI_CParser parser(&strategy);
    parser.Parse(path.c_str());
    return collector.TakeDiagnostics();
}

void ParserTest::ExpectFirstOfAllErrors(const Outcome &outcome)
{
    ASSERT_FALSE(outcome.ok) << outcome.path;
    // Constants left by the first parse could change how the second resolves names.
    AI_DeleteConstants();
    const std::vector<AI_Diagnostic> all = AllErrors(outcome.path);
    AI_DeleteConstants();
    ASSERT_FALSE(all.empty()) << outcome.message;
    EXPECT_EQ(all.front().analyzerMessage, outcome.message);
    EXPECT_EQ(all.front().file, outcome.file);
    EXPECT_EQ(all.front().line, outcome.line);
    EXPECT_EQ(all.front().code, outcome.cause);
}

} // namespace parsertest
