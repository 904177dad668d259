// SPDX-License-Identifier: MIT
// The built-in facts, actions, defines and parameter
// symbols, and AI_Define.

#include "tests/support/vocabularytest.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

using korvaxtest::Vocabulary;
using korvaxtest::CountRegistered;
using korvaxtest::CountIds;

using Params = std::vector<int>;

// --- counts ---------------------------------------------------------------

TEST_F(Vocabulary, Counts)
{
    // The four class counts add up to the total of registered ids checked below: 110 + 54 + 66 +
    // 547 = 777. Adding or removing a built-in changes its class count and that total together.
    EXPECT_EQ(CountIds(0, 5000, AI_IsFact), 110);
    EXPECT_EQ(CountIds(0, 5000, AI_IsAction), 54);
    EXPECT_EQ(CountIds(0, 5000, AI_IsDefine), 66);
    EXPECT_EQ(CountIds(0, 5000, AI_IsParam), 547);
    EXPECT_EQ(CountIds(0, 100000, AI_IsConstant), 0);
    EXPECT_EQ(CountRegistered(0, 5000), 777);
    // The record lookups must find as many entries as the class tests do, so a symbol registered
    // without its record, or a record without its symbol, shows up as a different count.
    EXPECT_EQ(CountIds(0, 5000, [](unsigned id) { return AI_Fact(id) != nullptr; }), 110);
    EXPECT_EQ(CountIds(0, 5000, [](unsigned id) { return AI_Action(id) != nullptr; }), 54);
    // Nothing outside the classes' ranges.
    EXPECT_EQ(CountRegistered(0, 99), 0);
    EXPECT_EQ(CountRegistered(700, 1099), 0);
    EXPECT_EQ(CountRegistered(3500, 5000), 0);
    // This gap lies between two parameter blocks, 1400 to 1499 and 1600 to 1699, so the check on
    // the ids above 3500 would not cover it.
    EXPECT_EQ(CountRegistered(1500, 1599), 0);
}

// The runs are expanded into a set of ids, and the class test is then asked about the whole range
// of the class, so an id missing from a run and an extra id in a gap both fail.
TEST_F(Vocabulary, IdsOfEachClassAreExactlyTheListedRuns)
{
    struct Class {
        const char *name;
        int (*is)(unsigned int);
        unsigned first, last; // the class's range of ids
        std::vector<std::pair<unsigned, unsigned>> runs; // its groups
        // The count is written by hand, apart from the runs, so that a slip in either one is
        // caught by the other.
        std::size_t count;
    };
    // Both ends of a run belong to it, and a single id is written as a run with equal ends. For
    // the defines the runs give 2 + 5 + 3 + 6 + 16 + 5 + 5 + 8 + 1 + 1 + 14 = 66 ids.
    const Class classes[] = {
        {"define", AI_IsDefine, 100, 299,
         {{100, 101}, {110, 114}, {120, 122}, {130, 135}, {140, 155}, {160, 164},
          {170, 174}, {180, 187}, {190, 190}, {200, 200}, {210, 223}},
         66},
        {"fact", AI_IsFact, 300, 499,
         {{300, 301}, {310, 312}, {320, 337}, {340, 343}, {350, 351}, {360, 366},
          {370, 396}, {400, 400}, {410, 424}, {430, 443}, {450, 462}, {470, 473}},
         110},
        {"action", AI_IsAction, 500, 699,
         {{500, 520}, {530, 530}, {540, 542}, {550, 551}, {560, 561}, {570, 571},
          {580, 581}, {590, 590}, {600, 618}, {630, 630}},
         54},
    };
    for (const Class &c : classes) {
        std::set<unsigned> expected;
        for (auto [first, last] : c.runs)
            for (unsigned id = first; id <= last; ++id)
                expected.insert(id);
        // The set drops duplicates, so two overlapping runs would also make its size fall short of
        // the count.
        EXPECT_EQ(expected.size(), c.count) << c.name;
        // The class test must return exactly 1 or 0 here; another non-zero value for a member
        // fails.
        for (unsigned id = c.first; id <= c.last; ++id)
            EXPECT_EQ(c.is(id), expected.count(id) ? 1 : 0) << c.name << " " << id;
    }
}

