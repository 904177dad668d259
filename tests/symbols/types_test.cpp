// SPDX-License-Identifier: MIT
// AI_IsOfType over the 37 parameter type codes.

#include "tests/support/vocabularytest.h"

#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

using korvaxtest::Vocabulary;
using korvaxtest::EmptyTables;

// What each code accepts, the boundaries the tests below probe.
struct Range {
    // Both ends are included. The type is wider than int and unsigned int, so that one below or
    // above an end, and ids and integers alike, can be compared without wrapping.
    long long low, high;
};

// The expected answers for one code. Symbols, integers and strings are listed apart because
// AI_IsOfType decides by the type of its argument: an unsigned int is a symbol id, an int is a
// plain number. An empty list means that nothing of that kind is accepted.
struct TypeRow {
    int code;
    const char *name;
    std::vector<Range> symbols;
    std::vector<Range> integers; // at most one
    bool string;
};

const Range kInt16 = {-32768, 32767};
const Range kByte = {0, 255};

const std::vector<TypeRow> &Table()
{
    // Built on the first call and shared by the tests after that. A code may have several kinds of
    // entry: AI_ptPlayer takes two symbol ranges and the integers 1 to 8.
    static const std::vector<TypeRow> rows = {
        {AI_ptRelOp, "AI_ptRelOp", {{2300, 2399}}, {}, false},
        {AI_ptValue, "AI_ptValue", {}, {kInt16}, false},
        {AI_ptBuilding, "AI_ptBuilding", {{1300, 1399}}, {}, false},
        {AI_ptResearch, "AI_ptResearch", {{2400, 2599}}, {}, false},
        {AI_ptUnit, "AI_ptUnit", {{3000, 3199}}, {}, false},
        {AI_ptCommodity, "AI_ptCommodity", {{2600, 2699}}, {}, false},
        {AI_ptCiv, "AI_ptCiv", {{1400, 1499}}, {}, false},
        {AI_ptAge, "AI_ptAge", {{1200, 1299}}, {}, false},
        {AI_ptDifficulty, "AI_ptDifficulty", {{1600, 1699}}, {}, false},
        {AI_ptResource, "AI_ptResource", {{2600, 2699}}, {}, false},
        {AI_ptEventType, "AI_ptEventType", {{1900, 1999}}, {}, false},
        {AI_ptEventId, "AI_ptEventId", {}, {kByte}, false},
        {AI_ptGoalId, "AI_ptGoalId", {}, {{1, 40}}, false},
        {AI_ptMapSize, "AI_ptMapSize", {{2000, 2099}}, {}, false},
        {AI_ptMapType, "AI_ptMapType", {{2100, 2199}}, {}, false},
        {AI_ptPlayer, "AI_ptPlayer", {{2200, 2299}, {3400, 3499}}, {{1, 8}}, false},
        {AI_ptAchievement, "AI_ptAchievement", {{1100, 1199}}, {}, false},
        {AI_ptScore, "AI_ptScore", {{2700, 2799}}, {kInt16}, false},
        {AI_ptStance, "AI_ptStance", {{1800, 1899}}, {}, false},
        {AI_ptStartingResources, "AI_ptStartingResources", {{2700, 2799}}, {}, false},
        {AI_ptStrategicNumber, "AI_ptStrategicNumber", {{2800, 2999}}, {}, false},
        {AI_ptTimerId, "AI_ptTimerId", {}, {{1, 255}}, false},
        {AI_ptVictoryCondition, "AI_ptVictoryCondition", {{3200, 3299}}, {}, false},
        {AI_ptString, "AI_ptString", {}, {}, true},
        {AI_ptStringId, "AI_ptStringId", {}, {kInt16}, false},
        {AI_ptStringIdStart, "AI_ptStringIdStart", {}, {kInt16}, false},
        {AI_ptStringIdRange, "AI_ptStringIdRange", {}, {kInt16}, false},
        {AI_ptDifficultyParameter, "AI_ptDifficultyParameter", {{1700, 1799}}, {}, false},
        {AI_ptTauntStart, "AI_ptTauntStart", {}, {kInt16}, false},
        {AI_ptTauntRange, "AI_ptTauntRange", {}, {kInt16}, false},
        {AI_ptWallType, "AI_ptWallType", {{3300, 3399}}, {}, false},
        {AI_ptResearchOrAge, "AI_ptResearchOrAge", {{2400, 2599}, {1200, 1299}}, {}, false},
        {AI_ptBuildingOrWall, "AI_ptBuildingOrWall", {{1300, 1399}, {3300, 3399}}, {}, false},
        {AI_ptWallNumber, "AI_ptWallNumber", {}, {{1, 2}}, false},
        {AI_ptSharedGoalId, "AI_ptSharedGoalId", {}, {kByte}, false},
        {AI_ptSignalId, "AI_ptSignalId", {}, {kByte}, false},
        {AI_ptTauntId, "AI_ptTauntId", {}, {kInt16}, false},
    };
    return rows;
}

