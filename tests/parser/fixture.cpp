#include "fixture.h"

namespace parsertest {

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
    return ParseFile(Write("t" + std::to_string(++m_nFiles) + ".per", bytes));
}

} // namespace parsertest