// Each id with a name is looked up by that name and must come back unchanged. Two ids sharing one
// name cannot both pass, because the lookup has a single answer.
TEST_F(Vocabulary, NameAndIdTablesAreInverses)
{
    std::set<std::string> names;
    for (unsigned int id = 0; id <= 5000; ++id) {
        std::string name = AI_String(id);
        // An empty name marks an id with no symbol, so the gaps are skipped here and not looked
        // up.
        if (name.empty())
            continue;
        EXPECT_EQ(AI_Symbol(name.c_str()), id) << name;
        names.insert(name);
    }
    // Without this total the test would pass even if the table were empty and the loop skipped
    // each id.
    EXPECT_EQ(names.size(), 777u);
}

TEST_F(Vocabulary, NameCaseByClass)
{
    for (unsigned int id = 0; id <= 5000; ++id) {
        std::string name = AI_String(id);
        if (name.empty())
            continue;
        // Defines are spelled in upper case and the other classes in lower case, which lets one
        // word serve both as a define and as a parameter symbol.
        bool upper = AI_IsDefine(id);
        for (char ch : name) {
            // The character functions of the C library need a value that fits an unsigned char; a
            // negative char would be undefined behaviour.
            auto c = static_cast<unsigned char>(ch);
            // Digits and hyphens are allowed in both cases, as in POPULATION-CAP-25.
            EXPECT_TRUE(std::isdigit(c) || ch == '-' ||
                        (upper ? std::isupper(c) : std::islower(c)) != 0)
                << id << " " << name;
        }
    }
}

TEST_F(Vocabulary, RecordsMatchTheirSymbols)
{
    // Facts occupy 300 to 499 and actions 500 to 699, so one loop covers both and the id alone
    // picks the lookup. Gaps give a null record and are skipped.
    for (unsigned int id = 300; id <= 699; ++id) {
        AI_CFunction const *f = id < 500 ? AI_Fact(id) : AI_Action(id);
        if (!f)
            continue;
        EXPECT_EQ(f->GetSID(), id);
        EXPECT_EQ(f->GetName(), AI_String(id));
        // Parameter type codes run from 1 to 37, so a new type with a higher code needs this bound
        // raised. A zero code in a signature fails.
        for (int code : f->GetParams())
            EXPECT_TRUE(code >= 1 && code <= 37) << id;
    }
}

TEST_F(Vocabulary, RegisteringAgainChangesNothing)
{
    // This is a copy, not a reference, so the later comparison does not set the record against
    // itself.
    AI_CFunction const before = *AI_Fact(459);
    // The fixture already has the built-ins registered, so both calls are repeats; the total must
    // stay at 777 and the record must keep its name and parameters.
    AI_AddBuiltins();
    AI_AddBuiltins();
    EXPECT_EQ(CountRegistered(0, 5000), 777);
    EXPECT_EQ(AI_Fact(459)->GetParams(), before.GetParams());
    EXPECT_STREQ(AI_Fact(459)->GetName(), before.GetName());
}

// --- facts ----------------------------------------------------------------

struct FunctionRow {
    unsigned int id;
    const char *name;
    Params params;
};

// Facts and actions share this check by passing in their own record lookup and class test. Each
// row is tested from name to id, from id to name, by class, and by the parameter list in order.
void ExpectRows(const std::vector<FunctionRow> &rows,
                AI_CFunction const *(*lookup)(unsigned int),
                int (*is)(unsigned int))
{
    for (const FunctionRow &row : rows) {
        EXPECT_EQ(AI_Symbol(row.name), row.id) << row.name;
        EXPECT_EQ(AI_String(row.id), row.name) << row.id;
        EXPECT_EQ(is(row.id), 1) << row.id;
        AI_CFunction const *f = lookup(row.id);
        // A null record would be dereferenced on the next line, so this is an assertion. It
        // returns from this helper alone and leaves the remaining rows unchecked.
        ASSERT_NE(f, nullptr) << row.id;
        EXPECT_EQ(f->GetParams(), row.params) << row.name;
    }
}

