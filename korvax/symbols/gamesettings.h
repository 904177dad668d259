// SPDX-License-Identifier: MIT
#ifndef KORVAX_SYMBOLS_GAMESETTINGS_H
#define KORVAX_SYMBOLS_GAMESETTINGS_H

#include "korvax/base/export.h"

#include <array>
#include <cstddef>

// The twelve game settings an analysis is run for. A flag holds when it is
// non-zero; every other field is the position of its value in its group of
// defines (a map type of 4 is COASTAL-MAP, 140 + 4).
struct AI_GameSettings {
    int bDeathmatch;
    int bRegicide;
    int nStartAge;
    int nStartResources;
    int nMapSize;
    int nMapType;
    int nVictory;
    int nDifficulty;
    int nPopulationCap;
    int bGameSpeedLocked;
    int bTeamsLocked;
    int nCiv;
};

// The library's default settings; writable, read by AI_Define and by a
// strategy made without settings of its own.
extern KORVAX_API AI_GameSettings AI_gsSettings;

// How the front ends name and show one setting.
struct AI_GameSettingInfo {
    const char *pszLabel;           // "Starting age"
    const char *pszKey;             // "start-age", the command line's name
    int AI_GameSettings::*pMember;
    bool bFlag;                     // a flag's texts are "No" and "Yes"
    const char *const *ppszTexts;   // the display text of value i is ppszTexts[i]
    int nTexts;
};

inline constexpr std::size_t AI_kGameSettingCount = 12;

// The twelve settings in the order of the record's fields.
KORVAX_API const std::array<AI_GameSettingInfo, AI_kGameSettingCount> &AI_GameSettingTable();

// The order in which the results and the options show the settings: the
// record's, except that the civilisation comes before the two locked flags.
// Indices into AI_GameSettingTable().
inline constexpr std::array<std::size_t, AI_kGameSettingCount> AI_kGameSettingShownOrder = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 9, 10};

// The display text of a stored value; "" for a value without one.
KORVAX_API const char *AI_GameSettingText(const AI_GameSettingInfo &info, int nValue);

#endif
