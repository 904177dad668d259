// Did you mean: the names nearest to one that was not accepted, among those
// that would be accepted where it stands.

#include "fixture.h"

#include "korvax/parser/suggestions_p.h"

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
        {"(defrule (Food-amount > 5) => (do-nothing))", {"food-amount", "wood-amount",
                                                          "gold-amount"}},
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
    EXPECT_EQ(Suggested(constants + "(defrule (goal 1 goal-wod) => (do-nothing))"),
              (Names{"goal-woad", "goal-wood", "goal-wool"}));
    // a constant's value that is a symbol: the constants near it
    EXPECT_EQ(Suggested(constants + "(defconst x goal-wooo)"),
              (Names{"goal-wood", "goal-wool", "goal-woad"}));
    // a wrong value written by name: the constants that fit, nearest first
    EXPECT_EQ(Suggested(constants + "(defrule (goal goal-wool 1) => (do-nothing))"),
              (Names{"goal-wood", "goal-woad"}));
}

} // namespace
