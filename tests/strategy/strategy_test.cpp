// SPDX-License-Identifier: MIT
// AI_CStrategy on its own: settings and defines, extra files, constant
// values, the command-list table, children, description, run-time class and
// ownership.
#include "fixture.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using strategytest::StrategyTest;

// Filled by position. The value in a group picks its define by offset: map size 1 makes 131 hold,
// map type 4 makes 144 hold, and the civilisation, last in the list, makes 212 hold.
const AI_GameSettings kDefaults = {0, 0, 0, 1, 1, 4, 0, 2, 2, 1, 0, 2};

// ---------------------------------------------------------------------------
// Define
// ---------------------------------------------------------------------------

struct DefineCase {
    unsigned int id;
    // What Define returns, which for a flag is the stored value and need not be 0 or 1.
    int expected;
};

// For each group the table asks for the id that holds and for others at or near the ends of the
// group. The last two rows are ids between or beyond the groups, which must give 0 rather than
// fall into a neighbour.
TEST(StrategyDefine, DefaultSettings)
{
    AI_CStrategy s("Strategy", "main.per", kDefaults);
    const DefineCase cases[] = {
        {100, 0}, {101, 0},                         // DEATH-MATCH, REGICIDE
        {110, 1}, {111, 0}, {114, 0},               // DARK-AGE-START ...
        {120, 0}, {121, 1}, {122, 0},               // MEDIUM-RESOURCES-START
        {130, 0}, {131, 1}, {135, 0},               // SMALL-MAP
        {140, 0}, {144, 1}, {155, 0},               // COASTAL-MAP
        {160, 1}, {164, 0},                         // VICTORY-STANDARD
        {170, 0}, {172, 1}, {174, 0},               // DIFFICULTY-MODERATE
        {180, 0}, {182, 1}, {187, 0},               // POPULATION-CAP-75
        {190, 1},                                   // GAME-SPEED-LOCKED
        {200, 0},                                   // TEAMS-LOCKED
        {210, 0}, {212, 1}, {223, 0},               // BYZANTINE-CIV
        {0, 0}, {99, 0}, {102, 0}, {105, 0}, {109, 0}, {191, 0}, {201, 0},
        {209, 0}, {230, 0}, {299, 0}, {4001, 0}, {UINT_MAX, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(s.Define(c.id), c.expected) << c.id;
}

TEST(StrategyDefine, OddSettingsHaveNoRangeTest)
{
    struct Case {
        AI_GameSettings settings;
        DefineCase checks[4];
    };
    // Define compares the id with the first id of its group plus the setting. Age 5 makes 115
    // hold, although no define has that id. Age -110 would lead to 110 - 110 = 0, yet id 0 still
    // gives 0, because an id must first lie inside a group.
    const Case cases[] = {
        // A flag gives its stored value unchanged.
        {{2, -1, 0, 1, 1, 4, 0, 2, 2, 7, -3, 2}, {{100, 2}, {101, -1}, {190, 7}, {200, -3}}},
        // Ids inside a range that name no define still compare.
        {{0, 0, 5, 9, 9, 19, 9, 9, 9, 1, 0, 19},
         {{115, 1}, {129, 1}, {159, 1}, {229, 1}}},
        // A value outside the range holds no id of the group.
        {{0, 0, 10, -1, 6, 20, 10, 10, 10, 1, 0, 20},
         {{110, 0}, {120, 0}, {130, 0}, {210, 0}}},
        {{0, 0, -110, 0, 0, 0, 0, 0, 0, 0, 0, -210},
         {{0, 0}, {110, 0}, {210, 0}, {100, 0}}},
    };
    for (const auto &c : cases) {
        AI_CStrategy s("Strategy", "main.per", c.settings);
        for (const auto &check : c.checks)
            EXPECT_EQ(s.Define(check.id), check.expected) << check.id;
    }
}

TEST(StrategyDefine, SettingsAreCopiedAtConstruction)
{
    // A local copy is changed after construction. If the strategy kept a reference, 133 would hold
    // instead of 131.
    AI_GameSettings gs = kDefaults;
    AI_CStrategy s("Strategy", "main.per", gs);
    gs.nMapSize = 3;
    EXPECT_EQ(s.Define(131), 1);
    EXPECT_EQ(s.Define(133), 0);
    EXPECT_EQ(s.GetGameSettings().nMapSize, 1);
}

// ---------------------------------------------------------------------------
// Construction, description, run-time class
// ---------------------------------------------------------------------------

TEST(Strategy, ConstructorCopiesItsArguments)
{
    // The arguments live in buffers that are overwritten after construction, so a strategy that
    // kept the pointers would show the X. Note also that the top-level file does not appear among
    // the extra files.
    std::string name = "Strategy";
    std::string file = "C:\\ai\\main.per";
    AI_CStrategy s(name.c_str(), file.c_str(), kDefaults);
    name[0] = 'X';
    file[0] = 'X';
    EXPECT_EQ(s.GetName(), "Strategy");
    EXPECT_EQ(s.GetFilename(), "C:\\ai\\main.per");
    EXPECT_TRUE(s.GetFilenames().empty());
    EXPECT_TRUE(s.GetConstants().empty());
    EXPECT_TRUE(s.GetCommandLists().empty());
}

TEST(Strategy, Description)
{
    // The backslashes in the path come through unchanged, and an empty name and file still leave
    // the fixed parts of the text in place.
    const struct {
        const char *name;
        const char *file;
        const char *expected;
    } cases[] = {
        {"Strategy", "C:\\ai\\main.per", "strategy: Strategy (C:\\ai\\main.per)"},
        {"", "", "strategy:  ()"},
        // User text is never a format.
        {"%s%d%n", "a%%b.per", "strategy: %s%d%n (a%%b.per)"},
    };
    for (const auto &c : cases) {
        AI_CStrategy s(c.name, c.file, kDefaults);
        EXPECT_EQ(s.GetDescription(), c.expected);
    }
}

TEST(Strategy, RunTimeClassAndFactory)
{
    const CRuntimeClass *cls = RUNTIME_CLASS(AI_CStrategy);
    EXPECT_STREQ(cls->m_lpszClassName, "AI_CStrategy");
    EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(AI_CObject));
    // 0xFFFF is the schema number MFC gives to classes that can be created dynamically but are not
    // serialised.
    EXPECT_EQ(cls->m_wSchema, 0xFFFFu);

    // An object made through the factory gets no arguments and takes its settings from the global
    // AI_gsSettings. The global is put back before the first ASSERT, so a failure cannot leave the
    // changed civilisation to later tests.
    AI_GameSettings saved = AI_gsSettings;
    AI_gsSettings.nCiv = 5;
    std::unique_ptr<CObject> object(cls->CreateObject());
    AI_gsSettings = saved;
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(AI_CStrategy)));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(AI_CObject)));
    auto *s = dynamic_cast<AI_CStrategy *>(object.get());
    ASSERT_NE(s, nullptr);
    // IsKindOf would also accept a derived class; this demands exactly AI_CStrategy.
    EXPECT_EQ(s->GetRuntimeClass(), cls);
    EXPECT_EQ(s->GetName(), "");
    EXPECT_EQ(s->GetFilename(), "");
    EXPECT_EQ(s->GetGameSettings().nCiv, 5);
    // The map type was not set here, so this relies on the global holding 4 when the test starts.
    EXPECT_EQ(s->GetGameSettings().nMapType, 4);
    EXPECT_EQ(s->GetDescription(), "strategy:  ()");
}

