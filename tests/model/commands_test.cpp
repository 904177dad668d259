// SPDX-License-Identifier: MIT
// Loading commands: validity, loading state, descriptions, children, the
// load-random choice, loading through the strategy, invalidation and
// destruction.

#include "support.h"

#include "korvax/base/exception.h"
#include "korvax/base/random.h"
#include "korvax/model/model.h"
#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace model_test {
namespace {

// Builds the list with plain new; the tests hand it to an AI_CLoadRandomCommand and never delete
// it themselves.
AI_CLoadOptionList *Options(const std::vector<std::pair<int, const char *>> &options)
{
    auto *list = new AI_CLoadOptionList;
    for (const auto &[p, file] : options)
        list->Add(new AI_CLoadOption(p, Str(file)));
    return list;
}

// Each x from 0 to 100 is drawn; without a strategy the command only
// chooses, and its description tells what.
TEST(LoadRandom, ChoiceOverEveryValueOfX)
{
    struct Range {
        int from, to; // x, both included
        const char *chosen;
    };
    // An option is chosen while x is at most the running sum of the probabilities. As x starts at
    // 0, the first option gets one value more than its number: with 50 and 30, a takes 0 to 50 (51
    // values), b takes 51 to 80 (30 values), and 81 to 100 fall to the default, or to "?" when
    // there is none.
    const struct {
        const char *name;
        std::vector<std::pair<int, const char *>> options;
        bool noOptionList;
        const char *defaultFile;
        std::vector<Range> ranges;
    } cases[] = {
        {"50 30 default", {{50, "a"}, {30, "b"}}, false, "d",
         {{0, 50, "a"}, {51, 80, "b"}, {81, 100, "d"}}},
        {"50 30", {{50, "a"}, {30, "b"}}, false, nullptr,
         {{0, 50, "a"}, {51, 80, "b"}, {81, 100, "?"}}},
        {"1 1 default", {{1, "a"}, {1, "b"}}, false, "d",
         {{0, 1, "a"}, {2, 2, "b"}, {3, 100, "d"}}},
        {"60 30 default", {{60, "a"}, {30, "b"}}, false, "d",
         {{0, 60, "a"}, {61, 90, "b"}, {91, 100, "d"}}},
        {"10 10 10", {{10, "a"}, {10, "b"}, {10, "c"}}, false, nullptr,
         {{0, 10, "a"}, {11, 20, "b"}, {21, 30, "c"}, {31, 100, "?"}}},
        {"99", {{99, "a"}}, false, "d", {{0, 99, "a"}, {100, 100, "d"}}},
        {"empty option list, default", {}, false, "d", {{0, 100, "d"}}},
        {"no option list, default", {}, true, "d", {{0, 100, "d"}}},
        {"nothing", {}, true, nullptr, {{0, 100, "?"}}},
    };
    for (const auto &c : cases) {
        AI_CLoadRandomCommand command(c.noOptionList ? nullptr : Options(c.options),
                                      c.defaultFile ? Str(c.defaultFile) : nullptr, nullptr);
        const std::string prefix = std::string("load random command: default ") +
                                   (c.defaultFile ? c.defaultFile : "?") + ", loaded ";
        // x runs on across the ranges of a case: the assertion below rejects a gap or an overlap
        // between them, and the check for 101 at the end shows that they reach 100.
        int x = 0;
        for (const Range &range : c.ranges) {
            ASSERT_EQ(range.from, x) << c.name;
            for (; x <= range.to; ++x) {
                FixedDraw draw(DrawFor(x));
                command.Load();
                EXPECT_EQ(command.GetDescription(), prefix + range.chosen)
                    << c.name << ", x = " << x;
                // Choosing a name is not loading: without a strategy no list is ever stored, so
                // the command stays unloaded.
                EXPECT_EQ(command.IsLoaded(), 0);
            }
        }
        EXPECT_EQ(x, 101) << c.name;
    }
}

// x = trunc(r * (1/32767) * 100): the option of probability 1 takes x 0
// and 1, so the draw where x turns 2 is the boundary.
TEST(LoadRandom, DrawToPercentage)
{
    // The draws sit on both sides of each step: 327 gives 0.998 and so x 0, 328 gives 1.001 and x
    // 1, 655 gives 1.999 and still x 1, 656 gives 2.002 and x 2. Only the greatest draw, 32767,
    // reaches x 100.
    const struct {
        int r;
        const char *chosen;
    } cases[] = {
        {0, "a"}, {327, "a"}, {328, "a"}, {655, "a"}, {656, "d"}, {32766, "d"}, {32767, "d"},
    };
    for (const auto &c : cases) {
        AI_CLoadRandomCommand command(Options({{1, "a"}}), Str("d"), nullptr);
        FixedDraw draw(c.r);
        command.Load();
        EXPECT_EQ(command.GetDescription(),
                  std::string("load random command: default d, loaded ") + c.chosen)
            << c.r;
    }
    // DrawFor gives the smallest draw that yields x, which is x * 327.67 rounded up: 99 * 327.67 =
    // 32439.33 becomes 32440. The tests that choose by x rest on this.
    EXPECT_EQ(DrawFor(100), 32767);
    EXPECT_EQ(DrawFor(99), 32440);
    EXPECT_EQ(DrawFor(1), 328);
}

TEST(LoadRandom, ValidityAndCheck)
{
    // Neither options nor a default are required. The limit is on the sum of the probabilities: 60
    // + 40 = 100 passes, 60 + 41 = 101 does not.
    EXPECT_EQ(AI_CLoadRandomCommand(nullptr, nullptr, nullptr).IsValid(), 1);
    EXPECT_EQ(AI_CLoadRandomCommand(Options({{60, "a"}, {40, "b"}}), nullptr, nullptr).IsValid(), 1);
    EXPECT_EQ(AI_CLoadRandomCommand(Options({{60, "a"}, {41, "b"}}), nullptr, nullptr).IsValid(), 0);
    AI_CLoadRandomCommand command(Options({{60, "a"}}), Str("d"), nullptr);
    EXPECT_EQ(command.IsLoaded(), 0);
    EXPECT_EQ(command.Check(), 0);
    command.Invalidate(); // changes nothing
    EXPECT_NE(command.GetOptions(), nullptr);
    EXPECT_EQ(*command.GetFilename(), "d");
}

TEST(LoadOption, ValidityDescriptionInvalidate)
{
    // A valid option needs a file name and a probability from 1 to 100, so both ends and their
    // outer neighbours are tried.
    const struct {
        int p;
        bool file;
        int valid;
    } cases[] = {{0, true, 0}, {1, true, 1}, {100, true, 1}, {101, true, 0},
                 {-5, true, 0}, {50, false, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(AI_CLoadOption(c.p, c.file ? Str("f") : nullptr).IsValid(), c.valid) << c.p;

    AI_CLoadOption option(30, Str("C:\\ai\\a.per"));
    EXPECT_EQ(option.GetDescription(), "load option: 30, C:\\ai\\a.per");
    AI_CObjectList objects;
    option.GetObjects(objects);
    EXPECT_TRUE(objects.empty());
    // The pointer has to be fetched before Invalidate, after which GetFilename returns null. The
    // option lets go of the string without freeing it, so the unique_ptr is then its one owner.
    std::unique_ptr<std::string> name(const_cast<std::string *>(option.GetFilename()));
    option.Invalidate();
    EXPECT_EQ(option.GetProbability(), 0);
    EXPECT_EQ(option.GetFilename(), nullptr);
    EXPECT_EQ(option.GetDescription(), "load option: 0, ?");
}

// Gives each test a strategy of its own. A list registered through File is found by its name when
// a command loads it, so these tests need no script on disk; a name that was not registered makes
// the load go to the file itself.
class WithStrategy : public ::testing::Test {
protected:
    Log log; // outlives the strategy, whose lists may hold probes
    AI_CStrategy strategy{"Strategy", "C:\\ai\\main.per", AI_gsSettings};

    // Registers a list under the name, as a parse of that file would.
    AI_CCommandList *File(const char *name)
    {
        // The list belongs to the strategy once registered, so tests may fill it and compare the
        // pointer but must not delete it.
        auto *list = new AI_CCommandList;
        strategy.AddCommandList(name, list);
        return list;
    }

    unsigned int Constant(const char *name)
    {
        // AI_Symbol answers 0 for an unknown name. Looking it up first lets a name that is already
        // defined keep its ID, since the symbols are not part of the fixture and outlast a single
        // test.
        unsigned int id = AI_Symbol(name);
        return id ? id : AI_AddConstant(name, 0);
    }
};

TEST_F(WithStrategy, DefconstAppendsItsValueOnEveryLoad)
{
    const unsigned int x = Constant("model-test-x");
    AI_CDefconstCommand command(x, 5, &strategy);
    EXPECT_EQ(command.IsValid(), 1);
    EXPECT_EQ(command.IsLoaded(), 0);
    EXPECT_EQ(command.Check(), 1);
    EXPECT_EQ(command.GetDescription(), "defconst command: model-test-x = 5");
    // The second argument is an index into the values the constant has been given, and AI_NoValue
    // marks an index past the last one. Before any load even index 0 has none; the two loads below
    // fill 0 and 1.
    EXPECT_EQ(strategy.Constant(x, 0), AI_NoValue);
    command.Load();
    command.Load();
    EXPECT_EQ(strategy.Constant(x, 0), 5);
    EXPECT_EQ(strategy.Constant(x, 1), 5);
    EXPECT_EQ(AI_CDefconstCommand(Sym("true"), 1, &strategy).IsValid(), 0);
    // Invalidate resets only the command's own ID, which is what makes it invalid; the symbol x
    // remains a constant.
    command.Invalidate();
    EXPECT_EQ(command.GetSID(), 0u);
    EXPECT_EQ(command.IsValid(), 0);
    EXPECT_EQ(AI_CDefconstCommand::IsConstantID(x), 1);
}

TEST_F(WithStrategy, LoadStoresTheFilesListAndLoadsIt)
{
    const unsigned int x = Constant("model-test-load");
    AI_CCommandList *econ = File("C:\\ai\\econ.per");
    econ->Add(new AI_CDefconstCommand(x, 7, &strategy));

    AI_CLoadCommand first(Str("C:\\ai\\econ.per"), &strategy);
    AI_CLoadCommand second(Str("C:\\ai\\econ.per"), &strategy);
    EXPECT_EQ(first.IsValid(), 1);
    EXPECT_EQ(first.IsLoaded(), 0);
    // Without a list there is nothing to check, so Check is 0 until a load has stored one;
    // GetObjects likewise reports no child yet.
    EXPECT_EQ(first.Check(), 0);
    EXPECT_EQ(first.GetDescription(), "load command: C:\\ai\\econ.per");
    AI_CObjectList objects;
    first.GetObjects(objects);
    EXPECT_TRUE(objects.empty());

    // Both commands find the same list, and each load runs through it again, so its defconst
    // appends 7 twice, at index 0 and 1.
    first.Load();
    second.Load();
    EXPECT_EQ(first.GetCommands(), econ);
    EXPECT_EQ(second.GetCommands(), econ); // one list, under both
    EXPECT_EQ(first.IsLoaded(), 1);
    EXPECT_EQ(first.Check(), 1); // a defconst checks true
    first.GetObjects(objects);
    EXPECT_EQ(objects, AI_CObjectList{econ});
    EXPECT_EQ(strategy.Constant(x, 0), 7);
    EXPECT_EQ(strategy.Constant(x, 1), 7);

    // The holder takes the name over, then invalidates the command.
    std::unique_ptr<std::string> taken(const_cast<std::string *>(first.GetFilename()));
    first.Invalidate();
    EXPECT_EQ(first.IsValid(), 0);
    EXPECT_EQ(first.GetDescription(), "load command: ?");
}

// main loads itself: loading ends, and its defconst counts once per load
// of the list (the analysis's and the nested load's).
TEST_F(WithStrategy, AFileThatLoadsItselfLoadsOnce)
{
    const unsigned int x = Constant("model-test-self");
    AI_CCommandList *main = File("C:\\ai\\main.per");
    main->Add(new AI_CDefconstCommand(x, 5, &strategy));
    auto *self = new AI_CLoadCommand(Str("C:\\ai\\main.per"), &strategy);
    main->Add(self);
    // The outer pass appends the first 5 and then loads self, whose nested pass over main appends
    // the second. That pass must not load self again, or the recursion would not end; AI_NoValue
    // at index 2 shows that it stopped there.
    main->Load();
    EXPECT_EQ(self->GetCommands(), main);
    EXPECT_EQ(strategy.Constant(x, 0), 5);
    EXPECT_EQ(strategy.Constant(x, 1), 5);
    EXPECT_EQ(strategy.Constant(x, 2), AI_NoValue);
}

// a loads b loads a.
TEST_F(WithStrategy, FilesThatLoadEachOtherLoadOnce)
{
    AI_CCommandList *a = File("a.per");
    AI_CCommandList *b = File("b.per");
    auto *aLoadsB = new AI_CLoadCommand(Str("b.per"), &strategy);
    auto *bLoadsA = new AI_CLoadCommand(Str("a.per"), &strategy);
    a->Add(aLoadsB);
    b->Add(bLoadsA);
    a->Load();
    EXPECT_EQ(aLoadsB->GetCommands(), b);
    EXPECT_EQ(bLoadsA->GetCommands(), a);
    // Checking ends too: a list met again on the path counts as true, so
    // the answer is the conjunction over every command reached.
    EXPECT_EQ(a->Check(), 1);
    EXPECT_EQ(aLoadsB->Check(), 1);
    b->Add(new ProbeCommand(log, "false", 1, 0));
    // From a the check goes through aLoadsB to b, then through bLoadsA back to a, which counts as
    // true, and on to the probe, which makes the whole answer 0. Starting from bLoadsA reaches the
    // same probe, so it is logged once for each of the two calls.
    EXPECT_EQ(a->Check(), 0);
    EXPECT_EQ(bLoadsA->Check(), 0);
    EXPECT_EQ(log, (Log{"check false", "check false"}));
}

TEST_F(WithStrategy, LoadRandomLoadsTheChosenFile)
{
    AI_CCommandList *b = File("C:\\ai\\b.per");
    AI_CLoadRandomCommand command(Options({{60, "C:\\ai\\a.per"}, {30, "C:\\ai\\b.per"}}),
                                  Str("C:\\ai\\d.per"), &strategy);
    // 75 lies above 60 and within 60 + 30 = 90, so the second option is taken. Only its file is
    // registered, so a wrong choice would not find a list under its name.
    FixedDraw draw(DrawFor(75));
    command.Load();
    EXPECT_EQ(command.GetCommands(), b);
    EXPECT_EQ(command.IsLoaded(), 1);
    EXPECT_EQ(command.Check(), 1);
    EXPECT_EQ(command.GetDescription(),
              "load random command: default C:\\ai\\d.per, loaded C:\\ai\\b.per");
    AI_CObjectList objects;
    command.GetObjects(objects);
    // The option list is a child from the start and comes first; the loaded list follows it.
    EXPECT_EQ(objects, (AI_CObjectList{const_cast<AI_CLoadOptionList *>(command.GetOptions()), b}));
}

// Nothing chosen and no default: nothing is loaded, and the next load of
// the list that holds the command draws again.
TEST_F(WithStrategy, LoadRandomWithoutAChoiceStaysUnloaded)
{
    File("a.per");
    AI_CCommandList *holder = File("holder.per");
    auto *command = new AI_CLoadRandomCommand(Options({{50, "a.per"}}), nullptr, &strategy);
    holder->Add(command);
    {
        // 90 is above the only option's 50, so nothing is chosen. The inner scope ends this fixed
        // draw before the next one, 10, is set up.
        FixedDraw draw(DrawFor(90));
        holder->Load();
    }
    EXPECT_EQ(command->IsLoaded(), 0);
    EXPECT_EQ(command->GetCommands(), nullptr);
    EXPECT_EQ(command->GetDescription(), "load random command: default ?, loaded ?");
    {
        FixedDraw draw(DrawFor(10));
        holder->Load();
    }
    EXPECT_EQ(command->IsLoaded(), 1);
    EXPECT_EQ(command->GetDescription(), "load random command: default ?, loaded a.per");
}

TEST_F(WithStrategy, BlockLoadsBothBranchesEveryTime)
{
    auto *ifs = new AI_CCommandList;
    ifs->Add(new ProbeCommand(log, "if"));
    auto *elses = new AI_CCommandList;
    elses->Add(new ProbeCommand(log, "else"));
    AI_CBlock block(1, Sym("TEAMS-LOCKED"), ifs, elses);
    // A block never reports itself loaded, so a list holding it would load it again on each pass.
    // The probes do the same, which is why the second Load repeats the whole log: each list asks a
    // command whether it is loaded before loading it.
    EXPECT_EQ(block.IsLoaded(), 0);
    block.Load();
    block.Load();
    EXPECT_EQ(log, (Log{"loaded? if", "load if", "loaded? else", "load else", "loaded? if",
                        "load if", "loaded? else", "load else"}));
}

TEST(Block, ValidityCheckDescriptionChildren)
{
    Log log;
    const unsigned int teams = Sym("TEAMS-LOCKED");
    // Only the branch picked by the direction is checked, #if for 1 and #else for 0, and its
    // result is the block's. A missing #else counts as true with nothing checked, as in the fifth
    // case.
    const struct {
        int direction;
        int ifCheck;
        int elseCheck; // -1: no #else
        int result;
        Log checked;
    } cases[] = {
        {1, 1, 0, 1, {"check if"}},     {1, 0, 1, 0, {"check if"}},
        {0, 0, 1, 1, {"check else"}},   {0, 1, 0, 0, {"check else"}},
        {0, 0, -1, 1, {}},              {1, 1, -1, 1, {"check if"}},
    };
    for (const auto &c : cases) {
        // Probes also log their destruction, so this log is declared before the block, whose lists
        // are destroyed with it.
        Log checked;
        auto *ifs = new AI_CCommandList;
        ifs->Add(new ProbeCommand(checked, "if", 0, c.ifCheck));
        AI_CCommandList *elses = nullptr;
        if (c.elseCheck >= 0) {
            elses = new AI_CCommandList;
            elses->Add(new ProbeCommand(checked, "else", 0, c.elseCheck));
        }
        AI_CBlock block(c.direction, teams, ifs, elses);
        EXPECT_EQ(block.Check(), c.result);
        EXPECT_EQ(std::vector<std::string>(checked.begin(), checked.end()), c.checked);
        checked.clear();
    }

    auto *ifs = new AI_CCommandList;
    auto *elses = new AI_CCommandList;
    AI_CBlock block(0, teams, ifs, elses);
    EXPECT_EQ(block.IsValid(), 1);
    EXPECT_EQ(block.GetDescription(), "block: load if not defined TEAMS-LOCKED");
    EXPECT_EQ(AI_CBlock(1, teams, new AI_CCommandList, nullptr).GetDescription(),
              "block: load if defined TEAMS-LOCKED");
    EXPECT_EQ(AI_CBlock(1, Sym("true"), new AI_CCommandList, nullptr).IsValid(), 0);
    // The #if list is required even when there is an #else list; the reverse, no #else, is fine.
    EXPECT_EQ(AI_CBlock(1, teams, nullptr, new AI_CCommandList).IsValid(), 0);
    EXPECT_EQ(AI_CBlock::IsDefineID(teams), 1);
    AI_CObjectList objects;
    block.GetObjects(objects);
    EXPECT_EQ(objects, (AI_CObjectList{ifs, elses}));

    // An invalidated block has let go of both lists, so the test deletes them through the pointers
    // it kept.
    block.Invalidate();
    EXPECT_EQ(block.GetSID(), 0u);
    EXPECT_EQ(block.GetIf(), 0);
    EXPECT_EQ(block.GetIfCommands(), nullptr);
    EXPECT_EQ(block.IsValid(), 0);
    delete ifs;
    delete elses;
    (void)log;
}

// The parse raises; the command keeps what it had (nothing) and the
// exception passes out of every Load.
TEST_F(WithStrategy, LoadOfAMissingFileRaisesAndStaysUnloaded)
{
    // No list is registered under this path, so the load has to open the file, and that is what
    // raises.
    const std::string missing = std::string(KORVAX_TEST_DATA) + "/model/no-such-file.per";
    AI_CCommandList *main = File("main.per");
    auto *load = new AI_CLoadCommand(new std::string(missing), &strategy);
    main->Add(load);
    EXPECT_THROW(main->Load(), CFileException);
    EXPECT_EQ(load->IsLoaded(), 0);
    EXPECT_EQ(load->GetCommands(), nullptr);

    // With no options the default is chosen whatever is drawn, so no fixed draw is needed here.
    AI_CLoadRandomCommand random(nullptr, new std::string(missing), &strategy);
    EXPECT_THROW(random.Load(), CFileException);
    EXPECT_EQ(random.IsLoaded(), 0);
}

// A command never destroys what it loaded: the strategy does, once.
TEST_F(WithStrategy, DestroyingCommandsLeavesWhatTheyLoaded)
{
    AI_CCommandList *shared = File("shared.per");
    shared->Add(new ProbeCommand(log, "in shared", 1));
    auto *load = new AI_CLoadCommand(Str("shared.per"), &strategy);
    auto *random = new AI_CLoadRandomCommand(Options({{99, "shared.per"}}), Str("d"), &strategy);
    load->Load();
    {
        // Draw 0 gives x 0, which the option of probability 99 takes, so both commands end up
        // holding the same list.
        FixedDraw draw(0);
        random->Load();
    }
    ASSERT_EQ(random->GetCommands(), shared);
    // The loads above have asked the probe whether it is loaded and so left entries; once these
    // are cleared, an entry after the deletes would mean that the probe was destroyed.
    log.clear();
    delete load;
    delete random;
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(strategy.CommandList("shared.per"), shared);
}

} // namespace
} // namespace model_test
