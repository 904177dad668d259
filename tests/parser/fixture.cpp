#include "fixture.h"

#include "korvax/strategy/diagnosticcollector.h"

#include <fstream>
#include <system_error>

namespace parsertest {

void ParserTest::SetUp()
{
    AI_AddBuiltins();
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = std::filesystem::temp_directory_path()
            / ("korvax-parser-" + std::string(info->test_suite_name()) + "-"
               + info->name());
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
    std::filesystem::create_directories(m_dir);
    NewStrategy(AI_gsSettings);
}

void ParserTest::TearDown()
{
    m_parser.reset();
    m_strategy.reset();
    AI_DeleteConstants();
    AI_CParser::EnableExpandBlocks(1);
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

void ParserTest::NewStrategy(const AI_GameSettings &settings)
{
    m_parser.reset();
    m_strategy = std::make_unique<AI_CStrategy>("Strategy", Path("t.per").c_str(),
                                                settings);
    m_parser = std::make_unique<AI_CParser>(m_strategy.get());
}

std::string ParserTest::Path(const std::string &name) const
{
    return (m_dir / name).string();
}

std::string ParserTest::Write(const std::string &name, const std::string &bytes)
{
    const std::string path = Path(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

Outcome ParserTest::ParseFile(const std::string &path)
{
    Outcome outcome = Capture([&] { return m_parser->Parse(path.c_str()); });
    outcome.path = path;
    return outcome;
}

Outcome ParserTest::ParseText(const std::string &bytes)
{
    std::string name = std::to_string(++m_nFiles);
    return ParseFile(Write(name.insert(0, 1, 't') + ".per", bytes));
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