// An empty list gives false, so a code without ranges of a kind is expected to refuse all of that
// kind.
bool InAny(const std::vector<Range> &ranges, long long v)
{
    for (const Range &r : ranges)
        if (v >= r.low && v <= r.high)
            return true;
    return false;
}

// Every id 0..4100 is registered under a name of its own, so that only the
// code's ranges decide.
class EveryIdRegistered : public EmptyTables {
protected:
    void SetUp() override
    {
        EmptyTables::SetUp();
        // AI_AddParam does not check the id's class, so it can fill the ranges of defines, facts,
        // actions and constants too.
        for (unsigned int id = 0; id <= kLast; ++id)
            AI_AddParam(id, ("id-" + std::to_string(id)).c_str());
    }
    // Above the last symbol range, which ends at 3499, and above 4001, so that constant ids are
    // among the registered ones. The next id, 4101, serves as an unregistered one.
    static constexpr unsigned int kLast = 4100;
};

TEST_F(EveryIdRegistered, SymbolRangeBoundariesOfEveryCode)
{
    // Every code is asked at the ends of every code's ranges and just
    // outside them, so that a code also shows what it refuses, one without
    // symbol ranges included.
    std::set<unsigned int> probes = {0, kLast};
    for (const TypeRow &row : Table())
        for (const Range &r : row.symbols)
            for (long long id : {r.low - 1, r.low, r.high, r.high + 1})
                probes.insert(static_cast<unsigned int>(id));
    for (const TypeRow &row : Table())
        for (unsigned int id : probes)
            EXPECT_EQ(AI_IsOfType(row.code, id), InAny(row.symbols, id) ? 1 : 0)
                << row.name << " " << id;
}

TEST_F(EveryIdRegistered, CodesOutsideTheTableAcceptEveryRegisteredSymbol)
{
    // For a code without a rule the symbol check comes down to whether the id is registered, which
    // is why 4101 is refused.
    for (int code : {0, -1, 38, 40, 100, INT_MAX, INT_MIN}) {
        for (unsigned int id : {0u, 1u, 100u, 300u, 500u, 1500u, 2300u, 4000u, kLast})
            EXPECT_EQ(AI_IsOfType(code, id), 1) << code << " " << id;
        EXPECT_EQ(AI_IsOfType(code, kLast + 1), 0) << code;
    }
}

TEST(ParamTypes, IntegerRangeEndsOfEveryCode)
{
    // The loop over a row's own ranges does nothing for a code that takes no integers. These fixed
    // probes reach such codes too and show that they refuse every one.
    const long long probes[] = {INT_MIN, -32769, -32768, -1, 0, 1, 2, 3, 8, 9,
                                40, 41, 255, 256, 32767, 32768, INT_MAX};
    for (const TypeRow &row : Table()) {
        for (const Range &r : row.integers) {
            // For AI_ptGoalId this asks 0, 1, 40 and 41. The cast to int selects the integer
            // check; the same number as an unsigned int would be looked up as a symbol.
            for (long long v : {r.low - 1, r.low, r.high, r.high + 1})
                EXPECT_EQ(AI_IsOfType(row.code, static_cast<int>(v)),
                          InAny(row.integers, v) ? 1 : 0)
                    << row.name << " " << v;
        }
        for (long long v : probes)
            EXPECT_EQ(AI_IsOfType(row.code, static_cast<int>(v)),
                      InAny(row.integers, v) ? 1 : 0)
                << row.name << " " << v;
    }
}

TEST(ParamTypes, IntegersOutsideTheTableAreRefused)
{
    // The opposite of the symbol check, where the same codes accept every registered id.
    for (int code : {0, -1, 38, 40, INT_MAX, INT_MIN})
        for (int v : {INT_MIN, -1, 0, 1, 5, 255, INT_MAX})
            EXPECT_EQ(AI_IsOfType(code, v), 0) << code << " " << v;
}

TEST(ParamTypes, OnlyAiPtStringAcceptsAString)
{
    for (const TypeRow &row : Table()) {
        // The content plays no part: an empty string is accepted or refused just like any other.
        EXPECT_EQ(AI_IsOfType(row.code, std::string()), row.string ? 1 : 0) << row.name;
        EXPECT_EQ(AI_IsOfType(row.code, std::string("any text")), row.string ? 1 : 0)
            << row.name;
    }
    for (int code : {0, -1, 38, 40, INT_MAX})
        EXPECT_EQ(AI_IsOfType(code, std::string("x")), 0) << code;
}

// --- edge cases, with the built-in vocabulary ---------------

