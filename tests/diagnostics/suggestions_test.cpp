// SPDX-License-Identifier: MIT
// Did you mean: the names nearest to one that was not accepted, among those
// that would be accepted where it stands.

#include "fixture.h"

#include "korvax/parser/suggestions_p.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using diagnosticstest::DiagnosticsTest;

using Names = std::vector<std::string>;

TEST(NearestNames, CaseFirstThenDistanceWithinItsLimits)
{
    const Names candidates = {"food", "Food", "foot", "wood", "good", "fold", "FOOD",
                              "flood", "mood", "fodder"};
    // Case-only differences come first and need no edit budget.
    EXPECT_EQ(AI_NearestNames("FoOd", candidates), (Names{"FOOD", "Food", "food"}));
    // Four letters allow one edit; the name itself is never offered.
    EXPECT_EQ(AI_NearestNames("food", candidates, 10),
              (Names{"FOOD", "Food", "flood", "fold", "foot", "good", "mood", "wood"}));
    // Below three letters only letter case.
    EXPECT_EQ(AI_NearestNames("ab", {"aB", "ac", "b"}), (Names{"aB"}));
    // Never more than two edits, however long the name.
    EXPECT_EQ(AI_NearestNames("strategic-number", {"strategic-numbr", "stratgic-numbr",
                                                   "strtgic-numbr"}),
              (Names{"strategic-numbr", "stratgic-numbr"}));
    EXPECT_EQ(AI_NearestNames("xyz", {}), Names{});
}

// Typos as authors make them, each with the suggestion it should get from a
// pool of built-in names and constants, or none where every near name would
// mislead.
TEST(NearestNames, TyposGetTheirMeaningAndNothingMisleading)
{
    const Names pool = {
        "train", "build", "research", "resign", "do-nothing", "set-goal", "set-strategic-number",
        "chat-to-all", "sn-allow-civilian-defense", "huskarl", "NORMAL-MAP", "POPULATION-CAP-25",
        "POPULATION-CAP-200", "BUILD-WALL", "villager", "archer", "house", "food-amount",
        "wood-amount", "gold-amount", "stone-amount", "unit-type-count", "building-type-count",
        "less-than", "greater-than", "DEATH-MATCH", "REGICIDE", "sn-maximum-town-size",
        "sn-minimum-town-size", "goal", "militiaman", "crossbowman", "long-swordsman", "castle-age",
        "feudal-age", "GOAL-ATTACK-1", "GOAL-ATTACK-2", "town-center", "lumber-camp", "mining-camp",
    };
    const struct {
        const char *typo;
        Names expected;
    } cases[] = {
        // two neighbouring letters swapped: one edit
        {"trian", {"train"}},
        {"biuld", {"build"}},
        {"reserach", {"research"}},
        {"do-notihng", {"do-nothing"}},
        {"vilalger", {"villager"}},
        {"hosue", {"house"}},
        {"Houes", {"house"}},
        {"less-tahn", {"less-than"}},
        {"greater-htan", {"greater-than"}},
        {"mining-cmap", {"mining-camp"}},
        {"town-centre", {"town-center"}},
        {"DEATH-MACTH", {"DEATH-MATCH"}},
        {"food-amuont", {"food-amount", "wood-amount"}},
        // letters left out, added or mistyped
        {"archr", {"archer"}},
        {"unit-typ-count", {"unit-type-count"}},
        {"bulding-type-count", {"building-type-count"}},
        {"stone-amout", {"stone-amount"}},
        {"set-goel", {"set-goal"}},
        {"chat-to-al", {"chat-to-all"}},
        {"sn-maximum-town-szie", {"sn-maximum-town-size"}},
        {"crossbowmen", {"crossbowman"}},
        {"long-swordsmen", {"long-swordsman"}},
        {"castle-aeg", {"castle-age"}},
        {"feudel-age", {"feudal-age"}},
        {"lumbercamp", {"lumber-camp"}},
        {"milita-man", {"militiaman"}},
        {"regicide", {"REGICIDE"}},
        // a whole hyphen-separated part replaced by another word
        {"sn-allow-civilian-offense", {}},
        {"NOMAD-MAP", {}},
        {"hussar", {}},
        // a number changed
        {"POPULATION-CAP-225", {}},
        {"GOAL-ATTACK-3", {}},
        {"goa1", {}},
        // a lower-case name is not a capitals one with other letters
        {"buildwalls", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AI_NearestNames(c.typo, pool), c.expected) << c.typo;
}

// The index finds every name within the edit budget that keeps its numbers:
// each name of a pool, spoiled by up to two random edits of its letters,
// finds its original among the names near it.
TEST(NameIndex, FindsEveryNameWithinTwoEdits)
{
    const Names pool = {"sn-maximum-town-size", "GOAL-ATTACK-12", "food-amount", "train",
                        "chat-to-all-using-range", "ri-elite-chu-ko-nu", "abc", "TRUSH"};
    AI_CNameIndex index;
    for (unsigned int i = 0; i < pool.size(); ++i)
        index.Add(pool[i], i + 1);
    // The same names among thousands, added at once, then one more: the
    // index made room for them all and grows past it.
    std::vector<std::pair<std::string, unsigned int>> many;
    for (unsigned int i = 0; i < pool.size(); ++i)
        many.emplace_back(pool[i], i + 1);
    for (unsigned int i = 0; i < 5000; ++i)
        many.emplace_back("filler-" + std::to_string(i) + "-name", 100 + i);
    AI_CNameIndex big;
    big.AddAll(many);
    big.AddAll({{"sn-one-more-name", 99}});
    EXPECT_EQ(big.Near("sn-one-mroe-name", 2), (std::vector<unsigned int>{99}));
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        const unsigned int id = static_cast<unsigned int>(random() % pool.size());
        std::string name = pool[id];
        const std::size_t limit = std::min<std::size_t>(2, name.size() / 3);
        for (std::size_t edit = 0; edit < limit; ++edit) {
            const std::size_t at = random() % name.size();
            if (name[at] >= '0' && name[at] <= '9')
                continue;
            switch (random() % 4) {
            case 0: name.erase(at, 1); break;
            case 1: name.insert(at, 1, 'q'); break;
            case 2: name[at] = 'z'; break;
            default:
                if (at + 1 < name.size() && !(name[at + 1] >= '0' && name[at + 1] <= '9'))
                    std::swap(name[at], name[at + 1]);
            }
        }
        const std::size_t budget = std::min<std::size_t>(2, name.size() / 3) + 1;
        for (const AI_CNameIndex *searched : {&index, &big}) {
            const std::vector<unsigned int> near = searched->Near(name, budget);
            EXPECT_TRUE(std::find(near.begin(), near.end(), id + 1) != near.end())
                << pool[id] << " -> " << name;
        }
    }
    // Nothing near, nothing found; case is ignored.
    EXPECT_TRUE(index.Near("xylophone", 2).empty());
    EXPECT_EQ(index.Near("FOOD-AMOUNT", 0), (std::vector<unsigned int>{3}));
}

