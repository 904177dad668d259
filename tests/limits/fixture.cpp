#include "fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace limitstest {

namespace fs = std::filesystem;

void LimitsTest::SetUp()
{
    static const bool registered = [] {
        AI_AddBuiltins();
        return true;
    }();
    (void)registered;
    m_dir = korvax::MakeTempDirectory("korvax-limits-");
}

void LimitsTest::TearDown()
{
    m_strategy.reset();
    AI_DeleteConstants();
    AI_CParser::EnableExpandBlocks(1);
    std::error_code ignored;
    for (const auto &entry : fs::recursive_directory_iterator(m_dir, ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_dir, ignored);
}

std::string LimitsTest::Path(const std::string &name) const
{
    return (m_dir / name).string();
}

std::string LimitsTest::Write(const std::string &name, std::string_view bytes) const
{
    std::ofstream out(m_dir / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << name;
    return Path(name);
}

Outcome LimitsTest::Analyse(const std::string &path)
{
    m_strategy = std::make_unique<AI_CStrategy>("Strategy", path.c_str(), AI_gsSettings);
    Outcome outcome;
    try {
        m_strategy->Analyze();
        outcome.ok = true;
    } catch (CException &e) {
        if (auto *parse = dynamic_cast<AI_CParseException *>(&e)) {
            outcome.parseException = true;
            outcome.cause = parse->GetCause();
            outcome.line = parse->GetLine();
            outcome.file = parse->GetFilename();
            outcome.param = parse->GetParam1();
            outcome.message.resize(outcome.file.size() + outcome.param.size() + 256);
        } else if (auto *file = dynamic_cast<CFileException *>(&e)) {
            outcome.fileException = true;
            outcome.file = file->m_strFileName;
            outcome.message.resize(outcome.file.size() + 256);
        } else {
            outcome.message.resize(1024);
        }
        e.GetErrorMessage(outcome.message.data(), static_cast<unsigned int>(outcome.message.size()));
        outcome.message.resize(outcome.message.find('\0'));
    }
    return outcome;
}

std::string Printed(const AI_CStrategy &strategy)
{
    std::ostringstream os;
    strategy.PrettyPrint(os, 0);
    return os.str();
}

std::size_t Count(std::string_view text, std::string_view needle)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

} // namespace limitstest
