// The parameter type codes and the three AI_IsOfType tests.

#include "korvax/symbols/symbols.h"
#include "korvax/symbols/symboltable_p.h"

#include <cstddef>
#include <iterator>

namespace {

struct IdRange {
    unsigned int first, last; // inclusive; {0, 0} for none
};

struct IntRange {
    bool any;
    int low, high; // inclusive
};

// What one code accepts: up to two symbol-id ranges, an integer range,
// whether a string literal.
struct TypeRule {
    int code;
    IdRange symbols[2];
    IntRange integers;
    bool string;
};

constexpr IdRange kNoIds = {0, 0};
constexpr IntRange kNoInts = {false, 0, 0};
constexpr IntRange kInt16 = {true, -32768, 32767};
constexpr IntRange kByte = {true, 0, 255};

// One row per code, in code order.
constexpr TypeRule kRules[] = {
    {AI_ptRelOp,               {{2300, 2399}, kNoIds},       kNoInts,          false},
    {AI_ptValue,               {kNoIds, kNoIds},             kInt16,           false},
    {AI_ptBuilding,            {{1300, 1399}, kNoIds},       kNoInts,          false},
    {AI_ptResearch,            {{2400, 2599}, kNoIds},       kNoInts,          false},
    {AI_ptUnit,                {{3000, 3199}, kNoIds},       kNoInts,          false},
    {AI_ptCommodity,           {{2600, 2699}, kNoIds},       kNoInts,          false},
    {AI_ptCiv,                 {{1400, 1499}, kNoIds},       kNoInts,          false},
    {AI_ptAge,                 {{1200, 1299}, kNoIds},       kNoInts,          false},
    {AI_ptDifficulty,          {{1600, 1699}, kNoIds},       kNoInts,          false},
    {AI_ptResource,            {{2600, 2699}, kNoIds},       kNoInts,          false},
    {AI_ptEventType,           {{1900, 1999}, kNoIds},       kNoInts,          false},
    {AI_ptEventId,             {kNoIds, kNoIds},             kByte,            false},
    {AI_ptGoalId,              {kNoIds, kNoIds},             {true, 1, 40},    false},
    {AI_ptMapSize,             {{2000, 2099}, kNoIds},       kNoInts,          false},
    {AI_ptMapType,             {{2100, 2199}, kNoIds},       kNoInts,          false},
    {AI_ptPlayer,              {{2200, 2299}, {3400, 3499}}, {true, 1, 8},     false},
    {AI_ptAchievement,         {{1100, 1199}, kNoIds},       kNoInts,          false},
    {AI_ptScore,               {{2700, 2799}, kNoIds},       kInt16,           false},
    {AI_ptStance,              {{1800, 1899}, kNoIds},       kNoInts,          false},
    {AI_ptStartingResources,   {{2700, 2799}, kNoIds},       kNoInts,          false},
    {AI_ptStrategicNumber,     {{2800, 2999}, kNoIds},       kNoInts,          false},
    {AI_ptTimerId,             {kNoIds, kNoIds},             {true, 1, 255},   false},
    {AI_ptVictoryCondition,    {{3200, 3299}, kNoIds},       kNoInts,          false},
    {AI_ptString,              {kNoIds, kNoIds},             kNoInts,          true},
    {AI_ptStringId,            {kNoIds, kNoIds},             kInt16,           false},
    {AI_ptStringIdStart,       {kNoIds, kNoIds},             kInt16,           false},
    {AI_ptStringIdRange,       {kNoIds, kNoIds},             kInt16,           false},
    {AI_ptDifficultyParameter, {{1700, 1799}, kNoIds},       kNoInts,          false},
    {AI_ptTauntStart,          {kNoIds, kNoIds},             kInt16,           false},
    {AI_ptTauntRange,          {kNoIds, kNoIds},             kInt16,           false},
    {AI_ptWallType,            {{3300, 3399}, kNoIds},       kNoInts,          false},
    {AI_ptResearchOrAge,       {{2400, 2599}, {1200, 1299}}, kNoInts,          false},
    {AI_ptBuildingOrWall,      {{1300, 1399}, {3300, 3399}}, kNoInts,          false},
    {AI_ptWallNumber,          {kNoIds, kNoIds},             {true, 1, 2},     false},
    {AI_ptSharedGoalId,        {kNoIds, kNoIds},             kByte,            false},
    {AI_ptSignalId,            {kNoIds, kNoIds},             kByte,            false},
    {AI_ptTauntId,             {kNoIds, kNoIds},             kInt16,           false},
};

constexpr bool RulesInCodeOrder()
{
    for (std::size_t i = 0; i < std::size(kRules); ++i)
        if (kRules[i].code != static_cast<int>(i) + 1)
            return false;
    return true;
}
static_assert(std::size(kRules) == 37 && RulesInCodeOrder(),
              "one rule per parameter type code 1-37, in code order");

// The rule of a code; null for a code outside 1-37.
TypeRule const *Rule(int nType)
{
    if (nType < 1 || nType > static_cast<int>(std::size(kRules)))
        return nullptr;
    return &kRules[nType - 1];
}

} // namespace

int AI_IsOfType(int nType, unsigned int nSID)
{
    if (TypeRule const *rule = Rule(nType)) {
        bool inRange = false;
        for (IdRange const &r : rule->symbols)
            if (r.first != 0 && nSID >= r.first && nSID <= r.last)
                inRange = true;
        if (!inRange)
            return 0;
    }
    // A code outside 1-37 accepts every registered symbol.
    return korvax::symbols::IsRegistered(nSID) ? 1 : 0;
}

int AI_IsOfType(int nType, int nValue)
{
    TypeRule const *rule = Rule(nType);
    if (!rule || !rule->integers.any)
        return 0;
    return nValue >= rule->integers.low && nValue <= rule->integers.high;
}

int AI_IsOfType(int nType, std::string const &)
{
    // The text itself is not examined; an empty string is acceptable.
    TypeRule const *rule = Rule(nType);
    return rule && rule->string ? 1 : 0;
}
