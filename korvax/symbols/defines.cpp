// SPDX-License-Identifier: MIT
// The 66 built-in defines, AI_AddDefines, and the evaluation of
// a define id against game settings (AI_Define, AI_EvaluateDefine).

#include "korvax/symbols/symbols.h"

#include <iterator>

namespace {

struct BuiltinDefine {
    unsigned int id;
    char const *name;
};

// Grouped by the game setting they test (field of AI_GameSettings); within
// a group a setting of n selects the group's first id plus n.
constexpr BuiltinDefine kDefines[] = {
    // 100, bDeathmatch: death-match flag
    {100, "DEATH-MATCH"},
    // 101, bRegicide: regicide flag
    {101, "REGICIDE"},
    // 110-119, nStartAge: starting age
    {110, "DARK-AGE-START"},
    {111, "FEUDAL-AGE-START"},
    {112, "CASTLE-AGE-START"},
    {113, "IMPERIAL-AGE-START"},
    {114, "POST-IMPERIAL-AGE-START"},
    // 120-129, nStartResources: starting resources
    {120, "LOW-RESOURCES-START"},
    {121, "MEDIUM-RESOURCES-START"},
    {122, "HIGH-RESOURCES-START"},
    // 130-139, nMapSize: map size
    {130, "TINY-MAP"},
    {131, "SMALL-MAP"},
    {132, "MEDIUM-MAP"},
    {133, "NORMAL-MAP"},
    {134, "LARGE-MAP"},
    {135, "GIANT-MAP"},
    // 140-159, nMapType: map type
    {140, "ARABIA-MAP"},
    {141, "ARCHIPELAGO-MAP"},
    {142, "BALTIC-MAP"},
    {143, "BLACK-FOREST-MAP"},
    {144, "COASTAL-MAP"},
    {145, "CONTINENTAL-MAP"},
    {146, "CRATER-LAKE-MAP"},
    {147, "FORTRESS-MAP"},
    {148, "GOLD-RUSH-MAP"},
    {149, "HIGHLAND-MAP"},
    {150, "ISLANDS-MAP"},
    {151, "MEDITERRANEAN-MAP"},
    {152, "MIGRATION-MAP"},
    {153, "RIVERS-MAP"},
    {154, "TEAM-ISLANDS-MAP"},
    {155, "SCENARIO-MAP"},
    // 160-169, nVictory: victory condition
    {160, "VICTORY-STANDARD"},
    {161, "VICTORY-CONQUEST"},
    {162, "VICTORY-TIME-LIMIT"},
    {163, "VICTORY-SCORE"},
    {164, "VICTORY-CUSTOM"},
    // 170-179, nDifficulty: difficulty
    {170, "DIFFICULTY-EASIEST"},
    {171, "DIFFICULTY-EASY"},
    {172, "DIFFICULTY-MODERATE"},
    {173, "DIFFICULTY-HARD"},
    {174, "DIFFICULTY-HARDEST"},
    // 180-189, nPopulationCap: population cap
    {180, "POPULATION-CAP-25"},
    {181, "POPULATION-CAP-50"},
    {182, "POPULATION-CAP-75"},
    {183, "POPULATION-CAP-100"},
    {184, "POPULATION-CAP-125"},
    {185, "POPULATION-CAP-150"},
    {186, "POPULATION-CAP-175"},
    {187, "POPULATION-CAP-200"},
    // 190, bGameSpeedLocked: game-speed-locked flag
    {190, "GAME-SPEED-LOCKED"},
    // 200, bTeamsLocked: teams-locked flag
    {200, "TEAMS-LOCKED"},
    // 210-229, nCiv: civilisation
    {210, "GAIA"},
    {211, "BRITON-CIV"},
    {212, "BYZANTINE-CIV"},
    {213, "CELTIC-CIV"},
    {214, "CHINESE-CIV"},
    {215, "FRANKISH-CIV"},
    {216, "GOTHIC-CIV"},
    {217, "JAPANESE-CIV"},
    {218, "MONGOL-CIV"},
    {219, "PERSIAN-CIV"},
    {220, "SARACEN-CIV"},
    {221, "TEUTONIC-CIV"},
    {222, "TURKISH-CIV"},
    {223, "VIKING-CIV"},
};

static_assert(std::size(kDefines) == 66, "the vocabulary has 66 defines");

// The ranges decided by a numbered setting: [first, last], the field and
// the setting's name in descriptions.
struct SettingRange {
    unsigned int first, last;
    int AI_GameSettings::*field;
    char const *name;
};

constexpr SettingRange kRanges[] = {
    {110, 119, &AI_GameSettings::nStartAge, "starting age"},
    {120, 129, &AI_GameSettings::nStartResources, "starting resources"},
    {130, 139, &AI_GameSettings::nMapSize, "map size"},
    {140, 159, &AI_GameSettings::nMapType, "map type"},
    {160, 169, &AI_GameSettings::nVictory, "victory condition"},
    {170, 179, &AI_GameSettings::nDifficulty, "difficulty"},
    {180, 189, &AI_GameSettings::nPopulationCap, "population cap"},
    {210, 229, &AI_GameSettings::nCiv, "civilisation"},
};

// The flags, each deciding one define.
struct SettingFlag {
    unsigned int id;
    int AI_GameSettings::*field;
    char const *name;
};

constexpr SettingFlag kFlags[] = {
    {100, &AI_GameSettings::bDeathmatch, "death match"},
    {101, &AI_GameSettings::bRegicide, "regicide"},
    {190, &AI_GameSettings::bGameSpeedLocked, "game speed locked"},
    {200, &AI_GameSettings::bTeamsLocked, "teams locked"},
};

} // namespace

void AI_AddDefines()
{
    for (BuiltinDefine const &d : kDefines)
        AI_AddDefine(d.id, d.name);
}

int AI_EvaluateDefine(AI_GameSettings const &settings, unsigned int nSID)
{
    // The flags are given unchanged: 0 is false, anything else true.
    for (SettingFlag const &f : kFlags)
        if (nSID == f.id)
            return settings.*f.field;
    for (SettingRange const &r : kRanges)
        if (nSID >= r.first && nSID <= r.last)
            return settings.*r.field == static_cast<int>(nSID - r.first) ? 1
                                                                          : 0;
    return 0;
}

int AI_Define(unsigned int nSID)
{
    return AI_EvaluateDefine(AI_gsSettings, nSID);
}

int AI_GetDefineSetting(unsigned int nSID, AI_DefineSetting &out)
{
    for (SettingFlag const &f : kFlags) {
        if (nSID == f.id) {
            out = {f.name, -1};
            return 1;
        }
    }
    for (SettingRange const &r : kRanges) {
        if (nSID >= r.first && nSID <= r.last) {
            out = {r.name, static_cast<int>(nSID - r.first)};
            return 1;
        }
    }
    return 0;
}
