// SPDX-License-Identifier: MIT
// The parameter type codes, the types vocabulary additions declare or
// widen, and the three AI_IsOfType tests.

#include "korvax/symbols/symbols.h"
#include "korvax/symbols/symboltable_p.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Answers whether a symbol id, an integer or a string fits a parameter type code, from a table of
// built-in rows followed by types added at run time. Lookups go through AI_GetParamType, which
// turns a code into a record, and the three AI_IsOfType overloads then test that record. AddType,
// SetTypeIntegers, RemoveTypesFrom and RestoreTypes change the same process-wide table, so their
// effect shows in the next lookup. Codes run without a gap, which both the indexing and the name
// search in TypeCode rely on.
constexpr AI_ParamTypeInfo::IdRange kNoIds = {0, 0};
// The leading 0 is bAny, which AI_IsOfType checks before the bounds; without that check the value
// 0 would fit the range 0 to 0.
constexpr AI_ParamTypeInfo::IntRange kNoInts = {0, 0, 0};
constexpr AI_ParamTypeInfo::IntRange kInt16 = {1, -32768, 32767};
constexpr AI_ParamTypeInfo::IntRange kByte = {1, 0, 255};

// One row per code, in code order: its name, up to two symbol-id ranges, an
// integer range, whether a string literal.
constexpr AI_ParamTypeInfo kRules[] = {
    {AI_ptRelOp,               "AI_ptRelOp",               {{2300, 2399}, kNoIds},       kNoInts,       0},
    {AI_ptValue,               "AI_ptValue",               {kNoIds, kNoIds},             kInt16,        0},
    {AI_ptBuilding,            "AI_ptBuilding",            {{1300, 1399}, kNoIds},       kNoInts,       0},
    {AI_ptResearch,            "AI_ptResearch",            {{2400, 2599}, kNoIds},       kNoInts,       0},
    {AI_ptUnit,                "AI_ptUnit",                {{3000, 3199}, kNoIds},       kNoInts,       0},
    {AI_ptCommodity,           "AI_ptCommodity",           {{2600, 2699}, kNoIds},       kNoInts,       0},
    {AI_ptCiv,                 "AI_ptCiv",                 {{1400, 1499}, kNoIds},       kNoInts,       0},
    {AI_ptAge,                 "AI_ptAge",                 {{1200, 1299}, kNoIds},       kNoInts,       0},
    {AI_ptDifficulty,          "AI_ptDifficulty",          {{1600, 1699}, kNoIds},       kNoInts,       0},
    {AI_ptResource,            "AI_ptResource",            {{2600, 2699}, kNoIds},       kNoInts,       0},
    {AI_ptEventType,           "AI_ptEventType",           {{1900, 1999}, kNoIds},       kNoInts,       0},
    {AI_ptEventId,             "AI_ptEventId",             {kNoIds, kNoIds},             kByte,         0},
    {AI_ptGoalId,              "AI_ptGoalId",              {kNoIds, kNoIds},             {1, 1, 40},    0},
    {AI_ptMapSize,             "AI_ptMapSize",             {{2000, 2099}, kNoIds},       kNoInts,       0},
    {AI_ptMapType,             "AI_ptMapType",             {{2100, 2199}, kNoIds},       kNoInts,       0},
    {AI_ptPlayer,              "AI_ptPlayer",              {{2200, 2299}, {3400, 3499}}, {1, 1, 8},     0},
    {AI_ptAchievement,         "AI_ptAchievement",         {{1100, 1199}, kNoIds},       kNoInts,       0},
    {AI_ptScore,               "AI_ptScore",               {{2700, 2799}, kNoIds},       kInt16,        0},
    {AI_ptStance,              "AI_ptStance",              {{1800, 1899}, kNoIds},       kNoInts,       0},
    {AI_ptStartingResources,   "AI_ptStartingResources",   {{2700, 2799}, kNoIds},       kNoInts,       0},
    {AI_ptStrategicNumber,     "AI_ptStrategicNumber",     {{2800, 2999}, kNoIds},       kNoInts,       0},
    {AI_ptTimerId,             "AI_ptTimerId",             {kNoIds, kNoIds},             {1, 1, 255},   0},
    {AI_ptVictoryCondition,    "AI_ptVictoryCondition",    {{3200, 3299}, kNoIds},       kNoInts,       0},
    {AI_ptString,              "AI_ptString",              {kNoIds, kNoIds},             kNoInts,       1},
    {AI_ptStringId,            "AI_ptStringId",            {kNoIds, kNoIds},             kInt16,        0},
    {AI_ptStringIdStart,       "AI_ptStringIdStart",       {kNoIds, kNoIds},             kInt16,        0},
    {AI_ptStringIdRange,       "AI_ptStringIdRange",       {kNoIds, kNoIds},             kInt16,        0},
    {AI_ptDifficultyParameter, "AI_ptDifficultyParameter", {{1700, 1799}, kNoIds},       kNoInts,       0},
    {AI_ptTauntStart,          "AI_ptTauntStart",          {kNoIds, kNoIds},             kInt16,        0},
    {AI_ptTauntRange,          "AI_ptTauntRange",          {kNoIds, kNoIds},             kInt16,        0},
    {AI_ptWallType,            "AI_ptWallType",            {{3300, 3399}, kNoIds},       kNoInts,       0},
    {AI_ptResearchOrAge,       "AI_ptResearchOrAge",       {{2400, 2599}, {1200, 1299}}, kNoInts,       0},
    {AI_ptBuildingOrWall,      "AI_ptBuildingOrWall",      {{1300, 1399}, {3300, 3399}}, kNoInts,       0},
    {AI_ptWallNumber,          "AI_ptWallNumber",          {kNoIds, kNoIds},             {1, 1, 2},     0},
    {AI_ptSharedGoalId,        "AI_ptSharedGoalId",        {kNoIds, kNoIds},             kByte,         0},
    {AI_ptSignalId,            "AI_ptSignalId",            {kNoIds, kNoIds},             kByte,         0},
    {AI_ptTauntId,             "AI_ptTauntId",             {kNoIds, kNoIds},             kInt16,        0},
};

