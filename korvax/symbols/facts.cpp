// SPDX-License-Identifier: MIT
// The 110 built-in facts, by id, and AI_AddFacts.
//
// One row per fact: id, name (case-sensitive,
// exactly as the game spells it) and the parameter type codes in argument
// order; "{}" is a fact without arguments.

#include "korvax/symbols/symbols.h"
#include "korvax/symbols/symboltable_p.h"

#include <iterator>

namespace {

using korvax::symbols::BuiltinFunction;

// Each id must be unique and stay clear of the define ids, which run up to 229; the rows here
// ascend from 300 to 473 with gaps between groups. The codes follow the order in which a rule
// writes the arguments, so "players-tribute" takes player, resource, operator, value. Where a row
// has AI_ptRelOp, it stands directly before the last code, the operand it compares with; "goal"
// and "shared-goal" have none and take just an id and a value. Similar codes are not
// interchangeable: "can-research" accepts AI_ptResearchOrAge, while "research-available" and
// "research-completed" take the narrower AI_ptResearch.
constexpr BuiltinFunction kFacts[] = {
    {300, "true",                          {}},
    {301, "false",                         {}},
    {310, "event-detected",                {AI_ptEventType, AI_ptEventId}},
    {311, "timer-triggered",               {AI_ptTimerId}},
    {312, "taunt-detected",                {AI_ptPlayer, AI_ptTauntId}},
    {320, "cheats-enabled",                {}},
    {321, "death-match",                   {}},
    {322, "difficulty",                    {AI_ptRelOp, AI_ptDifficulty}},
    {323, "game-time",                     {AI_ptRelOp, AI_ptValue}},
    {324, "map-size",                      {AI_ptMapSize}},
    {325, "map-type",                      {AI_ptMapType}},
    {326, "player-computer",               {AI_ptPlayer}},
    {327, "player-human",                  {AI_ptPlayer}},
    {328, "player-in-game",                {AI_ptPlayer}},
    {329, "player-resigned",               {AI_ptPlayer}},
    {330, "player-valid",                  {AI_ptPlayer}},
    {331, "population-cap",                {AI_ptRelOp, AI_ptValue}},
    {332, "regicide",                      {}},
    {333, "starting-age",                  {AI_ptRelOp, AI_ptAge}},
    {334, "starting-resources",            {AI_ptRelOp, AI_ptStartingResources}},
    {335, "victory-condition",             {AI_ptVictoryCondition}},
    {336, "death-match-game",              {}},
    {337, "regicide-game",                 {}},
    {340, "can-buy-commodity",             {AI_ptCommodity}},
    {341, "can-sell-commodity",            {AI_ptCommodity}},
    {342, "commodity-buying-price",        {AI_ptCommodity, AI_ptRelOp, AI_ptValue}},
    {343, "commodity-selling-price",       {AI_ptCommodity, AI_ptRelOp, AI_ptValue}},
    {350, "players-tribute",               {AI_ptPlayer, AI_ptResource, AI_ptRelOp, AI_ptValue}},
    {351, "players-tribute-memory",        {AI_ptPlayer, AI_ptResource, AI_ptRelOp, AI_ptValue}},
    {360, "can-build-with-escrow",         {AI_ptBuilding}},
    {361, "can-research-with-escrow",      {AI_ptResearchOrAge}},
    {362, "can-spy-with-escrow",           {}},
    {363, "can-train-with-escrow",         {AI_ptUnit}},
    {364, "escrow-amount",                 {AI_ptResource, AI_ptRelOp, AI_ptValue}},
    {365, "can-build-gate-with-escrow",    {AI_ptWallNumber}},
    {366, "can-build-wall-with-escrow",    {AI_ptWallNumber, AI_ptWallType}},
    {370, "attack-soldier-count",          {AI_ptRelOp, AI_ptValue}},
    {371, "attack-warboat-count",          {AI_ptRelOp, AI_ptValue}},
    {372, "building-count",                {AI_ptRelOp, AI_ptValue}},
    {373, "building-count-total",          {AI_ptRelOp, AI_ptValue}},
    {374, "building-type-count",           {AI_ptBuildingOrWall, AI_ptRelOp, AI_ptValue}},
    {375, "building-type-count-total",     {AI_ptBuildingOrWall, AI_ptRelOp, AI_ptValue}},
    {376, "civilian-population",           {AI_ptRelOp, AI_ptValue}},
    {377, "housing-headroom",              {AI_ptRelOp, AI_ptValue}},
    {378, "idle-farm-count",               {AI_ptRelOp, AI_ptValue}},
    {379, "military-population",           {AI_ptRelOp, AI_ptValue}},
    {380, "population",                    {AI_ptRelOp, AI_ptValue}},
    {381, "population-headroom",           {AI_ptRelOp, AI_ptValue}},
    {382, "soldier-count",                 {AI_ptRelOp, AI_ptValue}},
    {383, "unit-count",                    {AI_ptRelOp, AI_ptValue}},
    {384, "unit-count-total",              {AI_ptRelOp, AI_ptValue}},
    {385, "unit-type-count",               {AI_ptUnit, AI_ptRelOp, AI_ptValue}},
    {386, "unit-type-count-total",         {AI_ptUnit, AI_ptRelOp, AI_ptValue}},
    {387, "warboat-count",                 {AI_ptRelOp, AI_ptValue}},
    {388, "defend-soldier-count",          {AI_ptRelOp, AI_ptValue}},
    {389, "defend-warboat-count",          {AI_ptRelOp, AI_ptValue}},
    {390, "dropsite-min-distance",         {AI_ptResource, AI_ptRelOp, AI_ptValue}},
    {391, "food-amount",                   {AI_ptRelOp, AI_ptValue}},
    {392, "gold-amount",                   {AI_ptRelOp, AI_ptValue}},
    {393, "resource-found",                {AI_ptResource}},
    {394, "sheep-and-forage-too-far",      {}},
    {395, "stone-amount",                  {AI_ptRelOp, AI_ptValue}},
    {396, "wood-amount",                   {AI_ptRelOp, AI_ptValue}},
    {400, "can-spy",                       {}},
    {410, "building-available",            {AI_ptBuilding}},
    {411, "can-afford-building",           {AI_ptBuilding}},
    {412, "can-afford-complete-wall",      {AI_ptWallNumber, AI_ptWallType}},
    {413, "can-afford-research",           {AI_ptResearchOrAge}},
    {414, "can-afford-unit",               {AI_ptUnit}},
    {415, "can-build",                     {AI_ptBuilding}},
    {416, "can-build-gate",                {AI_ptWallNumber}},
    {417, "can-build-wall",                {AI_ptWallNumber, AI_ptWallType}},
    {418, "can-research",                  {AI_ptResearchOrAge}},
    {419, "can-train",                     {AI_ptUnit}},
    {420, "research-available",            {AI_ptResearch}},
    {421, "research-completed",            {AI_ptResearch}},
    {422, "unit-available",                {AI_ptUnit}},
    {423, "wall-completed-percentage",     {AI_ptWallNumber, AI_ptRelOp, AI_ptValue}},
    {424, "wall-invisible-percentage",     {AI_ptWallNumber, AI_ptRelOp, AI_ptValue}},
    {430, "civ-selected",                  {AI_ptCiv}},
    {431, "current-age",                   {AI_ptRelOp, AI_ptAge}},
    {432, "current-age-time",              {AI_ptRelOp, AI_ptValue}},
    {433, "current-score",                 {AI_ptRelOp, AI_ptValue}},
    {434, "doctrine",                      {AI_ptValue}},
    {435, "enemy-buildings-in-town",       {}},
    {436, "enemy-captured-relics",         {}},
    {437, "goal",                          {AI_ptGoalId, AI_ptValue}},
    {438, "player-number",                 {AI_ptPlayer}},
    {439, "random-number",                 {AI_ptRelOp, AI_ptValue}},
    {440, "shared-goal",                   {AI_ptSharedGoalId, AI_ptValue}},
    {441, "stance-toward",                 {AI_ptPlayer, AI_ptStance}},
    {442, "strategic-number",              {AI_ptStrategicNumber, AI_ptRelOp, AI_ptValue}},
    {443, "town-under-attack",             {}},
    {450, "players-achievements",          {AI_ptPlayer, AI_ptAchievement, AI_ptRelOp, AI_ptValue}},
    {451, "players-building-count",        {AI_ptPlayer, AI_ptRelOp, AI_ptValue}},
    {452, "players-building-type-count",   {AI_ptPlayer, AI_ptBuildingOrWall, AI_ptRelOp, AI_ptValue}},
    {453, "players-civ",                   {AI_ptPlayer, AI_ptCiv}},
    {454, "players-civilian-population",   {AI_ptPlayer, AI_ptRelOp, AI_ptValue}},
    {455, "players-current-age",           {AI_ptPlayer, AI_ptRelOp, AI_ptAge}},
    {456, "players-current-age-time",      {AI_ptPlayer, AI_ptRelOp, AI_ptValue}},
    {457, "players-military-population",   {AI_ptPlayer, AI_ptRelOp, AI_ptValue}},
    {458, "players-population",            {AI_ptPlayer, AI_ptRelOp, AI_ptValue}},
    {459, "players-score",                 {AI_ptPlayer, AI_ptRelOp, AI_ptScore}},
    {460, "players-stance",                {AI_ptPlayer, AI_ptStance}},
    {461, "players-unit-count",            {AI_ptPlayer, AI_ptRelOp, AI_ptValue}},
    {462, "players-unit-type-count",       {AI_ptPlayer, AI_ptUnit, AI_ptRelOp, AI_ptValue}},
    {470, "cc-players-building-count",     {AI_ptPlayer, AI_ptRelOp, AI_ptValue}},
    {471, "cc-players-building-type-count",{AI_ptPlayer, AI_ptBuildingOrWall, AI_ptRelOp, AI_ptValue}},
    {472, "cc-players-unit-count",         {AI_ptPlayer, AI_ptRelOp, AI_ptValue}},
    {473, "cc-players-unit-type-count",    {AI_ptPlayer, AI_ptUnit, AI_ptRelOp, AI_ptValue}},
};

// The array takes its length from its rows, so a lost or extra row stops the build here, and a
// deliberate change to the vocabulary has to change this number too. The sum by id is 29 rows from
// 300 to 351, 35 from 360 to 400, 29 from 410 to 443 and 17 from 450 to 473, which makes 110. Only
// the number of rows is checked: a row that repeats an id or misspells a name still compiles, as
// long as the total stays the same.
static_assert(std::size(kFacts) == 110, "the vocabulary has 110 facts");

} // namespace

// Registers the whole table in row order and reports nothing back to the caller. It takes no lock
// of its own; AI_AddBuiltins holds one StateLock across this call and those for actions, defines
// and parameters, so the four groups go in under a single lock. There is no test here for facts
// that are already registered. On the path through AI_EnsureVocabulary that test comes earlier:
// the built-ins are added only when the range from the first define to the last parameter symbol
// is empty, and std::call_once lets that happen once.
void AI_AddFacts()
{
    // All six parameter slots are passed for every fact, because AI_AddFact receives no count.
    // Slots that a row leaves out are zero, so "goal" arrives as AI_ptGoalId, AI_ptValue, 0, 0, 0,
    // 0, and "true" as six zeros. The six-code constructor of AI_CFunction drops zeros in the same
    // way and keeps the rest in order, which means 0 cannot serve as a real type code. The longest
    // rows here use four slots, so two are spare; a fact with more than six arguments would need a
    // wider call. The names are string literals and live as long as the program.
    for (BuiltinFunction const &f : kFacts)
        AI_AddFact(f.id, f.name, f.params[0], f.params[1], f.params[2],
                   f.params[3], f.params[4], f.params[5]);
}
