// SPDX-License-Identifier: MIT
// The pretty-print layouts, on small trees built by hand.

#include "support.h"

#include "korvax/base/random.h"
#include "korvax/model/model.h"
#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace model_test {
namespace {

// Builds small object trees by hand, prints them at a given indent level and compares the text
// with literals or golden files. Short builder functions create the nodes and hand each list to
// its parent, so a test frees just the root. Tests of load commands go further: they register
// command lists with a strategy under file names, call Load so that the commands find those lists,
// and print afterwards. What appears inside a load also depends on the lists being printed at that
// moment, since one already on the current path isn't entered again.
AI_CExprList *Args(std::initializer_list<AI_CExpression *> expressions)
{
    auto *list = new AI_CExprList;
    for (AI_CExpression *e : expressions)
        list->Add(e);
    return list;
}

// Null args and an empty list are different cases: null prints as "(true)" here, while an action
// with an empty list keeps the blank before its bracket, as in "(chat-to-all )".
AI_CTestCE *Fact(const char *name, AI_CExprList *args = nullptr)
{
    return new AI_CTestCE(Sym(name), args);
}

AI_CAction *Action(const char *name, AI_CExprList *args = nullptr)
{
    return new AI_CAction(Sym(name), args);
}

// Creates two lists even when both arguments are empty, so a rule built here never has null lists.
// The factory shell in the layout test covers that case.
AI_CDefruleCommand *Rule(std::initializer_list<AI_CCE *> ces,
                         std::initializer_list<AI_CAction *> actions)
{
    auto *ceList = new AI_CCEList;
    for (AI_CCE *ce : ces)
        ceList->Add(ce);
    auto *actionList = new AI_CActionList;
    for (AI_CAction *a : actions)
        actionList->Add(a);
    return new AI_CDefruleCommand(ceList, actionList);
}

// AI_Symbol gives 0 for an unknown name, which is then registered. Looking first lets several
// tests share a name such as "x" without adding it twice. The registered value 0 doesn't show in
// the output, since a defconst command prints its own number.
unsigned int Constant(const char *name)
{
    unsigned int id = AI_Symbol(name);
    return id ? id : AI_AddConstant(name, 0);
}

// The comparison with 0 matters because a negative count would turn into a huge unsigned length.
std::string Tabs(int n)
{
    return std::string(n > 0 ? n : 0, '\t');
}

TEST(PrettyPrint, Expressions)
{
    // The argument type picks the kind of expression: unsigned for a symbol, int for a number, a
    // string pointer for text. The suffix in 4999u therefore matters, as plain 4999 would print as
    // a number.
    const struct {
        AI_CExpression *expression;
        const char *text;
    } cases[] = {
        {new AI_CExpression(Sym("greater-than")), "greater-than"},
        {new AI_CExpression(-3), "-3"},
        {new AI_CExpression(2147483647), "2147483647"},
        {new AI_CExpression(Str("a b")), "\"a b\""},
        {new AI_CExpression(Str("no \"escaping\"")), "\"no \"escaping\"\""},
        {new AI_CExpression(4999u), ""}, // an unregistered symbol has no name
    };
    for (const auto &c : cases) {
        // Level 5 has no effect, because an expression stands in the middle of a line and writes
        // no tabs.
        EXPECT_EQ(Print(*c.expression, 5), c.text);
        delete c.expression;
    }
    std::unique_ptr<AI_CExprList> list(Args({new AI_CExpression(Sym("greater-than")),
                                             new AI_CExpression(-3),
                                             new AI_CExpression(Str("a b"))}));
    EXPECT_EQ(Print(*list, 4), "greater-than -3 \"a b\"");
    EXPECT_EQ(Print(AI_CExprList(), 4), "");
}

TEST(PrettyPrint, FactTestsAndActionsEndWithoutALineEnd)
{
    std::unique_ptr<AI_CObject> bare(Fact("true"));
    EXPECT_EQ(Print(*bare, 2), "\t\t(true)");
    std::unique_ptr<AI_CObject> test(
        Fact("game-time", Args({new AI_CExpression(Sym("greater-than")), new AI_CExpression(300)})));
    EXPECT_EQ(Print(*test, 1), "\t(game-time greater-than 300)");
    std::unique_ptr<AI_CObject> action(Action("chat-to-all", Args({new AI_CExpression(Str("go"))})));
    EXPECT_EQ(Print(*action, 0), "(chat-to-all \"go\")");
    std::unique_ptr<AI_CObject> empty(Action("chat-to-all", new AI_CExprList));
    EXPECT_EQ(Print(*empty, 0), "(chat-to-all )");
}

TEST(PrettyPrint, OperatorInsideOperator)
{
    // Operands sit one level deeper than their operator, each starting a line of its own, and the
    // closing bracket returns to the operator's level.
    AI_COpCE op(AI_COpCE::opOr, new AI_COpCE(AI_COpCE::opAnd, Fact("true"), Fact("true")),
                new AI_COpCE(AI_COpCE::opNot, Fact("true"), nullptr));
    EXPECT_EQ(Print(op, 1), "\t(or\n"
                            "\t\t(and\n"
                            "\t\t\t(true)\n"
                            "\t\t\t(true)\n"
                            "\t\t)\n"
                            "\t\t(not\n"
                            "\t\t\t(true)\n"
                            "\t\t)\n"
                            "\t)");
    // An operator value without a name prints an empty one and keeps its operands.
    AI_COpCE unknown(static_cast<AI_COpCE::Op>(9), Fact("true"), Fact("true"));
    EXPECT_EQ(Print(unknown, 0), "(\n\t(true)\n\t(true)\n)");
}

// An operand of another class prints itself.
TEST(PrettyPrint, OperatorOverOtherConditions)
{
    Log log;
    AI_COpCE op(AI_COpCE::opNot, new ProbeCE(log, "probe", 0), nullptr);
    EXPECT_EQ(Print(op, 0), "(not\n\t(probe)\n)");
}

TEST(PrettyPrint, RuleLayouts)
{
    std::unique_ptr<AI_CCommand> rule(
        Rule({Fact("true")}, {Action("chat-to-all", Args({new AI_CExpression(Sym("greater-than")),
                                                           new AI_CExpression(-3),
                                                           new AI_CExpression(Str("a b"))}))}));
    // The arrow and the closing bracket share the level of "(defrule", with conditions and actions
    // one deeper. Unlike a fact or an action, a rule ends its last line itself.
    EXPECT_EQ(Print(*rule, 2), "\t\t(defrule\n"
                               "\t\t\t(true)\n"
                               "\t\t=>\n"
                               "\t\t\t(chat-to-all greater-than -3 \"a b\")\n"
                               "\t\t)\n");
    std::unique_ptr<AI_CCommand> empty(Rule({}, {}));
    EXPECT_EQ(Print(*empty, 0), "(defrule\n=>\n)\n");
    // A factory-made rule has null lists and must print like one with empty lists.
    std::unique_ptr<CObject> shell(RUNTIME_CLASS(AI_CDefruleCommand)->CreateObject());
    EXPECT_EQ(Print(*static_cast<AI_CObject *>(shell.get()), 1), "\t(defrule\n\t=>\n\t)\n");
}

TEST(PrettyPrint, Defconst)
{
    AI_CDefconstCommand command(Constant("start-time"), 300, nullptr);
    EXPECT_EQ(Print(command, 0), "(defconst start-time 300)\n");
    EXPECT_EQ(Print(AI_CDefconstCommand(Constant("start-time"), -7, nullptr), 2),
              "\t\t(defconst start-time -7)\n");
}

TEST(PrettyPrint, ListsEndEveryElementsLine)
{
    AI_CCommandList list;
    list.Add(new AI_CDefconstCommand(Constant("start-time"), 1, nullptr));
    list.Add(new AI_CDefconstCommand(Constant("start-time"), 2, nullptr));
    // A defconst already ends its line, and the list adds one more line end after each element,
    // which gives the empty lines.
    EXPECT_EQ(Print(list, 1), "\t(defconst start-time 1)\n\n\t(defconst start-time 2)\n\n");

    AI_CLoadOptionList options;
    options.Add(new AI_CLoadOption(60, Str("a")));
    options.Add(new AI_CLoadOption(30, Str("b")));
    EXPECT_EQ(Print(options, 2), ";\t\t60 a\n;\t\t30 b\n");
    EXPECT_EQ(Print(AI_CCommandList(), 0), "");
}

// A load whose parse gave nothing: its first two lines, two empty lines and
// the END line; the comment character stays in the first column.
TEST(PrettyPrint, LoadThatLoadedNothing)
{
    AI_CLoadCommand command(Str("C:\\ai\\econ.per"), nullptr);
    EXPECT_EQ(Print(command, 2), ";\t\t(load C:\\ai\\econ.per)\n"
                                 ";\t\tSTART C:\\ai\\econ.per " + std::string(59, '*') + "\n"
                                 "\n"
                                 "\n"
                                 ";\t\tEND C:\\ai\\econ.per " + std::string(61, '*') + "\n");
}

// START lines are 80 characters after ";" and the tabs while the name
// has 73 characters or fewer; END lines two more.
TEST(PrettyPrint, StartAndEndLineWidths)
{
    // START gets 73 minus the name's length in stars, but not fewer than 0. END gets two stars
    // more because its word is two letters shorter, so both lines reach 80 up to a length of 73.
    // At 74 both have 81 characters: 6 + 74 + 1 + 0 and 4 + 74 + 1 + 2.
    const struct {
        std::size_t length;
        int start, end;
    } cases[] = {{1, 72, 74}, {14, 59, 61}, {72, 1, 3}, {73, 0, 2}, {74, 0, 2}, {80, 0, 2}, {0, 73, 75}};
    for (const auto &c : cases) {
        const std::string name(c.length, 'n');
        AI_CLoadCommand command(new std::string(name), nullptr);
        std::istringstream lines(Print(command, 0));
        std::string first, start, empty1, empty2, end;
        std::getline(lines, first);
        std::getline(lines, start);
        std::getline(lines, empty1);
        std::getline(lines, empty2);
        std::getline(lines, end);
        EXPECT_EQ(start, ";START " + name + " " + std::string(c.start, '*')) << c.length;
        EXPECT_EQ(end, ";END " + name + " " + std::string(c.end, '*')) << c.length;
        if (c.length <= 73) {
            // The semicolon isn't part of the 80, hence the minus 1.
            EXPECT_EQ(start.size() - 1, 80u);
        }
    }
}

TEST(PrettyPrint, LoadRandomThatChoseNothing)
{
    AI_CLoadRandomCommand command(nullptr, nullptr, nullptr);
    EXPECT_EQ(Print(command, 0), ";(load-random\n;)\n;loaded: none\n\n");

    auto *options = new AI_CLoadOptionList;
    options->Add(new AI_CLoadOption(10, Str("C:\\ai\\a.per")));
    AI_CLoadRandomCommand nested(options, nullptr, nullptr);
    {
        // The single option covers 10 of 100, so a draw of 50 lies beyond it, and with a null
        // default nothing is chosen.
        FixedDraw draw(DrawFor(50));
        nested.Load();
    }
    EXPECT_EQ(Print(nested, 1), ";\t(load-random\n;\t\t10 C:\\ai\\a.per\n;\t)\n;\tloaded: none\n\n");
}

// Chosen, but its parse gave no list: the START and END lines with nothing
// between them.
TEST(PrettyPrint, LoadRandomThatChoseAFileWithoutAList)
{
    // Without options the default is what remains to be chosen, so the result doesn't hang on a
    // draw and no FixedDraw is needed. The one-letter name gives 73 - 1 = 72 stars for START and
    // 74 for END.
    AI_CLoadRandomCommand command(nullptr, Str("d"), nullptr);
    command.Load();
    EXPECT_EQ(Print(command, 0), ";(load-random\n;\td\n;)\n;loaded: d\n\n;START d " +
                                     std::string(72, '*') + "\n\n\n;END d " +
                                     std::string(74, '*') + "\n");
}

TEST(PrettyPrint, Block)
{
    const unsigned int x = Constant("x");
    auto *ifs = new AI_CCommandList;
    ifs->Add(new AI_CDefconstCommand(x, 1, nullptr));
    auto *elses = new AI_CCommandList;
    elses->Add(new AI_CDefconstCommand(x, 1, nullptr));
    AI_CBlock block(0, Sym("TEAMS-LOCKED"), ifs, elses);
    EXPECT_EQ(Print(block, 0), Golden("block.pp.per"));

    auto *only = new AI_CCommandList;
    only->Add(new AI_CDefconstCommand(x, 2, nullptr));
    // A first argument of 1 prints #load-if-defined. Without an else list the else part is left
    // out whole, and the commands stand one level deeper than the directives.
    AI_CBlock defined(1, Sym("TEAMS-LOCKED"), only, nullptr);
    EXPECT_EQ(Print(defined, 1), "\t#load-if-defined TEAMS-LOCKED\n"
                                 "\n"
                                 "\t\t(defconst x 2)\n"
                                 "\n"
                                 "\t#end-if ; TEAMS-LOCKED\n");
}

// GoogleTest builds a new fixture for each test, so file names registered in one strategy don't
// reach the next test.
class PrintStrategy : public ::testing::Test {
protected:
    AI_CStrategy strategy{"Strategy", "C:\\ai\\main.per", AI_gsSettings};