// Proves at compile time that row i holds code i + 1, because lookups index the table with nType -
// 1 and never search for the code. A row inserted out of place would otherwise give the codes
// after it the wrong rules.
constexpr bool RulesInCodeOrder()
{
    for (std::size_t i = 0; i < std::size(kRules); ++i)
        if (kRules[i].nCode != static_cast<int>(i) + 1)
            return false;
    return true;
}
static_assert(std::size(kRules) == 37 && RulesInCodeOrder(),
              "one rule per parameter type code 1-37, in code order");

// The records as they stand: the built-in rows, whose integer ranges an
// addition may widen, then the types additions declared (codes 38 on).
struct AddedType {
    // Its pszName points into name below, so the two must live and die together at a fixed
    // address.
    AI_ParamTypeInfo info;
    std::string name;
    std::vector<unsigned int> symbols; // sorted; empty for a range
};

struct TypeTable {
    // A writable copy of kRules, which stays untouched as the source RestoreTypes copies back.
    AI_ParamTypeInfo rules[std::size(kRules)];
    // Held by pointer so that growth of the vector moves no AddedType: records handed out by
    // AI_GetParamType, and the name text they point to, stay valid until the type is removed.
    std::vector<std::unique_ptr<AddedType>> added;
    TypeTable() { std::copy(std::begin(kRules), std::end(kRules), std::begin(rules)); }
};

// The table is built on first use, so code that runs during static initialisation can call in too.
// No lock is taken here; callers must keep changes and lookups from overlapping across threads.
TypeTable &Types()
{
    static TypeTable table;
    return table;
}

AddedType const *Added(int nType)
{
    const TypeTable &t = Types();
    // Code 38 gives index 0 and code 40 index 2. The subtraction is signed so that built-in codes,
    // 0 and negative codes come out below 0 and are turned away, where an unsigned result would
    // wrap to a huge index.
    const long index = static_cast<long>(nType) - static_cast<long>(std::size(kRules)) - 1;
    if (index < 0 || index >= static_cast<long>(t.added.size()))
        return nullptr;
    return t.added[static_cast<std::size_t>(index)].get();
}

} // namespace

int korvax::symbols::AddType(std::string const &name, AI_ParamTypeInfo::IntRange integers,
                             std::vector<unsigned int> symbols)
{
    TypeTable &t = Types();
    auto type = std::make_unique<AddedType>();
    type->name = name;
    // AI_ParamTypeAcceptsId looks ids up with a binary search, which needs ascending order;
    // callers may pass them in any order, and duplicates do no harm.
    std::sort(symbols.begin(), symbols.end());
    type->symbols = std::move(symbols);
    // Taken before the push_back below: with no added types it is 37 + 0 + 1 = 38. Codes freed by
    // a removal are given out again.
    const int code = static_cast<int>(std::size(kRules) + t.added.size()) + 1;
    // The name must already be stored, since the record keeps a pointer to its characters. Both id
    // ranges stay empty, so symbols alone decides which ids fit, and the final 0 means an added
    // type takes no string.
    type->info = {code, type->name.c_str(), {kNoIds, kNoIds}, integers, 0};
    t.added.push_back(std::move(type));
    return code;
}