TEST_F(Vocabulary, SampleFactOfEveryGroup)
{
    // Each run of fact ids listed in the test of the class ranges has at least one row here. A
    // fact without parameters has an empty list.
    const std::vector<FunctionRow> rows = {
        {300, "true", {}},
        {301, "false", {}},
        {310, "event-detected", {AI_ptEventType, AI_ptEventId}},
        {312, "taunt-detected", {AI_ptPlayer, AI_ptTauntId}},
        {321, "death-match", {}},
        {322, "difficulty", {AI_ptRelOp, AI_ptDifficulty}},
        {334, "starting-resources", {AI_ptRelOp, AI_ptStartingResources}},
        {337, "regicide-game", {}},
        {343, "commodity-selling-price", {AI_ptCommodity, AI_ptRelOp, AI_ptValue}},
        {351, "players-tribute-memory", {AI_ptPlayer, AI_ptResource, AI_ptRelOp, AI_ptValue}},
        {361, "can-research-with-escrow", {AI_ptResearchOrAge}},
        {366, "can-build-wall-with-escrow", {AI_ptWallNumber, AI_ptWallType}},
        {374, "building-type-count", {AI_ptBuildingOrWall, AI_ptRelOp, AI_ptValue}},
        {385, "unit-type-count", {AI_ptUnit, AI_ptRelOp, AI_ptValue}},
        {394, "sheep-and-forage-too-far", {}},
        {396, "wood-amount", {AI_ptRelOp, AI_ptValue}},
        {400, "can-spy", {}},
        {412, "can-afford-complete-wall", {AI_ptWallNumber, AI_ptWallType}},
        {420, "research-available", {AI_ptResearch}},
        {424, "wall-invisible-percentage", {AI_ptWallNumber, AI_ptRelOp, AI_ptValue}},
        {430, "civ-selected", {AI_ptCiv}},
        {437, "goal", {AI_ptGoalId, AI_ptValue}},
        {440, "shared-goal", {AI_ptSharedGoalId, AI_ptValue}},
        {443, "town-under-attack", {}},
        {450, "players-achievements", {AI_ptPlayer, AI_ptAchievement, AI_ptRelOp, AI_ptValue}},
        {459, "players-score", {AI_ptPlayer, AI_ptRelOp, AI_ptScore}},
        {462, "players-unit-type-count", {AI_ptPlayer, AI_ptUnit, AI_ptRelOp, AI_ptValue}},
        {470, "cc-players-building-count", {AI_ptPlayer, AI_ptRelOp, AI_ptValue}},
        {473, "cc-players-unit-type-count", {AI_ptPlayer, AI_ptUnit, AI_ptRelOp, AI_ptValue}},
    };
    ExpectRows(rows, AI_Fact, AI_IsFact);
}