// The suggestions of the first diagnostic of a one-file script.
class SuggestionsTest : public DiagnosticsTest {
protected:
    Names Suggested(const std::string &script)
    {
        Write("main.per", script);
        const auto found = Analyze("main.per");
        return found.empty() ? Names{"(no error)"} : found.front().suggestions;
    }
};

TEST_F(SuggestionsTest, EachPlaceOffersWhatItAccepts)
{
    const struct {
        const char *script;
        Names expected;
    } cases[] = {
        // facts in a fact position, actions after the arrow
        {"(defrule (Food-amount > 5) => (do-nothing))", {"food-amount", "wood-amount"}},
        {"(defrule (true) => (do-nothin))", {"do-nothing"}},
        {"(defrule (true) => (food-amount))", {}},
        // a fact where an action stands: the actions near it
        {"(defrule (true) => (resign-))", {"resign"}},
        // the parameter symbols the argument's type accepts
        {"(defrule (true) => (build hous))", {"house"}},
        {"(defrule (true) => (train villagr))", {"villager"}},
        {"(defrule (true) => (research villagr))", {}},
        {"(defrule (food-amount less-tan 5) => (do-nothing))", {"less-than"}},
        // a symbol of the wrong type: its accepted neighbours
        {"(defrule (true) => (build villager))", {}},
        {"(defrule (true) => (train houses))", {}},
        // defines after a block directive
        {"#load-if-defined DEATH-MATH (defrule (true) => (do-nothing)) #end-if",
         {"DEATH-MATCH"}},
        {"#load-if-not-defined regicide (defrule (true) => (do-nothing)) #end-if",
         {"REGICIDE"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Suggested(c.script), c.expected) << c.script;
}

TEST_F(SuggestionsTest, ConstantsWhoseValuesFit)
{
    // goal ids run from 1 to 40: only the constants of such values are
    // offered for the first argument, any value for the second.
    const std::string constants = "(defconst goal-wood 7)\n(defconst goal-wool 70)\n"
                                  "(defconst goal-woad 8)\n";
    EXPECT_EQ(Suggested(constants + "(defrule (goal goal-wod 1) => (do-nothing))"),
              (Names{"goal-woad", "goal-wood"}));
    // ("wool" is two edits from "wod": another word, not offered)
    EXPECT_EQ(Suggested(constants + "(defrule (goal 1 goal-wod) => (do-nothing))"),
              (Names{"goal-woad", "goal-wood"}));
    // a constant's value that is a symbol: the constants near it
    EXPECT_EQ(Suggested(constants + "(defconst x goal-wooo)"), (Names{"goal-wood", "goal-wool"}));
    // a wrong value written by name: the constants that fit, nearest first
    EXPECT_EQ(Suggested(constants + "(defrule (goal goal-wool 1) => (do-nothing))"),
              (Names{"goal-wood"}));
    // A short name in capitals is the author's own constant: no other
    // constant is offered for it, wherever it stands.
    const std::string rush = "(defconst TRUSH 1)\n(defconst DRUSHES 2)\n";
    EXPECT_EQ(Suggested(rush + "(defrule (goal DRUSH 1) => (do-nothing))"), Names{});
    EXPECT_EQ(Suggested(rush + "(defconst x DRUSH)"), Names{});
    EXPECT_EQ(Suggested(rush + "(defrule (goal DRUSHEZ 1) => (do-nothing))"), (Names{"DRUSHES"}));
}

} // namespace