// Codes outside 1 to 37 are ignored, added types included. The row is changed in place, so a
// record pointer obtained earlier sees the new range.
void korvax::symbols::SetTypeIntegers(int nType, AI_ParamTypeInfo::IntRange integers)
{
    if (nType >= 1 && nType <= static_cast<int>(std::size(kRules)))
        Types().rules[nType - 1].integers = integers;
}

// Invalidates record pointers to added types, while those to built-in rows stay usable and show
// the original ranges again.
void korvax::symbols::RestoreTypes()
{
    TypeTable &t = Types();
    std::copy(std::begin(kRules), std::end(kRules), std::begin(t.rules));
    t.added.clear();
}

void korvax::symbols::RemoveTypesFrom(int nType)
{
    TypeTable &t = Types();
    // The number of added types that stay: for nType 40 it is 40 - 37 - 1 = 2, which keeps codes
    // 38 and 39. A built-in code or lower gives 0, dropping the added types but leaving the
    // built-in rows and their widened ranges alone.
    const std::size_t keep = nType > static_cast<int>(std::size(kRules))
                                 ? static_cast<std::size_t>(nType) - std::size(kRules) - 1
                                 : 0;
    // Shrinks only. With two added types and nType 45, keep is 7, and an unguarded resize would
    // append five null entries.
    if (t.added.size() > keep)
        t.added.resize(keep);
}

int korvax::symbols::TypeCode(std::string_view name)
{
    // Stops at the first code without a record. Built-in rows come first, so they win when an
    // added type has the same name.
    for (int code = 1; AI_ParamTypeInfo const *type = AI_GetParamType(code); ++code)
        if (name == type->pszName)
            return code;
    return 0;
}

AI_ParamTypeInfo const *AI_GetParamType(int nType)
{
    if (nType >= 1 && nType <= static_cast<int>(std::size(kRules)))
        return &Types().rules[nType - 1];
    AddedType const *added = Added(nType);
    return added ? &added->info : nullptr;
}

// Range ends are inclusive, and a first id of 0 marks an unused range. For AI_ptPlayer, id 3450
// misses 2200 to 2299 but fits 3400 to 3499. Whether the id is registered is left to AI_IsOfType.
int AI_ParamTypeAcceptsId(AI_ParamTypeInfo const &type, unsigned int nSID)
{
    for (AI_ParamTypeInfo::IdRange const &r : type.aSymbols)
        if (r.nFirst != 0 && nSID >= r.nFirst && nSID <= r.nLast)
            return 1;
    // Goes by the record's code, not its address, so the symbols come from the table as it stands
    // now.
    if (AddedType const *added = Added(type.nCode))
        return std::binary_search(added->symbols.begin(), added->symbols.end(), nSID) ? 1 : 0;
    return 0;
}

int AI_IsOfType(int nType, unsigned int nSID)
{
    if (AI_ParamTypeInfo const *rule = AI_GetParamType(nType))
        if (!AI_ParamTypeAcceptsId(*rule, nSID))
            return 0;
    // A code without a record accepts every registered symbol.
    return korvax::symbols::IsRegistered(nSID) ? 1 : 0;
}

// The argument's signedness picks the overload: 5 is tested as a value, 5u as a symbol id. Unlike
// the symbol test, a code without a record refuses everything. Bounds are inclusive, so
// AI_ptGoalId takes 1 and 40 but not 0 or 41.
int AI_IsOfType(int nType, int nValue)
{
    AI_ParamTypeInfo const *rule = AI_GetParamType(nType);
    if (!rule || !rule->integers.bAny)
        return 0;
    return nValue >= rule->integers.nLow && nValue <= rule->integers.nHigh;
}

int AI_IsOfType(int nType, std::string const &)
{
    // The text itself is not examined; an empty string is acceptable.
    AI_ParamTypeInfo const *rule = AI_GetParamType(nType);
    // Among the built-in rows this holds for AI_ptString alone; an unknown code gives 0.
    return rule && rule->bString ? 1 : 0;
}