// ---------------------------------------------------------------------------
// Extra files
// ---------------------------------------------------------------------------

TEST(Strategy, ExtraFiles)
{
    AI_CStrategy s("Strategy", "main.per", kDefaults);
    // AddFilename returns the index that Filename takes, counting from 0.
    EXPECT_EQ(s.AddFilename("a.per"), 0);
    EXPECT_EQ(s.AddFilename("b.per"), 1);
    EXPECT_EQ(s.AddFilename("a.per"), 2); // duplicates are accepted
    EXPECT_STREQ(s.Filename(1), "b.per");
    EXPECT_STREQ(s.Filename(0), "a.per");
    EXPECT_EQ(s.GetFilenames(), (std::vector<std::string>{"a.per", "b.per", "a.per"}));
    s.DeleteFilenames();
    EXPECT_TRUE(s.GetFilenames().empty());
    // After DeleteFilenames the numbering starts again at 0, so an index from before no longer
    // names the same file.
    EXPECT_EQ(s.AddFilename("c.per"), 0);
    EXPECT_STREQ(s.Filename(0), "c.per");
}

// ---------------------------------------------------------------------------
// Constant values
// ---------------------------------------------------------------------------

TEST(Strategy, ConstantValues)
{
    AI_CStrategy s("Strategy", "main.per", kDefaults);
    // Adding a value appends it to those of the id, and the second argument of Constant is its
    // position: 0 gives 7 and 1 gives 9.
    s.AddConstantValue(4001, 7);
    s.AddConstantValue(4001, 9);
    EXPECT_EQ(s.Constant(4001, 0), 7);
    EXPECT_EQ(s.Constant(4001, 1), 9);
    // AI_NoValue is INT_MIN, an ordinary int, so a constant holding that value could not be told
    // from a missing one.
    EXPECT_EQ(s.Constant(4002, 0), INT_MIN);
    EXPECT_EQ(s.Constant(4002, 0), AI_NoValue);
    // Deleting removes the id with all its values. The result tells whether there was anything to
    // delete: 1 the first time, 0 the second.
    EXPECT_EQ(s.DeleteConstant(4001), 1);
    EXPECT_EQ(s.DeleteConstant(4001), 0);
    EXPECT_EQ(s.Constant(4001, 0), AI_NoValue);
    EXPECT_TRUE(s.GetConstants().empty());
}

