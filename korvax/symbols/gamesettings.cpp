// SPDX-License-Identifier: MIT
#include "korvax/symbols/gamesettings.h"

// The values are matched to the fields by position, and all are ints, so reordering the record
// would shift their meaning without a compile error. They read: no death match, no regicide, Dark
// Age, medium resources, small map, Coastal, standard victory, moderate difficulty, cap 75, speed
// locked, teams not locked, Byzantine.
AI_GameSettings AI_gsSettings = {0, 0, 0, 1, 1, 4, 0, 2, 2, 1, 0, 2};

namespace {

// Takes the array by reference, so a bare pointer, whose length is lost, does not compile.
template <std::size_t N>
constexpr int Count(const char *const (&)[N])
{
    return static_cast<int>(N);
}

constexpr const char *kNoYes[] = {"No", "Yes"};
constexpr const char *kAges[] = {"Dark Age", "Feudal Age", "Castle Age", "Imperial Age",
                                 "Post-imperial Age"};
constexpr const char *kResources[] = {"Low", "Medium", "High"};
constexpr const char *kMapSizes[] = {"Tiny", "Small", "Medium", "Normal", "Large", "Giant"};
// The order must match the map defines: Coastal at index 4 belongs to id 140 + 4.
constexpr const char *kMapTypes[] = {
    "Arabia",    "Archipelago", "Baltic",  "Black Forest", "Coastal",  "Continental",
    "Crater",    "Fortress",    "Gold Rush", "Highland",   "Islands",  "Mediterranean",
    "Migration", "Rivers",      "Team Islands", "Scenario"};
constexpr const char *kVictories[] = {"Standard", "Conquest", "Time Limit", "Score", "Custom"};
constexpr const char *kDifficulties[] = {"Easiest", "Easy", "Moderate", "Hard", "Hardest"};
// The stored value is the index, not the cap itself: 2 shows "75".
constexpr const char *kPopulationCaps[] = {"25", "50", "75", "100", "125", "150", "175", "200"};
constexpr const char *kCivs[] = {"Gaia",    "Briton",   "Byzantine", "Celtic",   "Chinese",
                                 "Frankish", "Gothic",  "Japanese",  "Mongol",   "Persian",
                                 "Saracen", "Teutonic", "Turkish",   "Viking"};

} // namespace

const std::array<AI_GameSettingInfo, AI_kGameSettingCount> &AI_GameSettingTable()
{
    using S = AI_GameSettings;
    // Rows keep the record's field order because AI_kGameSettingShownOrder refers to them by
    // index; its 11 means the civilisation row.
    static const std::array<AI_GameSettingInfo, AI_kGameSettingCount> table = {{
        {"Deathmatch", "deathmatch", &S::bDeathmatch, true, kNoYes, Count(kNoYes)},
        {"Regicide", "regicide", &S::bRegicide, true, kNoYes, Count(kNoYes)},
        {"Starting age", "start-age", &S::nStartAge, false, kAges, Count(kAges)},
        {"Starting resources", "start-resources", &S::nStartResources, false, kResources,
         Count(kResources)},
        {"Map size", "map-size", &S::nMapSize, false, kMapSizes, Count(kMapSizes)},
        {"Map type", "map-type", &S::nMapType, false, kMapTypes, Count(kMapTypes)},
        {"Victory type", "victory", &S::nVictory, false, kVictories, Count(kVictories)},
        {"Difficulty", "difficulty", &S::nDifficulty, false, kDifficulties,
         Count(kDifficulties)},
        {"Population cap", "population-cap", &S::nPopulationCap, false, kPopulationCaps,
         Count(kPopulationCaps)},
        {"Game speed locked", "game-speed-locked", &S::bGameSpeedLocked, true, kNoYes,
         Count(kNoYes)},
        {"Teams locked", "teams-locked", &S::bTeamsLocked, true, kNoYes, Count(kNoYes)},
        {"Civilization", "civ", &S::nCiv, false, kCivs, Count(kCivs)},
    }};
    return table;
}

const char *AI_GameSettingText(const AI_GameSettingInfo &info, int nValue)
{
    // The range test comes before the array access, so a negative value or a map size of 6 gives
    // "". A flag of 2 also has no text, although AI_EvaluateDefine counts it as set.
    return nValue >= 0 && nValue < info.nTexts ? info.ppszTexts[nValue] : "";
}