TEST_F(Vocabulary, EdgeCases)
{
    struct SymbolCase {
        AI_ParamType code;
        const char *name;
        int accepted;
    };
    // The pairs set a combined code against its narrower one: feudal-age is taken by
    // AI_ptResearchOrAge but not by AI_ptResearch, and stone-wall by AI_ptBuildingOrWall but not
    // by AI_ptBuilding.
    const SymbolCase symbols[] = {
        {AI_ptPlayer, "any-enemy", 1},
        {AI_ptPlayer, "this-any-ally", 1},
        {AI_ptPlayer, "ally", 0},
        {AI_ptResearchOrAge, "feudal-age", 1},
        {AI_ptResearch, "feudal-age", 0},
        {AI_ptBuildingOrWall, "stone-wall", 1},
        {AI_ptBuilding, "stone-wall", 0},
        {AI_ptScore, "high-resources", 1},
        {40, "true", 1}, // outside the table: any registered symbol
    };
    for (const SymbolCase &c : symbols) {
        const unsigned int id = AI_Symbol(c.name);
        // An unknown name would give id 0, which is refused too, so a row that expects 0 could
        // pass for the wrong reason.
        ASSERT_NE(id, 0u) << c.name;
        EXPECT_EQ(AI_IsOfType(c.code, id), c.accepted) << c.code << " " << c.name;
    }

    struct IntegerCase {
        AI_ParamType code;
        int value;
        int accepted;
    };
    // AI_ptScore and AI_ptStartingResources take the same symbols, 2700 to 2799, but only the
    // first takes a number such as 500 as well.
    const IntegerCase integers[] = {
        {AI_ptPlayer, 0, 0},     {AI_ptPlayer, 9, 0},         {AI_ptPlayer, 1, 1},
        {AI_ptPlayer, 8, 1},     {AI_ptValue, 32767, 1},      {AI_ptValue, -32768, 1},
        {AI_ptValue, 32768, 0},  {AI_ptValue, -32769, 0},     {AI_ptValue, INT_MIN, 0},
        {AI_ptGoalId, 0, 0},     {AI_ptGoalId, 41, 0},        {AI_ptGoalId, 40, 1},
        {AI_ptEventId, 0, 1},    {AI_ptTimerId, 0, 0},        {AI_ptWallNumber, 3, 0},
        {AI_ptScore, 500, 1},    {AI_ptStartingResources, 500, 0},
        {AI_ptString, 5, 0},     {40, 1, 0}, // outside the table: no integer
    };
    for (const IntegerCase &c : integers)
        EXPECT_EQ(AI_IsOfType(c.code, c.value), c.accepted) << c.code << " " << c.value;

    EXPECT_EQ(AI_IsOfType(AI_ptString, std::string()), 1);
    EXPECT_EQ(AI_IsOfType(AI_ptValue, std::string("text")), 0);
    // Only the six comparison operators of the relational block are taken.
    for (unsigned int id = 2300; id <= 2399; ++id)
        EXPECT_EQ(AI_IsOfType(AI_ptRelOp, id), id <= 2305 ? 1 : 0) << id;
}

TEST_F(Vocabulary, NoCodeAcceptsNonParameterSymbols)
{
    unsigned int constant = AI_AddConstant("five", 5);
    // Counting from the first code to the last relies on the codes being consecutive.
    for (int code = AI_ptRelOp; code <= AI_ptTauntId; ++code) {
        // Two defines, two facts, two actions and a constant, all registered, so they are refused
        // for their range and not for being unknown.
        for (unsigned int id : {100u, 155u, 300u, 473u, 500u, 630u, constant})
            EXPECT_EQ(AI_IsOfType(code, id), 0) << code << " " << id;
        // These ids are in the parameter range, but no row of the table covers them.
        for (unsigned int id = 1500; id <= 1599; ++id)
            EXPECT_EQ(AI_IsOfType(code, id), 0) << code << " " << id;
    }
    // A constant stands for its value: 5 is a player, not a building.
    EXPECT_EQ(AI_IsOfType(AI_ptPlayer, AI_Constant(constant, 0)), 1);
    EXPECT_EQ(AI_IsOfType(AI_ptBuilding, AI_Constant(constant, 0)), 0);
}

TEST_F(Vocabulary, EveryBuiltinParameterSymbolHasACodeThatTakesIt)
{
    int accepted = 0;
    for (unsigned int id = 1100; id <= 3499; ++id) {
        // The parameter range has gaps; only registered ids need a code.
        if (!AI_IsParam(id))
            continue;
        bool any = false;
        for (int code = AI_ptRelOp; code <= AI_ptTauntId; ++code)
            any = any || AI_IsOfType(code, id);
        EXPECT_TRUE(any) << id;
        accepted += any;
    }
    // Without this count the test would also pass if no parameter were registered at all. It
    // equals the number of built-in parameters.
    EXPECT_EQ(accepted, 547);
}

} // namespace