TEST_F(Vocabulary, FactSignatureShapes)
{
    for (const char *name : {"true", "false"})
        EXPECT_TRUE(AI_Fact(AI_Symbol(name))->GetParams().empty()) << name;
    std::set<std::string> four;
    size_t longest = 0;
    // The loop covers the whole fact range and collects names in a set, so the comparison below
    // does not depend on the order of ids.
    for (unsigned id = 300; id <= 499; ++id)
        if (AI_CFunction const *f = AI_Fact(id)) {
            longest = std::max(longest, f->GetParams().size());
            if (f->GetParams().size() == 4)
                four.insert(f->GetName());
        }
    EXPECT_EQ(longest, 4u);
    // The match is exact: a new fact with four parameters fails here until its name is added to
    // the list.
    EXPECT_EQ(four, (std::set<std::string>{
                        "players-achievements", "players-tribute",
                        "players-tribute-memory", "players-unit-type-count",
                        "players-building-type-count",
                        "cc-players-building-type-count",
                        "cc-players-unit-type-count"}));
    // Symbols, not numbers, in these comparisons.
    EXPECT_EQ(AI_Fact(322)->GetParams()[1], AI_ptDifficulty);
    // These two facts compare against an age symbol in second place, where many others take a
    // plain value after the operator.
    EXPECT_EQ(AI_Fact(431)->GetParams()[1], AI_ptAge);
    EXPECT_EQ(AI_Fact(333)->GetParams()[1], AI_ptAge);
    EXPECT_EQ(AI_Fact(334)->GetParams()[1], AI_ptStartingResources);
    // These three accept a research or an age, whereas the two facts in the next loop accept a
    // research alone. The two parameter types must not be swapped.
    for (const char *name : {"can-research", "can-research-with-escrow", "can-afford-research"})
        EXPECT_EQ(AI_Fact(AI_Symbol(name))->GetParams(), Params{AI_ptResearchOrAge}) << name;
    for (const char *name : {"research-available", "research-completed"})
        EXPECT_EQ(AI_Fact(AI_Symbol(name))->GetParams(), Params{AI_ptResearch}) << name;
    for (const char *name : {"building-type-count", "building-type-count-total",
                             "players-building-type-count", "cc-players-building-type-count"}) {
        Params const &p = AI_Fact(AI_Symbol(name))->GetParams();
        // The position of this parameter differs between signatures, so the check counts it and
        // does not look at a fixed index.
        EXPECT_EQ(std::count(p.begin(), p.end(), AI_ptBuildingOrWall), 1) << name;
    }
    for (const char *name : {"can-build", "building-available"})
        EXPECT_EQ(AI_Fact(AI_Symbol(name))->GetParams(), Params{AI_ptBuilding}) << name;
}

// --- actions --------------------------------------------------------------

TEST_F(Vocabulary, SampleActionOfEveryGroup)
{
    // As with the facts, each run of action ids has at least one row, including runs of a single
    // id such as 530, 590 and 630.
    const std::vector<FunctionRow> rows = {
        {500, "chat-local", {AI_ptString}},
        {501, "chat-local-using-id", {AI_ptStringId}},
        {502, "chat-local-using-range", {AI_ptStringIdStart, AI_ptStringIdRange}},
        {513, "chat-to-player", {AI_ptPlayer, AI_ptString}},
        {515, "chat-to-player-using-range", {AI_ptPlayer, AI_ptStringIdStart, AI_ptStringIdRange}},
        {517, "log", {AI_ptString}},
        {520, "taunt-using-range", {AI_ptTauntStart, AI_ptTauntRange}},
        {530, "disable-self", {}},
        {541, "acknowledge-taunt", {AI_ptPlayer, AI_ptTauntId}},
        {542, "set-signal", {AI_ptSignalId}},
        {551, "sell-commodity", {AI_ptCommodity}},
        {561, "tribute-to-player", {AI_ptPlayer, AI_ptResource, AI_ptValue}},
        {571, "set-escrow-percentage", {AI_ptResource, AI_ptValue}},
        {581, "enable-timer", {AI_ptTimerId, AI_ptValue}},
        {590, "spy", {}},
        {600, "do-nothing", {}},
        {604, "delete-building", {AI_ptBuildingOrWall}},
        {609, "set-difficulty-parameter", {AI_ptDifficultyParameter, AI_ptValue}},
        {612, "set-stance", {AI_ptPlayer, AI_ptStance}},
        {616, "build-wall", {AI_ptWallNumber, AI_ptWallType}},
        {618, "set-shared-goal", {AI_ptSharedGoalId, AI_ptValue}},
        {630, "cc-add-resource", {AI_ptResource, AI_ptValue}},
    };
    ExpectRows(rows, AI_Action, AI_IsAction);
}

