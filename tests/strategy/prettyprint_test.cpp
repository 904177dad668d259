// SPDX-License-Identifier: MIT
// The strategy's own pretty-print: the four sections and the frame around
// them, on strategies built by hand (the whole-strategy output of analysed
// scripts is in golden_test.cpp).
#include "fixture.h"

#include <sstream>
#include <string>

namespace {

// Filled by position: the two flags, age, resources, map size, map type, victory, difficulty,
// population cap, the two locks, and the civilisation last. The printed order differs, with the
// civilisation ahead of the locks.
const AI_GameSettings kDefaults = {0, 0, 0, 1, 1, 4, 0, 2, 2, 1, 0, 2};

// The headers are spelled out rather than built, so the printer is compared with fixed text and
// not with a copy of its own arithmetic.
const std::string kSettingsHeader =
    ";Game settings:  **********************************************************\n";
const std::string kFilesHeader =
    ";Files:  ******************************************************************\n";
const std::string kConstantsHeader =
    ";Constants:  **************************************************************\n";

// Opens the protected sections for the tests.
class Sections : public AI_CStrategy {
public:
    using AI_CStrategy::AI_CStrategy;

    // The level is the number of tabs put between the semicolon and the text of each line.
    std::string Settings(int level) const
    {
        std::ostringstream os;
        PrettyPrintGameSettings(os, level);
        return os.str();
    }
    std::string Files(int level) const
    {
        std::ostringstream os;
        PrettyPrintFiles(os, level);
        return os.str();
    }
    std::string Constants(int level) const
    {
        std::ostringstream os;
        PrettyPrintConstants(os, level);
        return os.str();
    }
    std::string Commands(int level) const
    {
        std::ostringstream os;
        PrettyPrintCommands(os, level);
        return os.str();
    }
};

class StrategyPrint : public strategytest::StrategyTest {};

// Checks the literals themselves. Semicolon and newline aside, each header is 74 characters wide:
// 15 + 1 + 58, 7 + 1 + 66 and 11 + 1 + 62.
TEST_F(StrategyPrint, HeadersCarryTheirAsterisks)
{
    EXPECT_EQ(kSettingsHeader.size(), 1 + 15 + 1 + 58 + 1u);
    EXPECT_EQ(kFilesHeader.size(), 1 + 7 + 1 + 66 + 1u);
    EXPECT_EQ(kConstantsHeader.size(), 1 + 11 + 1 + 62 + 1u);
}

TEST_F(StrategyPrint, GameSettingsInTheirOrder)
{
    struct Case {
        AI_GameSettings settings;
        int level;
        std::string expected;
    };
    const Case cases[] = {
        {kDefaults, 0,
         kSettingsHeader + ";DARK-AGE-START\n;MEDIUM-RESOURCES-START\n;SMALL-MAP\n;COASTAL-MAP\n"
                           ";VICTORY-STANDARD\n;DIFFICULTY-MODERATE\n;POPULATION-CAP-75\n"
                           ";BYZANTINE-CIV\n;GAME-SPEED-LOCKED\n"},
        // Every flag set: the civilisation comes before the two locked flags.
        {{1, 1, 4, 2, 5, 15, 4, 4, 7, 1, 1, 13}, 0,
         kSettingsHeader + ";DEATH-MATCH\n;REGICIDE\n;POST-IMPERIAL-AGE-START\n"
                           ";HIGH-RESOURCES-START\n;GIANT-MAP\n;SCENARIO-MAP\n;VICTORY-CUSTOM\n"
                           ";DIFFICULTY-HARDEST\n;POPULATION-CAP-200\n;VIKING-CIV\n"
                           ";GAME-SPEED-LOCKED\n;TEAMS-LOCKED\n"},
        // A flag counts when it is not 0; values outside their range name
        // no define and give empty lines.
        {{-1, 0, 5, -1, 6, 16, 5, 5, 8, 0, 2, 14}, 1,
         ";\tGame settings:  **********************************************************\n"
         ";\tDEATH-MATCH\n;\t\n;\t\n;\t\n;\t\n;\t\n;\t\n;\t\n;\t\n;\tTEAMS-LOCKED\n"},
    };
    // In the last case regicide and the speed lock are 0 and print no line at all, while the eight
    // settings chosen by value still print their prefix, which gives eight empty lines between the
    // two flags.
    for (const auto &c : cases) {
        Sections s("Strategy", "main.per", c.settings);
        EXPECT_EQ(s.Settings(c.level), c.expected);
    }
}

TEST_F(StrategyPrint, FilesInRegistrationOrder)
{
    Sections s("Strategy", "main.per", kDefaults);
    // With no file registered the header still prints, alone.
    EXPECT_EQ(s.Files(0), kFilesHeader);
    // The strategy takes over the lists and destroys them, so the test deletes none.
    s.AddCommandList("main.per", new AI_CCommandList);
    s.AddCommandList("b.per", new AI_CCommandList);
    s.AddCommandList("a.per", new AI_CCommandList);
    EXPECT_EQ(s.Files(0), kFilesHeader + ";main.per\n;b.per\n;a.per\n");
    EXPECT_EQ(s.Files(2).substr(0, 4), ";\t\tF");
    EXPECT_NE(s.Files(2).find(";\t\tmain.per\n;\t\tb.per\n;\t\ta.per\n"), std::string::npos);
}

TEST_F(StrategyPrint, ConstantsInTheTablesWalkOrder)
{
    Sections s("Strategy", "main.per", kDefaults);
    EXPECT_EQ(s.Constants(0), kConstantsHeader);
    // Ids in one bucket print newest first; another bucket by its number.
    unsigned int first = AI_AddConstant("first", 1);
    unsigned int second = AI_AddConstant("second", 2);
    // What prints are the values added to this strategy, in the order they were added. The value
    // given to AI_AddConstant is not among them unless it is added here too.
    s.AddConstantValue(first, 1);
    s.AddConstantValue(second, 2);
    s.AddConstantValue(first, -3);
    s.AddConstantValue(first, 0);
    // The expected lines follow the table's own walk, because the ids, and so the buckets, depend
    // on what was registered before. The test then checks that printing keeps that order.
    std::string lines;
    for (const auto &entry : s.GetConstants()) {
        lines += ";" + AI_String(entry.GetID()) + " = ";
        lines += entry.GetID() == first ? "1, -3, 0" : "2";
        lines += "\n";
    }
    EXPECT_EQ(s.Constants(0), kConstantsHeader + lines);
    // Only when both ids fall in one bucket can the order be written down in advance.
    if (AI_CConstantTable::BucketOf(first) == AI_CConstantTable::BucketOf(second)) {
        EXPECT_EQ(lines, ";second = 2\n;first = 1, -3, 0\n");
    }
    // An id without a name prints an empty name.
    Sections t("Strategy", "main.per", kDefaults);
    t.AddConstantValue(999999, 5);
    EXPECT_EQ(t.Constants(1),
              ";\tConstants:  **************************************************************\n"
              ";\t = 5\n");
}

TEST_F(StrategyPrint, CommandsBetweenStartAndEnd)
{
    Sections s("Strategy", "main.per", kDefaults);
    // START gets 73 asterisks less the length of the name, and END two more: for the 8 characters
    // of main.per that is 65 and 67.
    const std::string start = ";START main.per " + std::string(65, '*') + "\n";
    const std::string end = ";END main.per " + std::string(67, '*') + "\n";
    // Nothing registered under the top-level file.
    EXPECT_EQ(s.Commands(0), start + "\n\n" + end);
    // A list under another name changes nothing, since only the one registered under the top-level
    // file is printed here. An empty list there, added next, prints like none.
    s.AddCommandList("other.per", new AI_CCommandList);
    EXPECT_EQ(s.Commands(0), start + "\n\n" + end);
    s.AddCommandList("main.per", new AI_CCommandList);
    EXPECT_EQ(s.Commands(0), start + "\n\n" + end);

    // Names of 73 characters or more: no asterisks on START, two on END.
    const std::string longName(80, 'n');
    // 80 characters exceed the 73, so the START count stops at 0 and END keeps its extra two; with
    // 72 characters below, the counts are 1 and 3.
    Sections l("Strategy", longName.c_str(), kDefaults);
    EXPECT_EQ(l.Commands(1), ";\tSTART " + longName + " \n\n\n;\tEND " + longName + " **\n");
    const std::string name72(72, 'm');
    Sections m("Strategy", name72.c_str(), kDefaults);
    EXPECT_EQ(m.Commands(0), ";START " + name72 + " *\n\n\n;END " + name72 + " ***\n");
}

TEST_F(StrategyPrint, TheWholeFrame)
{
    AI_GameSettings gs = kDefaults;
    // With the lock cleared, its line must be missing from the settings, which is checked after
    // the whole text.
    gs.bGameSpeedLocked = 0;
    Sections s("My name", "top.per", gs);
    s.AddCommandList("top.per", new AI_CCommandList);
    unsigned int id = AI_AddConstant("k", 4);
    s.AddConstantValue(id, 4);
    std::ostringstream os;
    s.PrettyPrint(os, 0);
    // The name, the file and each section are followed by an empty line. Settings and commands are
    // taken from the section printers tested above, so this test is about the frame and the order.
    EXPECT_EQ(os.str(),
              ";My name\n\n;top.per\n\n" + s.Settings(0) + "\n" + kFilesHeader + ";top.per\n\n" +
                  kConstantsHeader + ";k = 4\n\n" + s.Commands(0) + "\n");
    EXPECT_EQ(s.Settings(0).find("GAME-SPEED-LOCKED"), std::string::npos);

    std::ostringstream indented;
    s.PrettyPrint(indented, 2);
    // rfind with position 0 matches only at the very start, so this checks the beginning of the
    // text without spelling out the rest.
    EXPECT_EQ(indented.str().rfind(";\t\tMy name\n\n;\t\ttop.per\n\n;\t\tGame settings: ", 0), 0u);
}

} // namespace