TEST(Strategy, ConstantValuesKeepTheirOrderAndAnyInt)
{
    AI_CStrategy s("Strategy", "main.per", kDefaults);
    // Repeated values and 0 are kept as they come. The smallest value used is INT_MIN + 1, since
    // INT_MIN itself means that there is no value.
    const int values[] = {5, -1, 0, INT_MAX, INT_MIN + 1, 5};
    for (int v : values)
        s.AddConstantValue(4100, v);
    EXPECT_EQ(*s.GetConstants().Find(4100), std::vector<int>(std::begin(values), std::end(values)));
    // Six values under one id are still one entry.
    EXPECT_EQ(s.GetConstants().GetCount(), 1);
}

TEST(Strategy, DeleteConstantsEmptiesTheTable)
{
    AI_CStrategy s("Strategy", "main.per", kDefaults);
    s.AddConstantValue(4001, 1);
    s.AddConstantValue(4500, 2);
    s.DeleteConstants();
    EXPECT_TRUE(s.GetConstants().empty());
    EXPECT_EQ(s.Constant(4500, 0), AI_NoValue);
    // The emptied table can be filled again, and positions start at 0.
    s.AddConstantValue(4500, 3);
    EXPECT_EQ(s.Constant(4500, 0), 3);
}

TEST(Strategy, ConstantTableWalksByBucketNewestFirst)
{
    AI_CStrategy s("Strategy", "main.per", kDefaults);
    // 4001-4015 share bucket 12, 4016 is in bucket 13, 4080 in bucket 0.
    for (unsigned int id : {4001u, 4016u, 4002u, 4080u, 4003u})
        s.AddConstantValue(id, static_cast<int>(id));
    s.AddConstantValue(4001, 1); // a later value keeps the entry's place
    std::vector<unsigned int> walk;
    for (const auto &entry : s.GetConstants())
        walk.push_back(entry.GetID());
    EXPECT_EQ(walk, (std::vector<unsigned int>{4080, 4003, 4002, 4001, 4016}));
}

// ---------------------------------------------------------------------------
// The command-list table
// ---------------------------------------------------------------------------

// A command list that counts its destructions.
class CountedList : public AI_CCommandList {
public:
    // The counter is only pointed to, so it must outlive the list. The tests declare it before the
    // strategy, which is therefore destroyed first.
    explicit CountedList(int *destroyed) : m_destroyed(destroyed) {}
    ~CountedList() override { ++*m_destroyed; }

private:
    int *m_destroyed;
};

TEST(StrategyCommandLists, LookupIsExactAndCaseSensitive)
{
    AI_CStrategy s("Strategy", "main.per", kDefaults);
    auto *list = new AI_CCommandList;
    s.AddCommandList("dir/Main.per", list);
    EXPECT_EQ(s.CommandList("dir/Main.per"), list);
    // Each differs from the registered name in case, slash, an extra path part or a trailing
    // space. Names are compared as plain text, without tidying the path, so callers must look up
    // with the very spelling they registered.
    const char *others[] = {"dir/main.per", "DIR/MAIN.PER", "dir\\Main.per", "./dir/Main.per",
                            "dir//Main.per", "dir/Main.per ", ""};
    for (const char *name : others)
        EXPECT_EQ(s.CommandList(name), nullptr) << name;
    EXPECT_EQ(s.CommandList("never"), nullptr);
}

