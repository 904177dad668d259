/*
 * Registers the built-in vocabulary by running four registration steps in turn.
 */
#include "korvax/symbols/symbols.h"

void AI_AddBuiltins()
{
    AI_AddFacts();
    AI_AddActions();
    AI_AddDefines();
    AI_AddParams();
}