TEST_F(Vocabulary, ActionSignatureShapes)
{
    // These take a plain value where the similar actions in the next loop take a string: log-trace
    // takes a value, log a string.
    for (const char *name : {"taunt", "chat-trace", "log-trace", "generate-random-number"})
        EXPECT_EQ(AI_Action(AI_Symbol(name))->GetParams(), Params{AI_ptValue}) << name;
    for (const char *name : {"log", "chat-local", "chat-local-to-self", "chat-to-all",
                             "chat-to-allies", "chat-to-enemies"})
        EXPECT_EQ(AI_Action(AI_Symbol(name))->GetParams(), Params{AI_ptString}) << name;
    std::set<std::string> three;
    for (unsigned id = 500; id <= 699; ++id)
        if (AI_CFunction const *f = AI_Action(id)) {
            // Actions stop at three parameters, one fewer than the longest fact.
            EXPECT_LE(f->GetParams().size(), 3u) << id;
            if (f->GetParams().size() == 3)
                three.insert(f->GetName());
        }
    EXPECT_EQ(three, (std::set<std::string>{"chat-to-player-using-range", "tribute-to-player"}));
    // The five -using-id and five -using-range chat actions.
    int usingId = 0, usingRange = 0;
    // The ids 500 to 520 form one unbroken run, so the action record is used without a null check.
    // A gap opened in this run would make the loop dereference null.
    for (unsigned id = 500; id <= 520; ++id) {
        std::string name = AI_String(id);
        Params const &p = AI_Action(id)->GetParams();
        if (name.ends_with("-using-id")) {
            ++usingId;
            EXPECT_EQ(p.back(), AI_ptStringId) << name;
        }
        // The chat prefix keeps out taunt-using-range, id 520, whose parameters are a taunt start
        // and range and would fail the checks below.
        if (name.starts_with("chat-") && name.ends_with("-using-range")) {
            ++usingRange;
            // The start and the range are the last two parameters, whatever comes before them. For
            // chat-to-player-using-range, with three parameters, the start is at index 1, after
            // the player.
            EXPECT_EQ(p[p.size() - 2], AI_ptStringIdStart) << name;
            EXPECT_EQ(p.back(), AI_ptStringIdRange) << name;
        }
    }
    // The counts make sure that the name filters matched something; with no match the checks
    // inside the loop would never run.
    EXPECT_EQ(usingId, 5);
    EXPECT_EQ(usingRange, 5);
}

// --- defines --------------------------------------------------------------