TEST(StrategyCommandLists, WalkFollowsRegistrationOrder)
{
    AI_CStrategy s("Strategy", "main.per", kDefaults);
    // The names are neither sorted nor unique without regard to case, so a sorted walk would fail,
    // and so would a table that merged a.per and A.per.
    const char *names[] = {"z.per", "a.per", "m.per", "A.per", "b.per"};
    for (const char *name : names)
        s.AddCommandList(name, new AI_CCommandList);
    EXPECT_EQ(strategytest::FilesOf(s),
              (std::vector<std::string>{"z.per", "a.per", "m.per", "A.per", "b.per"}));
    EXPECT_EQ(s.GetCommandLists().GetCount(), 5);
}

TEST(StrategyCommandLists, ReplacingKeepsThePlaceAndDoesNotDestroyTheEarlierList)
{
    int destroyed = 0;
    // Made outside the block because the strategy gives up this list when it is replaced; from
    // then on the test owns it and must delete it.
    auto *first = new CountedList(&destroyed);
    {
        AI_CStrategy s("Strategy", "main.per", kDefaults);
        s.AddCommandList("a.per", first);
        s.AddCommandList("b.per", new CountedList(&destroyed));
        auto *second = new CountedList(&destroyed);
        // Registering under a known name swaps the pointer only: the entry stays ahead of b.per
        // and the count of destroyed lists stays 0.
        s.AddCommandList("a.per", second);
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(s.CommandList("a.per"), second);
        EXPECT_EQ(strategytest::FilesOf(s), (std::vector<std::string>{"a.per", "b.per"}));
    }
    EXPECT_EQ(destroyed, 2); // the two registered lists
    delete first;            // the caller kept the replaced one
    EXPECT_EQ(destroyed, 3);
}

TEST(StrategyCommandLists, DeleteCommandListsDestroysEachOnce)
{
    int destroyed = 0;
    AI_CStrategy s("Strategy", "main.per", kDefaults);
    for (const char *name : {"a.per", "b.per", "c.per"})
        s.AddCommandList(name, new CountedList(&destroyed));
    // Destroys the lists and also empties the table, so that the strategy's own destructor does
    // not meet the same pointers again.
    s.DeleteCommandLists();
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(s.GetCommandLists().empty());
    EXPECT_EQ(s.CommandList("a.per"), nullptr);
    // The table takes new lists after being emptied. This one is destroyed with the strategy at
    // the end of the test.
    s.AddCommandList("a.per", new CountedList(&destroyed));
    EXPECT_EQ(strategytest::FilesOf(s), (std::vector<std::string>{"a.per"}));
}

TEST(StrategyCommandLists, DestructionDestroysEveryListOnce)
{
    int destroyed = 0;
    {
        // The inner block makes the destructor run before the count is read. Four lists and a
        // count of exactly 4 show that none is left behind and none is destroyed twice.
        AI_CStrategy s("Strategy", "main.per", kDefaults);
        for (const char *name : {"main.per", "b.per", "c.per", "d.per"})
            s.AddCommandList(name, new CountedList(&destroyed));
        s.AddConstantValue(4001, 1);
    }
    EXPECT_EQ(destroyed, 4);
}

TEST(StrategyCommandLists, GetObjectsHoldsOnlyTheTopLevelList)
{
    AI_CStrategy s("Strategy", "main.per", kDefaults);
    AI_CObjectList objects;
    // With nothing registered under the top-level file GetObjects adds nothing, not even a null
    // pointer. The same holds once only other.per is there.
    s.GetObjects(objects);
    EXPECT_TRUE(objects.empty());

    s.AddCommandList("other.per", new AI_CCommandList);
    s.GetObjects(objects);
    EXPECT_TRUE(objects.empty());

    auto *top = new AI_CCommandList;
    s.AddCommandList("main.per", top);
    // Put in the list first to show that GetObjects appends and does not clear. The list holds
    // plain pointers: the sentinel lives on the stack and the top-level list still belongs to the
    // strategy.
    AI_CObject sentinel;
    objects.push_back(&sentinel);
    s.GetObjects(objects);
    EXPECT_EQ(objects, (AI_CObjectList{&sentinel, top})); // appended, nothing else touched
}

} // namespace
