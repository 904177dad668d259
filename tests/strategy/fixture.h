#ifndef KORVAX_TESTS_STRATEGY_FIXTURE_H
#define KORVAX_TESTS_STRATEGY_FIXTURE_H

// Shared set-up of the strategy tests: the built-in vocabulary, a scratch
// directory for the script files a test writes, and clean-up of the
// constants an analysis registers.

#include "korvax/korvax.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace strategytest {

inline void RegisterVocabulary()
{
    static const bool done = [] {
        AI_AddBuiltins();
        return true;
    }();
    (void)done;
}

// A test with a scratch directory of its own; every constant registered
// during the test is removed afterwards, and block expansion is back on.
class StrategyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterVocabulary();
        m_dir = korvax::MakeTempDirectory("korvax-strategy-");
    }

    void TearDown() override
    {
        AI_DeleteConstants();
        AI_CParser::EnableExpandBlocks(1);
        SetRandomSource(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // The path of a file in the scratch directory, as the analysis sees it.
    std::string Path(const std::string &name) const { return (m_dir / name).string(); }

    // Writes a script file into the scratch directory; returns its path.
    std::string Write(const std::string &name, const std::string &text) const
    {
        std::ofstream out(m_dir / name, std::ios::binary);
        out << text;
        return Path(name);
    }

    std::filesystem::path m_dir;
};

// The values of a constant by name, as the strategy holds them.
inline std::vector<int> ValuesOf(const AI_CStrategy &strategy, const char *name)
{
    const std::vector<int> *values = strategy.GetConstants().Find(AI_Symbol(name));
    return values ? *values : std::vector<int>{};
}

// The names of the strategy's files, in the table's walk order.
inline std::vector<std::string> FilesOf(const AI_CStrategy &strategy)
{
    std::vector<std::string> files;
    for (const auto &entry : strategy.GetCommandLists())
        files.push_back(entry.GetName());
    return files;
}

// The message of the exception Analyze raises; empty when it succeeds.
inline std::string AnalyzeError(AI_CStrategy &strategy)
{
    try {
        strategy.Analyze();
    } catch (CException &e) {
        char text[1024];
        e.GetErrorMessage(text, sizeof text);
        return text;
    }
    return std::string();
}

inline std::string Printed(const AI_CObject &object)
{
    std::ostringstream os;
    object.PrettyPrint(os, 0);
    return os.str();
}

} // namespace strategytest

#endif
