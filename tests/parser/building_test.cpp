// SPDX-License-Identifier: MIT
// What a successful parse builds: the command list, block expansion over
// the strategy's settings, constants and the paths of loaded files.

#include "fixture.h"

#include <string>

namespace {

using parsertest::Capture;
using parsertest::ParserTest;

// Each test writes script text to the scratch directory, parses it through the fixture and
// compares the resulting objects with expected descriptions. Describe flattens a command list into
// one string, so a single comparison checks the number, order and content of commands, while
// Argument reaches into one rule condition. After that the tests check what outlives a parse: the
// list the strategy finds by path, the constants registered while reading, and the effect of
// settings on conditional blocks. Registered constants and the expansion switch are shared beyond
// a single parser, so the order of parses within a test matters.
#define RULE "(defrule (true) => (do-nothing))"

// GetDescription is not const; reading it changes nothing.
std::string Desc(const AI_CObject *object)
{
    return const_cast<AI_CObject *>(object)->GetDescription();
}

// The descriptions of the list's commands, separated by " | ".
std::string Describe(const AI_CCommandList *list)
{
    // An empty list gives an empty string, which is what the block tests expect when every command
    // was dropped.
    std::string text;
    for (AI_CCommand *command : list->GetCommands()) {
        if (!text.empty())
            text += " | ";
        text += Desc(command);
    }
    return text;
}

// The description of argument i of the first condition of the rule that is
// command c of the list.
std::string Argument(const AI_CCommandList *list, std::size_t c, std::size_t i)
{
    // The checked cast and at() make a wrong index or command kind show up as a readable mismatch
    // or an exception instead of undefined behaviour.
    const auto *rule = dynamic_cast<const AI_CDefruleCommand *>(list->GetCommands().at(c));
    if (!rule)
        return "not a rule";
    // A condition without arguments, such as (true), has a null expression list, so that is tested
    // before indexing.
    const auto *test = dynamic_cast<const AI_CTestCE *>(rule->GetCEs()->GetCEs().at(0));
    if (!test || !test->GetExpressions())
        return "no arguments";
    return Desc(test->GetExpressions()->GetExpressions().at(i));
}

TEST_F(ParserTest, BuildsTheWholeRuleAndRegistersOneList)
{
    auto outcome = ParseText("(defrule (food-amount < 5) (not (true)) (and (true) (false))\n"
                             "=> (build house) (chat-local \"hi\\tthere\"))\n"
                             "(defconst c 7)\n(load \"x\")\n(load-random 20 \"a\" \"b\")");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    ASSERT_NE(outcome.list, nullptr);
    // The strategy finds the list under the very path that was parsed, and it is the same object
    // the parser returned.
    EXPECT_EQ(m_strategy->CommandList(outcome.path.c_str()), outcome.list);
    EXPECT_EQ(m_strategy->GetCommandLists().size(), 1u);
    // Of the random options, "a" follows the number 20 and is a weighted option, while "b" has no
    // number and becomes the default. The chosen file still shows as ? because parsing alone
    // doesn't pick one.
    EXPECT_EQ(Describe(outcome.list),
              "defrule command | defconst command: c = 7 | load command: " + Path("x.per")
                  + " | load random command: default " + Path("b.per") + ", loaded ?");

    const auto *rule = static_cast<const AI_CDefruleCommand *>(outcome.list->GetCommands()[0]);
    const auto &ces = rule->GetCEs()->GetCEs();
    ASSERT_EQ(ces.size(), 3u);
    EXPECT_EQ(Desc(ces[0]), "fact: food-amount");
    // The comparison sign is stored as an ordinary argument ahead of the number: < is argument 0
    // and 5 is argument 1.
    EXPECT_EQ(Argument(outcome.list, 0, 0), "symbol: less-than");
    EXPECT_EQ(Argument(outcome.list, 0, 1), "integer: 5");
    EXPECT_EQ(Desc(ces[1]), "fact operation: not");
    EXPECT_EQ(Desc(ces[2]), "fact operation: and");
    const auto &actions = rule->GetActions()->GetActions();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(Desc(actions[0]), "action: build");
    // The script holds a backslash followed by t, and the stored string holds a real tab, so
    // escapes are resolved during the parse.
    EXPECT_EQ(Desc(actions[1]->GetExpressions()->GetExpressions()[0]),
              "string: hi\tthere");
    const auto *test = static_cast<const AI_CTestCE *>(
        static_cast<const AI_COpCE *>(ces[1])->GetCE1());
    // The operand of not is a plain condition in the first slot; (true) takes no arguments, so its
    // list is null, not empty.
    EXPECT_EQ(test->GetExpressions(), nullptr);

    const auto *random = static_cast<const AI_CLoadRandomCommand *>(outcome.list->GetCommands()[3]);
    ASSERT_NE(random->GetOptions(), nullptr);
    EXPECT_EQ(Desc(random->GetOptions()->GetLoadOptions()[0]),
              "load option: 20, " + Path("a.per"));
}

TEST_F(ParserTest, EmptyListsAreNullAndOperatorsAreSymbols)
{
    auto outcome = ParseText("(load-random)\n(defrule (food-amount less-than 1)"
                             " (food-amount <= 1) (food-amount greater-than 1)"
                             " (food-amount >= 1) (food-amount == 1) (food-amount not-equal 1)"
                             " => (do-nothing))");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    const auto *random = static_cast<const AI_CLoadRandomCommand *>(outcome.list->GetCommands()[0]);
    // With no options and no default, both stay null, so code that walks a random load has to test
    // each of them.
    EXPECT_EQ(random->GetOptions(), nullptr);
    EXPECT_EQ(random->GetFilename(), nullptr);
    const auto *rule = static_cast<const AI_CDefruleCommand *>(outcome.list->GetCommands()[1]);
    // The order must match both the conditions in the script and the symbol numbers: less-than is
    // 2300, less-or-equal 2301, and so on up to not-equal at 2305. Words and signs are mixed in
    // the script to show that both forms end as the same kind of symbol.
    const char *ops[] = {"less-than", "less-or-equal", "greater-than",
                         "greater-or-equal", "equal", "not-equal"};
    for (std::size_t i = 0; i < 6; ++i) {
        const auto *test = static_cast<const AI_CTestCE *>(rule->GetCEs()->GetCEs()[i]);
        const AI_CExpression *op = test->GetExpressions()->GetExpressions()[0];
        EXPECT_EQ(op->GetType(), AI_CExpression::typeSymbol);
        EXPECT_EQ(op->GetContents().nSID, 2300 + i);
        EXPECT_EQ(Desc(op), std::string("symbol: ") + ops[i]);
    }
}

TEST_F(ParserTest, OperatorConditionsKeepOperatorAndOperandOrder)
{
    auto outcome = ParseText("(defrule (and (true) (false)) (or (true) (false))"
                             " (xor (true) (false)) (nand (true) (false))"
                             " (nor (true) (false)) (xnor (true) (false)) => (do-nothing))");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    const auto *rule = static_cast<const AI_CDefruleCommand *>(outcome.list->GetCommands()[0]);
    const auto &ces = rule->GetCEs()->GetCEs();
    ASSERT_EQ(ces.size(), 6u);
    for (std::size_t i = 0; i < ces.size(); ++i) {
        const auto *op = static_cast<const AI_COpCE *>(ces[i]);
        // Operators are numbered from 1 in script order: and is 1, or 2, xor 3, nand 4, nor 5 and
        // xnor 6. Reordering the conditions above would break this check.
        EXPECT_EQ(op->GetOp(), static_cast<int>(i) + 1);
        // The two operands differ on purpose, so swapping them would be noticed.
        EXPECT_EQ(Desc(op->GetCE1()), "fact: true");
        EXPECT_EQ(Desc(op->GetCE2()), "fact: false");
    }
}

TEST_F(ParserTest, LoadedNamesAreRelativeAndGetTheExtension)
{
    // After C++ and script escapes are both resolved, the second name is sub\rush, and its
    // backslash is kept. The extension is appended without looking at the name, so "rush.per"
    // becomes rush.per.per and the empty name becomes just .per.
    const std::string main = Write("ai/main.per", "(load \"rush\") (load \"sub\\\\rush\")"
                                                  " (load \"rush.per\") (load \"\")"
                                                  " (load-random 10 \"a\" \"b\")");
    auto outcome = ParseFile(main);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    const std::string dir = Path("ai/");
    EXPECT_EQ(Describe(outcome.list),
              "load command: " + dir + "rush.per | load command: " + dir + "sub\\rush.per"
                  + " | load command: " + dir + "rush.per.per | load command: " + dir + ".per"
                  + " | load random command: default " + dir + "b.per, loaded ?");

    // The appended extension is that of the file being parsed. This one has none, so "rush" gets
    // the directory but no extension.
    Write("noext", "(load \"rush\")");
    outcome = ParseFile(Path("noext"));
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(Describe(outcome.list), "load command: " + Path("rush"));
}

TEST_F(ParserTest, SameNameParsedOnce)
{
    const std::string path = Write("once.per", RULE);
    auto first = ParseFile(path);
    ASSERT_TRUE(first.ok) << first.message;
    // With the file gone, a second read would fail, so the success below shows that the list came
    // from the strategy.
    std::filesystem::remove(path);
    // A second parser on the same strategy shows that the strategy, not the parser, remembers
    // parsed names.
    AI_CParser other(m_strategy.get());
    auto second = Capture([&] { return other.Parse(path.c_str()); });
    EXPECT_TRUE(second.ok) << second.message;
    EXPECT_EQ(second.list, first.list);
    EXPECT_EQ(m_strategy->GetCommandLists().size(), 1u);
}

TEST_F(ParserTest, FailedParseKeepsEarlierListsAndRegistersNothing)
{
    auto good = ParseText(RULE);
    ASSERT_TRUE(good.ok);
    // The error, a string given to build, comes after a complete rule and several finished parts
    // of a second one, so a half-built list exists when the parse fails.
    auto bad = ParseText(RULE "(defrule (true) (not (and (true) (false))) => (build house)"
                              " (chat-local \"x\") (build \"y\")) " RULE);
    EXPECT_EQ(bad.cause, AI_CParseException::wrongParam);
    EXPECT_EQ(m_strategy->GetCommandLists().size(), 1u);
    EXPECT_EQ(m_strategy->CommandList(good.path.c_str()), good.list);
    // Nothing is stored under the failed path, not even the complete rule that preceded the error.
    EXPECT_EQ(m_strategy->CommandList(bad.path.c_str()), nullptr);
}

// ---------------------------------------------------------------------------
// Block expansion
// ---------------------------------------------------------------------------

// With the default settings SMALL-MAP holds and DEATH-MATCH does not.
TEST_F(ParserTest, ExpansionKeepsTheChosenBranch)
{
    // In the large nested case, SMALL-MAP holds, so a = 1 stays; DEATH-MATCH is absent, so b = 2
    // stays; REGICIDE is absent, so its else part gives d = 4; then e = 5 follows and the outer
    // else with f is dropped. The last case also relies on COASTAL-MAP holding by default.
    const struct {
        const char *script;
        const char *commands;
    } cases[] = {
        {"#load-if-defined SMALL-MAP (defconst a 1) #else (defconst b 2) #end-if",
         "defconst command: a = 1"},
        {"#load-if-not-defined SMALL-MAP (defconst a 1) #else (defconst b 2) #end-if",
         "defconst command: b = 2"},
        {"#load-if-defined DEATH-MATCH (defconst a 1) #else (defconst b 2) (defconst c 3) #end-if",
         "defconst command: b = 2 | defconst command: c = 3"},
        {"#load-if-not-defined DEATH-MATCH (defconst a 1) #end-if", "defconst command: a = 1"},
        {"(defconst x 0) #load-if-defined DEATH-MATCH (defconst a 1) #end-if (defconst y 0)",
         "defconst command: x = 0 | defconst command: y = 0"},
        {"#load-if-defined DEATH-MATCH (defconst a 1) #end-if", ""},
        // nested at every depth, in either part
        {"#load-if-defined SMALL-MAP (defconst a 1)"
         " #load-if-not-defined DEATH-MATCH (defconst b 2)"
         " #load-if-defined REGICIDE (defconst c 3) #else (defconst d 4) #end-if"
         " #end-if (defconst e 5) #else (defconst f 6) #end-if",
         "defconst command: a = 1 | defconst command: b = 2 | defconst command: d = 4"
         " | defconst command: e = 5"},
        {"#load-if-defined DEATH-MATCH (defconst a 1) #else (defconst b 2)"
         " #load-if-defined COASTAL-MAP (defconst c 3) #end-if #end-if",
         "defconst command: b = 2 | defconst command: c = 3"},
    };
    for (const auto &c : cases) {
        // Each script goes to a new file name; reusing a name would return the list of the earlier
        // case.
        auto outcome = ParseText(c.script);
        ASSERT_TRUE(outcome.ok) << c.script << ": " << outcome.message;
        // A script whose only block is dropped still yields a list, though an empty one.
        ASSERT_NE(outcome.list, nullptr);
        EXPECT_EQ(Describe(outcome.list), c.commands) << c.script;
        EXPECT_EQ(m_strategy->CommandList(outcome.path.c_str()), outcome.list);
    }
}

TEST_F(ParserTest, ExpansionFollowsTheStrategysSettings)
{
    const char *script = "#load-if-defined MEDIUM-MAP (defconst a 1) #else (defconst b 2) #end-if"
                         " #load-if-defined DEATH-MATCH (defconst c 3) #end-if";
    auto outcome = ParseText(script);
    EXPECT_EQ(Describe(outcome.list), "defconst command: b = 2");

    AI_GameSettings settings = AI_gsSettings;
    // Size 2 makes MEDIUM-MAP hold, so the first block switches from its else part to a = 1.
    settings.nMapSize = 2;
    // A value other than 1 shows that DEATH-MATCH does not depend on the flag being exactly 1.
    settings.bDeathmatch = 5;
    NewStrategy(settings);
    outcome = ParseText(script);
    EXPECT_EQ(Describe(outcome.list), "defconst command: a = 1 | defconst command: c = 3");
}

TEST_F(ParserTest, WithoutExpansionBlocksStay)
{
    // The switch is static and affects the fixture's parser although that was created earlier. It
    // is turned on again at the end so that later parses expand blocks.
    AI_CParser::EnableExpandBlocks(0);
    EXPECT_EQ(AI_CParser::IsExpandBlocks(), 0);
    auto outcome = ParseText("#load-if-not-defined DEATH-MATCH (defconst a 1) #else"
                             " #load-if-defined SMALL-MAP (defconst b 2) #end-if #end-if");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    // The unexpanded block counts as one command; its contents are reached only through its two
    // lists.
    EXPECT_EQ(Describe(outcome.list), "block: load if not defined DEATH-MATCH");
    const auto *block = static_cast<const AI_CBlock *>(outcome.list->GetCommands()[0]);
    // Zero marks the not-defined form of the block.
    EXPECT_EQ(block->GetIf(), 0);
    EXPECT_EQ(Describe(block->GetIfCommands()), "defconst command: a = 1");
    EXPECT_EQ(Describe(block->GetElseCommands()), "block: load if defined SMALL-MAP");
    const auto *inner = static_cast<const AI_CBlock *>(block->GetElseCommands()->GetCommands()[0]);
    // A block without an else part has a null list there, unlike one that has commands.
    EXPECT_EQ(inner->GetElseCommands(), nullptr);
    AI_CParser::EnableExpandBlocks(1);
    EXPECT_EQ(AI_CParser::IsExpandBlocks(), 1);
}

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

TEST_F(ParserTest, ConstantsAreRegisteredAtOnce)
{
    // The first definition registers a as 5. The second still produces a command showing 6 but
    // leaves the registered value alone, so both b and the rule's argument resolve to 5.
    auto outcome = ParseText("(defconst a 5) (defconst a 6) (defconst b a)\n"
                             "(defrule (goal 1 a) => (do-nothing))");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    const unsigned int a = AI_Symbol("a");
    EXPECT_TRUE(AI_IsConstant(a));
    EXPECT_EQ(AI_Constant(a, 0), 5);
    EXPECT_EQ(Describe(outcome.list), "defconst command: a = 5 | defconst command: a = 6"
                                      " | defconst command: b = 5 | defrule command");
    EXPECT_EQ(Argument(outcome.list, 3, 1), "integer: 5");
    // The values reach the strategy only when the commands are loaded.
    EXPECT_EQ(m_strategy->Constant(a, 0), AI_NoValue);
}

TEST_F(ParserTest, StrategyValueComesFirst)
{
    // Three values compete: 3 registered globally, 7 in the strategy and 9 in the script's own
    // defconst. The command keeps 9, while later uses of the name resolve to 7.
    const unsigned int extra = AI_AddConstant("extra", 3);
    m_strategy->AddConstantValue(extra, 7);
    auto outcome = ParseText("(defconst extra 9) (defconst copy extra)\n"
                             "(defrule (goal 1 extra) => (do-nothing))");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(Describe(outcome.list), "defconst command: extra = 9"
                                      " | defconst command: copy = 7 | defrule command");
    EXPECT_EQ(Argument(outcome.list, 2, 1), "integer: 7");
}

TEST_F(ParserTest, DroppedBranchStillRegistersItsConstant)
{
    // No file is written for "never", and its load command goes away with the dropped branch.
    const std::string main = Write("main.per",
                                   "#load-if-defined DEATH-MATCH (defconst dropped 3)"
                                   " (load \"never\") #end-if\n"
                                   "(defconst kept dropped)\n"
                                   "(defrule (goal 1 dropped) => (do-nothing))");
    AI_CStrategy strategy("Strategy", main.c_str(), AI_gsSettings);
    auto outcome = Capture([&] {
        // Analyze both parses the main file and loads its commands, which is what moves constant
        // values into the strategy.
        strategy.Analyze();
        return strategy.CommandList(main.c_str());
    });
    ASSERT_TRUE(outcome.ok) << outcome.message;
    const unsigned int dropped = AI_Symbol("dropped");
    EXPECT_TRUE(AI_IsConstant(dropped));
    // The dropped defconst was read, which registered its name, but its command never ran, so the
    // strategy has no value for it.
    EXPECT_EQ(strategy.Constant(dropped, 0), AI_NoValue);
    // The value 3 was copied into the kept command during the parse, so it arrives even though its
    // source was dropped.
    EXPECT_EQ(strategy.Constant(AI_Symbol("kept"), 0), 3);
    // The dropped block leaves no placeholder: command 0 is the definition of kept and command 1
    // is the rule.
    EXPECT_EQ(Argument(outcome.list, 1, 1), "integer: 3");
}

} // namespace
