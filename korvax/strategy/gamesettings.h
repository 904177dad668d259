#ifndef KORVAX_STRATEGY_GAMESETTINGS_H
#define KORVAX_STRATEGY_GAMESETTINGS_H

#include "korvax/base/export.h"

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

#endif