TEST_F(Vocabulary, DefinesOfEverySetting)
{
    struct Row {
        unsigned int id;
        const char *name;
    };
    // The rows hold the first and last define of each run, so a run that is shifted or cut short
    // fails at one of its ends.
    const Row rows[] = {
        {100, "DEATH-MATCH"},         {101, "REGICIDE"},
        {110, "DARK-AGE-START"},      {114, "POST-IMPERIAL-AGE-START"},
        {120, "LOW-RESOURCES-START"}, {122, "HIGH-RESOURCES-START"},
        {130, "TINY-MAP"},            {135, "GIANT-MAP"},
        {140, "ARABIA-MAP"},          {155, "SCENARIO-MAP"},
        {160, "VICTORY-STANDARD"},    {164, "VICTORY-CUSTOM"},
        {170, "DIFFICULTY-EASIEST"},  {174, "DIFFICULTY-HARDEST"},
        {180, "POPULATION-CAP-25"},   {187, "POPULATION-CAP-200"},
        {190, "GAME-SPEED-LOCKED"},   {200, "TEAMS-LOCKED"},
        {210, "GAIA"},                {211, "BRITON-CIV"},
        {223, "VIKING-CIV"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(AI_Symbol(row.name), row.id) << row.name;
        EXPECT_EQ(AI_String(row.id), row.name) << row.id;
        EXPECT_EQ(AI_IsDefine(row.id), 1) << row.id;
    }
}

// Restores the library's default settings after each test.
class DefineEvaluation : public Vocabulary {
protected:
    // The base set-up runs first, so the saved settings are those in force once the fixture is
    // ready.
    void SetUp() override
    {
        Vocabulary::SetUp();
        m_saved = AI_gsSettings;
    }
    void TearDown() override
    {
        // The settings go back before the base tear-down, in the reverse order of the set-up. They
        // are global, so a change left behind would reach later tests.
        AI_gsSettings = m_saved;
        Vocabulary::TearDown();
    }
    AI_GameSettings m_saved{};
};

TEST_F(DefineEvaluation, DefaultSettings)
{
    // 0, 0, 0, 1, 1, 4, 0, 2, 2, 1, 0, 2
    std::set<unsigned> holding = {110, 121, 131, 144, 160, 172, 182, 190, 212};
    // In a group, the id that holds is the first id plus the value of the field: map type 4 gives
    // 140 + 4 = 144 and civ 2 gives 210 + 2 = 212. A flag holds when it is not zero, which by
    // default is true of 190 alone.
    for (unsigned id = 0; id <= 400; ++id)
        EXPECT_EQ(AI_Define(id) != 0, holding.count(id) == 1) << id;
}

TEST_F(DefineEvaluation, FlagsPassTheirValueAndGroupsMatchTheirFieldEvenWithoutADefine)
{
    // A flag comes back with its own value, not reduced to 1, so callers should test for non-zero.
    AI_gsSettings.bDeathmatch = 5;
    EXPECT_EQ(AI_Define(100), 5);
    AI_gsSettings.bDeathmatch = 0;
    EXPECT_EQ(AI_Define(100), 0);
    AI_gsSettings.nMapSize = 4;
    EXPECT_EQ(AI_Define(134), 1);
    EXPECT_EQ(AI_Define(133), 0);
    AI_gsSettings.nCiv = 13;
    EXPECT_EQ(AI_Define(223), 1);
    // The value 19 gives 210 + 19 = 229, the last id of the civ range. It holds by arithmetic on
    // the id, although the registered civ defines end at 223.
    AI_gsSettings.nCiv = 19;
    EXPECT_EQ(AI_Define(229), 1); // no define has id 229
    EXPECT_EQ(AI_Define(223), 0);
    // These ids belong to no setting: 102 follows the flags, 195 lies between two flags, and 300
    // is a fact.
    for (unsigned id : {102u, 195u, 300u})
        EXPECT_EQ(AI_Define(id), 0) << id;
}

TEST_F(DefineEvaluation, EveryRangeAndFlag)
{
    // The pointer to a member names the settings field that a range reads, so one loop can set and
    // test them all.
    struct Case {
        int AI_GameSettings::*field;
        unsigned int first, last;
    };
    // The ranges are wider than the registered defines: map sizes are registered from 130 to 135,
    // yet the range runs on to 139.
    const Case ranges[] = {
        {&AI_GameSettings::nStartAge, 110, 119},
        {&AI_GameSettings::nStartResources, 120, 129},
        {&AI_GameSettings::nMapSize, 130, 139},
        {&AI_GameSettings::nMapType, 140, 159},
        {&AI_GameSettings::nVictory, 160, 169},
        {&AI_GameSettings::nDifficulty, 170, 179},
        {&AI_GameSettings::nPopulationCap, 180, 189},
        {&AI_GameSettings::nCiv, 210, 229},
    };
    const AI_GameSettings zero{};
    for (const Case &r : ranges) {
        // The values go one step past both ends. For the civ range, -1 would land on 209 and 20 on
        // 230, so no id inside the range may hold.
        for (int value = -1; value <= static_cast<int>(r.last - r.first) + 1; ++value) {
            AI_GameSettings s = zero;
            s.*r.field = value;
            for (unsigned id = r.first - 1; id <= r.last + 1; ++id) {
                bool inRange = id >= r.first && id <= r.last;
                int expected = inRange && value == static_cast<int>(id - r.first);
                // Outside the range another field decides; with all zero
                // only a first id holds.
                if (!inRange)
                    expected = AI_EvaluateDefine(zero, id);
                EXPECT_EQ(AI_EvaluateDefine(s, id), expected) << id << " " << value;
            }
        }
    }
    struct Flag {
        int AI_GameSettings::*field;
        unsigned int id;
    };
    const Flag flags[] = {{&AI_GameSettings::bDeathmatch, 100},
                          {&AI_GameSettings::bRegicide, 101},
                          {&AI_GameSettings::bGameSpeedLocked, 190},
                          {&AI_GameSettings::bTeamsLocked, 200}};
    for (const Flag &f : flags)
        for (int value : {0, 1, -3, 7}) {
            // Each case starts again from all zeros, so a flag set in an earlier pass cannot
            // affect this one.
            AI_GameSettings s = zero;
            s.*f.field = value;
            EXPECT_EQ(AI_EvaluateDefine(s, f.id), value) << f.id;
            // The same settings are tried through both entry points: one is given them as an
            // argument, the other reads the global.
            AI_gsSettings = s;
            EXPECT_EQ(AI_Define(f.id), value) << f.id;
        }
    // The symbol table is not consulted.
    AI_DeleteAll();
    // The loop above leaves its last flag value in the global settings, so they are cleared first.
    // With the symbols deleted, 110 still holds because a start age of 0 selects the first id of
    // its range.
    AI_gsSettings = zero;
    EXPECT_EQ(AI_Define(110), 1);
    EXPECT_EQ(AI_Define(136), 0);
    // The value 6 gives 130 + 6 = 136, an id that has no define even when the built-ins are
    // registered.
    AI_gsSettings.nMapSize = 6;
    EXPECT_EQ(AI_Define(136), 1);
}

// --- parameter symbols ------------------------------------------------------

TEST_F(Vocabulary, FirstAndLastOfEveryParameterBlock)
{
    // The range first to last is what the block may use, and lastId is the highest id in use. The
    // count can be smaller than that span, because blocks have gaps: 1100 to 1140 holds 17
    // symbols.
    struct Block {
        unsigned int first, last;
        int count;
        const char *firstName, *lastName;
        unsigned int lastId;
    };
    const Block blocks[] = {
        {1100, 1199, 17, "kills", "total-score", 1140},
        {1200, 1299, 6, "dark-age", "post-imperial-age", 1205},
        {1300, 1399, 26, "archery-range", "watch-tower-line", 1330},
        {1400, 1499, 17, "british", "my-civ", 1416},
        {1600, 1699, 5, "easiest", "hardest", 1604},
        {1700, 1799, 2, "ability-to-dodge-missiles", "ability-to-maintain-distance", 1701},
        {1800, 1899, 3, "ally", "enemy", 1802},
        {1900, 1999, 1, "trigger", "trigger", 1900},
        {2000, 2099, 8, "tiny", "giant", 2007},
        {2100, 2199, 16, "arabia", "scenario-map", 2115},
        {2200, 2299, 17, "any-ally", "my-player-number", 2216},
        {2300, 2399, 6, "less-than", "not-equal", 2305},
        {2400, 2599, 104, "ri-arbalest", "my-unique-unit-upgrade", 2570},
        {2600, 2699, 4, "food", "wood", 2603},
        {2700, 2799, 3, "low-resources", "high-resources", 2702},
        {2800, 2999, 185, "sn-percent-civilian-explorers", "sn-minimum-boar-hunt-group-size", 2986},
        {3000, 3199, 107, "arbalest", "my-unique-unit-line", 3152},
        {3200, 3299, 5, "standard", "custom", 3204},
        {3300, 3399, 4, "fortified-wall", "stone-wall-line", 3310},
        {3400, 3499, 11, "this-any-ally", "this-any-neutral", 3410},
    };
    int total = 0;
    for (const Block &b : blocks) {
        EXPECT_EQ(CountIds(b.first, b.last, AI_IsParam), b.count) << b.first;
        EXPECT_EQ(AI_String(b.first), b.firstName) << b.first;
        EXPECT_EQ(AI_String(b.lastId), b.lastName) << b.lastId;
        // The ids after the last used one must be free, so a symbol appended to a block needs a
        // new lastId, lastName and count here.
        EXPECT_EQ(CountRegistered(b.lastId + 1, b.last), 0) << b.first;
        total += b.count;
    }
    // The blocks together must account for all the parameter symbols, so a symbol placed outside
    // them leaves this sum short of the class count.
    EXPECT_EQ(total, 547);
}

TEST_F(Vocabulary, SampleParameterSymbols)
{
    struct Row {
        unsigned int id;
        const char *name;
    };
    // Most of these ids lie inside their blocks, where a shift between two neighbours would leave
    // the first, the last and the count unchanged.
    const Row rows[] = {
        {1104, "military-score"},   {1110, "gold-collected"},
        {1123, "religion-score"},   {1131, "technology-score"},
        {1202, "feudal-age"},       {1324, "gate"},
        {1413, "briton"},           {1602, "moderate"},
        {1801, "neutral"},          {2006, "normal"},
        {2105, "continental"},      {2205, "any-enemy"},
        {2302, "greater-than"},     {2404, "ri-heavy-cavalry-archer"},
        {2410, "ri-champion"},      {2434, "ri-scale-mail"},
        {2455, "ri-elite-woad-raider"}, {2466, "ri-sanctity"},
        {2482, "ri-two-man-saw"},   {2493, "ri-guilds"},
        {2502, "ri-horse-collar"},  {2513, "ri-stone-shaft-mining"},
        {2526, "ri-siege-ram"},     {2534, "ri-paladin"},
        {2544, "ri-wheel-barrow"},  {2561, "ri-stonecutting"},
        {2602, "stone"},            {2701, "medium-resources"},
        {2806, "sn-minimum-attack-group-size"},
        {2808, "sn-total-number-explorers"},
        {2954, "sn-use-by-type-max-gathering"},
        {2956, "sn-minimum-elephant-hunt-group-size"},
        {2962, "sn-allow-diplomacy-change-on-tribut"},
        {3007, "skirmisher"},       {3016, "two-handed-swordsman"},
        {3046, "woad-raider"},      {3050, "monk"},
        {3073, "war-galley"},       {3080, "trade-cart"},
        {3098, "siege-ram"},        {3106, "scout-cavalry"},
        {3110, "villager"},         {3148, "camel-line"},
        {3150, "my-unique-unit"},   {3202, "time-limit"},
        {3302, "stone-wall"},       {3405, "this-any-enemy"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(AI_Symbol(row.name), row.id) << row.name;
        EXPECT_EQ(AI_String(row.id), row.name) << row.id;
        EXPECT_EQ(AI_IsParam(row.id), 1) << row.id;
    }
    // The gaps inside the runs.
    for (unsigned id : {1105u, 1139u, 1325u, 1329u, 2807u, 2955u, 2987u, 3008u, 3149u, 3153u})
        EXPECT_EQ(AI_IsParam(id), 0) << id;
}

TEST_F(Vocabulary, SpellingsThatMatter)
{
    // The registered name ends in tribut, without a final e. The longer spelling is unknown and
    // gives 0, the answer for a name with no symbol.
    EXPECT_EQ(AI_Symbol("sn-allow-diplomacy-change-on-tribut"), 2962u);
    EXPECT_EQ(AI_Symbol("sn-allow-diplomacy-change-on-tribute"), 0u);
    EXPECT_EQ(AI_IsDefine(155), 1);
    EXPECT_EQ(AI_IsParam(2115), 1);
    // Lookup depends on case: the same word is define 155 in capitals and parameter symbol 2115 in
    // lower case.
    EXPECT_EQ(AI_Symbol("SCENARIO-MAP"), 155u);
    EXPECT_EQ(AI_Symbol("scenario-map"), 2115u);
    EXPECT_EQ(AI_IsParam(1500), 0);
    // Comparison operators in the grammar's token order.
    const char *ops[] = {"less-than", "less-or-equal", "greater-than",
                         "greater-or-equal", "equal", "not-equal"};
    // The six ids must stay consecutive, from less-than at 2300 to not-equal at 2305.
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(AI_Symbol(ops[i]), 2300 + i) << ops[i];
}

} // namespace