    // Registers the list while it is still empty and returns it for filling. Lists can thus refer
    // to each other in either direction, as long as both are registered before Load looks for
    // them.
    AI_CCommandList *File(const char *name)
    {
        auto *list = new AI_CCommandList;
        strategy.AddCommandList(name, list);
        return list;
    }
};

TEST_F(PrintStrategy, LoadRandomThatChoseAFile)
{
    AI_CCommandList *b = File("C:\\ai\\b.per");
    b->Add(Rule({Fact("true")}, {Action("chat-to-all", Args({new AI_CExpression(Str("b"))}))}));
    auto *options = new AI_CLoadOptionList;
    options->Add(new AI_CLoadOption(60, Str("C:\\ai\\a.per")));
    options->Add(new AI_CLoadOption(30, Str("C:\\ai\\b.per")));
    // With 60 for a.per and 30 for b.per, a draw of 61 is past the first share and inside the
    // second, which ends at 90. So b.per is taken and the default d.per isn't needed.
    AI_CLoadRandomCommand command(options, Str("C:\\ai\\d.per"), &strategy);
    {
        FixedDraw draw(DrawFor(61));
        command.Load();
    }
    EXPECT_EQ(Print(command, 0), Golden("load_random.pp.per"));
}

// A file that loads itself prints its nested load as one that loaded
// nothing, and printing ends.
TEST_F(PrintStrategy, FileThatLoadsItself)
{
    AI_CCommandList *main = File("main.per");
    main->Add(new AI_CDefconstCommand(Constant("x"), 5, &strategy));
    main->Add(new AI_CLoadCommand(Str("main.per"), &strategy));
    // After Load the nested command leads back to main, which makes a real cycle. A command that
    // was never loaded would print the same two lines without putting the path check to use.
    main->Load();
    const std::string stars(73 - 8, '*');
    EXPECT_EQ(Print(*main, 0), "(defconst x 5)\n"
                               "\n"
                               ";(load main.per)\n"
                               ";START main.per " + stars + "\n"
                               "\n"
                               "\n"
                               ";END main.per " + stars + "**\n"
                               "\n");
    EXPECT_EQ(AI_IsOnPath(main), 0); // the path is left as it was
}

TEST_F(PrintStrategy, FilesThatLoadEachOther)
{
    AI_CCommandList *a = File("a.per");
    AI_CCommandList *b = File("b.per");
    a->Add(new AI_CLoadCommand(Str("b.per"), &strategy));
    b->Add(new AI_CLoadCommand(Str("a.per"), &strategy));
    a->Load();
    // Printing starts at a, enters b and stops at b's load of a, which is still on the path by
    // then.
    EXPECT_EQ(Print(*a, 0), Golden("mutual_load.pp.per"));
}

// The same file loaded twice side by side is printed in full both times:
// only a list on the current path is left out.
TEST_F(PrintStrategy, SameFileLoadedTwicePrintsTwice)
{
    AI_CCommandList *main = File("main.per");
    AI_CCommandList *lib = File("lib.per");
    lib->Add(new AI_CDefconstCommand(Constant("x"), 1, &strategy));
    main->Add(new AI_CLoadCommand(Str("lib.per"), &strategy));
    main->Add(new AI_CLoadCommand(Str("lib.per"), &strategy));
    main->Load();
    // The commands of a loaded file aren't indented further than the load itself. Seven characters
    // in the name give 66 and 68 stars. Of the two line ends at the close, the first belongs to
    // the END line and the second is added by the main list.
    const std::string once = ";(load lib.per)\n;START lib.per " + std::string(66, '*') +
                             "\n\n(defconst x 1)\n\n\n;END lib.per " + std::string(68, '*') +
                             "\n\n";
    EXPECT_EQ(Print(*main, 0), once + once);
}

// The strategy of tests/strategy/golden/constant-load-rule built by hand
// prints that folder's expected file, which its analysis prints too.
TEST(PrettyPrint, ConstantLoadAndRule)
{
    AI_CStrategy strategy{"Strategy", "main.per", AI_gsSettings};
    const unsigned int startTime = Constant("start-time");
    auto *main = new AI_CCommandList;
    auto *econ = new AI_CCommandList;
    strategy.AddCommandList("main.per", main);
    strategy.AddCommandList("econ.per", econ);
    econ->Add(Rule({Fact("true")},
                   {Action("chat-local-to-self", Args({new AI_CExpression(Str("econ"))}))}));
    // The order of these three additions is the order of the output.
    main->Add(new AI_CDefconstCommand(startTime, 300, &strategy));
    main->Add(new AI_CLoadCommand(Str("econ.per"), &strategy));
    main->Add(Rule({Fact("game-time", Args({new AI_CExpression(Sym("greater-than")),
                                            new AI_CExpression(300)})),
                    new AI_COpCE(AI_COpCE::opNot, Fact("true"), nullptr)},
                   {Action("chat-to-all", Args({new AI_CExpression(Str("go"))}))}));
    main->Load();
    std::ostringstream os;
    // Prints through the strategy instead of a list, so its own way to the main list is covered as
    // well.
    strategy.PrettyPrint(os, 0);
    EXPECT_EQ(os.str(), korvaxtest::ReadFile(std::string(KORVAX_TEST_DATA) +
                                             "/strategy/golden/constant-load-rule/expected.pp.per"));
}

// Deep nesting prints from an explicit stack.
TEST(PrettyPrint, DeepNotChain)
{
    const int depth = 5000;
    AI_CCE *chain = Fact("true");
    // Each pass wraps the chain built so far, so the last operator made is the root and the fact
    // lies at level 5000.
    for (int i = 0; i < depth; ++i)
        chain = new AI_COpCE(AI_COpCE::opNot, chain, nullptr);
    // Owning the root is enough to free the chain, so destruction has to cope with this depth too.
    std::unique_ptr<AI_CCE> root(chain);

    std::string expected;
    // The text goes down and up again: one "(not" per level, the fact, then one bracket per level,
    // each after its line end. Its size grows with the square of the depth, and 5000 levels
    // already need 25 million tabs.
    for (int i = 0; i < depth; ++i)
        expected += Tabs(i) + "(not\n";
    expected += Tabs(depth) + "(true)";
    for (int i = depth - 1; i >= 0; --i)
        expected.append("\n").append(Tabs(i)).append(")");
    EXPECT_EQ(Print(*root, 0), expected);
    EXPECT_EQ(root->IsTrue(), 0); // an even number of nots over a false fact
}

} // namespace
} // namespace model_test
