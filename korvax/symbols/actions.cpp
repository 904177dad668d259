// SPDX-License-Identifier: MIT
// The 54 built-in actions, by id, and AI_AddActions.
//
// One row per action: id, name (case-sensitive)
// and the parameter type codes in argument order; "{}" is an action
// without arguments.

#include "korvax/symbols/symbols.h"
#include "korvax/symbols/symboltable_p.h"

#include <iterator>

namespace {

using korvax::symbols::BuiltinFunction;

// Keeps the built-in actions as a constant table that AI_AddActions hands, row by row, to
// AI_AddAction. A row lists just the codes it needs; the remaining places of params are
// zero-initialised and are passed on as well. For example, chat-to-player fills two places and
// leaves four at zero. The ids run in groups with gaps, and AI_AddVocabulary gives a new action
// the lowest unused id of 500-699, so 521 is the first gap it can meet here.
constexpr BuiltinFunction kActions[] = {
    {500, "chat-local",                 {AI_ptString}},
    {501, "chat-local-using-id",        {AI_ptStringId}},
    {502, "chat-local-using-range",     {AI_ptStringIdStart, AI_ptStringIdRange}},
    {503, "chat-local-to-self",         {AI_ptString}},
    {504, "chat-to-all",                {AI_ptString}},
    {505, "chat-to-all-using-id",       {AI_ptStringId}},
    {506, "chat-to-all-using-range",    {AI_ptStringIdStart, AI_ptStringIdRange}},
    {507, "chat-to-allies",             {AI_ptString}},
    {508, "chat-to-allies-using-id",    {AI_ptStringId}},
    {509, "chat-to-allies-using-range", {AI_ptStringIdStart, AI_ptStringIdRange}},
    {510, "chat-to-enemies",            {AI_ptString}},
    {511, "chat-to-enemies-using-id",   {AI_ptStringId}},
    {512, "chat-to-enemies-using-range",{AI_ptStringIdStart, AI_ptStringIdRange}},
    {513, "chat-to-player",             {AI_ptPlayer, AI_ptString}},
    {514, "chat-to-player-using-id",    {AI_ptPlayer, AI_ptStringId}},
    {515, "chat-to-player-using-range", {AI_ptPlayer, AI_ptStringIdStart, AI_ptStringIdRange}},
    {516, "chat-trace",                 {AI_ptValue}},
    {517, "log",                        {AI_ptString}},
    {518, "log-trace",                  {AI_ptValue}},
    {519, "taunt",                      {AI_ptValue}},
    {520, "taunt-using-range",          {AI_ptTauntStart, AI_ptTauntRange}},
    {530, "disable-self",               {}},
    {540, "acknowledge-event",          {AI_ptEventType, AI_ptEventId}},
    {541, "acknowledge-taunt",          {AI_ptPlayer, AI_ptTauntId}},
    {542, "set-signal",                 {AI_ptSignalId}},
    {550, "buy-commodity",              {AI_ptCommodity}},
    {551, "sell-commodity",             {AI_ptCommodity}},
    {560, "clear-tribute-memory",       {AI_ptPlayer, AI_ptResource}},
    {561, "tribute-to-player",          {AI_ptPlayer, AI_ptResource, AI_ptValue}},
    {570, "release-escrow",             {AI_ptResource}},
    {571, "set-escrow-percentage",      {AI_ptResource, AI_ptValue}},
    {580, "disable-timer",              {AI_ptTimerId}},
    {581, "enable-timer",               {AI_ptTimerId, AI_ptValue}},
    {590, "spy",                        {}},
    {600, "do-nothing",                 {}},
    {601, "attack-now",                 {}},
    {602, "build",                      {AI_ptBuilding}},
    {603, "build-forward",              {AI_ptBuilding}},
    {604, "delete-building",            {AI_ptBuildingOrWall}},
    {605, "delete-unit",                {AI_ptUnit}},
    {606, "generate-random-number",     {AI_ptValue}},
    {607, "research",                   {AI_ptResearchOrAge}},
    {608, "resign",                     {}},
    {609, "set-difficulty-parameter",   {AI_ptDifficultyParameter, AI_ptValue}},
    {610, "set-doctrine",               {AI_ptValue}},
    {611, "set-goal",                   {AI_ptGoalId, AI_ptValue}},
    {612, "set-stance",                 {AI_ptPlayer, AI_ptStance}},
    {613, "set-strategic-number",       {AI_ptStrategicNumber, AI_ptValue}},
    {614, "train",                      {AI_ptUnit}},
    {615, "build-gate",                 {AI_ptWallNumber}},
    {616, "build-wall",                 {AI_ptWallNumber, AI_ptWallType}},
    {617, "enable-wall-placement",      {AI_ptWallNumber}},
    {618, "set-shared-goal",            {AI_ptSharedGoalId, AI_ptValue}},
    {630, "cc-add-resource",            {AI_ptResource, AI_ptValue}},
};

// Stops the build when a row is lost or added without changing the count. It checks the number of
// rows alone: two rows with the same id or name, or a wrong type code, still compile.
static_assert(std::size(kActions) == 54, "the vocabulary has 54 actions");

} // namespace

// Keeps no record of having run, so a second call passes the same ids to AI_AddAction again. It
// has to run before AI_AddVocabulary, which looks for free names and ids in what is registered:
// without these rows it would give id 500 to the first added action.
void AI_AddActions()
{
    // AI_AddAction takes the codes as separate arguments, so the places are spelled out. An action
    // without arguments, such as resign, passes six zeros.
    for (BuiltinFunction const &a : kActions)
        AI_AddAction(a.id, a.name, a.params[0], a.params[1], a.params[2],
                     a.params[3], a.params[4], a.params[5]);
}
