/*
 * Defines the default game settings, with values in the struct's field order.
 */
#include "korvax/strategy/gamesettings.h"

AI_GameSettings AI_gsSettings = {0, 0, 0, 1, 1, 4, 0, 2, 2, 1, 0, 2};
