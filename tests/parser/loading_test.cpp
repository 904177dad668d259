// SPDX-License-Identifier: MIT
// Parsing as a whole analysis does it: loaded files, their names and when
// their errors appear.

#include "fixture.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

using parsertest::Capture;
using parsertest::Outcome;
using parsertest::ParserTest;

// Runs scripts through a whole AI_CStrategy, so that load commands open real files. Each test
// writes its files, calls Analyze and compares the outcome, then may ask m_analysis for the
// command lists it keeps by file name. The strategy outlives the call but is replaced by the next
// one, so its lists are looked up before analysing again.
#define RULE "(defrule (true) => (do-nothing))"

class Loading : public ParserTest {
protected:
    Outcome Analyze(const std::string &main)
    {
        m_analysis = std::make_unique<AI_CStrategy>("Strategy", main.c_str(), AI_gsSettings);
        // CommandList is asked inside the capture, so an exception from Analyze leaves the lambda
        // before any list is fetched.
        Outcome outcome = Capture([&] {
            m_analysis->Analyze();
            return m_analysis->CommandList(main.c_str());
        });
        outcome.path = main;
        return outcome;
    }

    std::unique_ptr<AI_CStrategy> m_analysis;
};

TEST_F(Loading, UnchosenBranchIsNeverOpened)
{
    const std::string main = Write("main.per", "#load-if-defined DEATH-MATCH (load \"never\")"
                                               " #else (load \"chosen\") #end-if");
    Write("chosen.per", RULE);
    auto outcome = Analyze(main);
    EXPECT_TRUE(outcome.ok) << outcome.message;
    // One list for main.per and one for chosen.per. No never.per is written, so an attempt to load
    // it would have shown as an error.
    EXPECT_EQ(m_analysis->GetCommandLists().size(), 2u);

    // With 0 the branch not chosen is loaded too, and the analysis ends on the absent never.per.
    AI_CParser::EnableExpandBlocks(0);
    outcome = Analyze(main);
    EXPECT_FALSE(outcome.parseException);
    EXPECT_EQ(outcome.message, Path("never.per") + ": " + std::strerror(ENOENT));
}

TEST_F(Loading, FileLoadedTwiceIsParsedOnce)
{
    const std::string main = Write("main.per", "(load \"a\")\n(load \"a\")");
    Write("a.per", RULE);
    auto outcome = Analyze(main);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(m_analysis->GetCommandLists().size(), 2u);
    const auto &commands = outcome.list->GetCommands();
    ASSERT_EQ(commands.size(), 2u);
    const auto *first = static_cast<const AI_CLoadCommand *>(commands[0]);
    const auto *second = static_cast<const AI_CLoadCommand *>(commands[1]);
    ASSERT_NE(first->GetCommands(), nullptr);
    // The pointers are compared, not the contents: both commands share the one list kept for
    // a.per.
    EXPECT_EQ(first->GetCommands(), second->GetCommands());
    EXPECT_EQ(first->GetCommands(), m_analysis->CommandList(Path("a.per").c_str()));
}

TEST_F(Loading, MissingFileIsReportedAfterTheIncludingFile)
{
    const std::string main = Write("main.per", "(load \"missing\")\n" RULE "\n(defrule (nope)"
                                               " => (do-nothing))");
    auto outcome = Analyze(main);
    EXPECT_EQ(outcome.message, main + "(3): Unknown symbol: 'nope'.");

    Write("main.per", "(load \"missing\")\n" RULE);
    outcome = Analyze(main);
    EXPECT_FALSE(outcome.parseException);
    EXPECT_EQ(outcome.message, Path("missing.per") + ": " + std::strerror(ENOENT));
}

TEST_F(Loading, ErrorInALoadedFileNamesThatFile)
{
    // The script holds two backslashes, which the scanner's escape turns into one.
    const std::string main = Write("main.per", RULE "\n(load \"sub\\\\inner\")");
    Write("sub/inner.per", "\n\n(defrule (true) => (build 5))");
    auto outcome = Analyze(main);
    // Opened with the separator of the platform, reported as built.
    EXPECT_EQ(outcome.message, Path("sub\\inner.per") + "(3): Wrong parameter: '5'.");
    EXPECT_NE(m_analysis->CommandList(main.c_str()), nullptr);
    EXPECT_EQ(m_analysis->CommandList(Path("sub\\inner.per").c_str()), nullptr);
}

TEST_F(Loading, LongNamesAreReportedWhole)
{
    const std::string name(300, 'n');
    const std::string main = Write("main.per", "(load \"" + name + "\")");
    auto outcome = Analyze(main);
    EXPECT_FALSE(outcome.parseException);
    EXPECT_EQ(outcome.message, Path(name + ".per") + ": " + std::strerror(ENAMETOOLONG));

    // Six directories of 60 letters and a slash make 366 characters: the path passes 300 while
    // each name in it stays short enough to open.
    std::string deep;
    for (int i = 0; i < 6; ++i)
        deep += std::string(60, static_cast<char>('a' + i)) + "/";
    const std::string path = Write(deep + "x.per", RULE "\n(defrule (true) => (build 5))");
    ASSERT_GT(path.size(), 300u);
    outcome = ParseFile(path);
    EXPECT_EQ(outcome.message, path + "(2): Wrong parameter: '5'.");
}

} // namespace
