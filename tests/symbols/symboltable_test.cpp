// SPDX-License-Identifier: MIT
// The symbol table's lookups, classification, registration and
// removal, with its quirks.

#include "tests/support/vocabularytest.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using korvaxtest::Vocabulary;
using korvaxtest::EmptyTables;
using korvaxtest::CountRegistered;
using korvaxtest::CountIds;

// Taken before any test runs (static initialisation of this program): the
// first constant registered in a process gets 4001.
unsigned int const kFirstConstantOfProcess = [] {
    // This runs before main, so no test can take an id first. Deleting the constant at once
    // removes the symbol but not the step of the counter, so constants added by the tests get 4002
    // or higher.
    unsigned int id = AI_AddConstant("first-constant-of-process", 1);
    AI_DeleteConstants();
    return id;
}();

// The id is only compared here, not requested. A constant added inside a test would get an id that
// depends on which tests ran before it.
TEST(SymbolTableProcess, FirstConstantGets4001)
{
    EXPECT_EQ(kFirstConstantOfProcess, 4001u);
}

// --- not-found answers --------------------------------------------------

TEST_F(EmptyTables, EveryLookupGivesItsNotFoundAnswer)
{
    EXPECT_EQ(AI_Symbol("true"), 0u);
    EXPECT_EQ(AI_Symbol(""), 0u);
    EXPECT_EQ(AI_String(300), "");
    EXPECT_EQ(AI_Fact(300), nullptr);
    EXPECT_EQ(AI_Action(500), nullptr);
    EXPECT_EQ(AI_Constant(4001, 0), AI_NoValue);
    // AI_NoValue is the smallest 32-bit int. It is written as a subtraction because 2147483648
    // does not fit in an int. A constant whose value is that number reads the same as one with no
    // value.
    EXPECT_EQ(AI_NoValue, -2147483647 - 1);
    // One id from each class range, and 0, which is in none. Every predicate and every single
    // removal is asked about all of them, so each answers for its own range and for the others. A
    // removal returns 0 when nothing is registered under the id.
    for (unsigned int id : {0u, 100u, 300u, 500u, 1100u, 4001u}) {
        EXPECT_EQ(AI_IsDefine(id), 0) << id;
        EXPECT_EQ(AI_IsFact(id), 0) << id;
        EXPECT_EQ(AI_IsAction(id), 0) << id;
        EXPECT_EQ(AI_IsParam(id), 0) << id;
        EXPECT_EQ(AI_IsConstant(id), 0) << id;
        EXPECT_EQ(AI_DeleteFact(id), 0) << id;
        EXPECT_EQ(AI_DeleteAction(id), 0) << id;
        EXPECT_EQ(AI_DeleteDefine(id), 0) << id;
        EXPECT_EQ(AI_DeleteParam(id), 0) << id;
        EXPECT_EQ(AI_DeleteConstant(id), 0) << id;
    }
}

TEST_F(Vocabulary, NotFoundAnswersWithTheBuiltins)
{
    EXPECT_EQ(AI_Symbol(""), 0u);
    // A null name is answered like an unknown one.
    EXPECT_EQ(AI_Symbol(nullptr), 0u);
    EXPECT_EQ(AI_String(0), "");
    EXPECT_EQ(AI_String(1500), "");
    // A fact lookup does not fall through to the action table: 600 has a record, but only
    // AI_Action finds it.
    EXPECT_EQ(AI_Fact(600), nullptr); // 600 is an action
    EXPECT_NE(AI_Action(600), nullptr);
    EXPECT_EQ(AI_Action(300), nullptr);
    EXPECT_EQ(AI_Constant(300, 0), AI_NoValue); // a fact's id
}

// --- case-sensitive names -----------------------------------------------

TEST_F(Vocabulary, NamesAreCaseSensitive)
{
    struct Case {
        const char *name;
        unsigned int id;
    };
    // The upper-case and lower-case spellings are separate symbols with ids in different classes,
    // for example 100, a define, and 321, a fact. The rows with a space or a missing last letter
    // show that names are neither trimmed nor matched by prefix.
    const Case cases[] = {
        {"DEATH-MATCH", 100}, {"death-match", 321}, {"Death-Match", 0},
        {"DEATH-match", 0},   {"death-MATCH", 0},   {"dEATH-MATCH", 0},
        {"REGICIDE", 101},    {"regicide", 332},    {"Regicide", 0},
        {"SCENARIO-MAP", 155}, {"scenario-map", 2115}, {"Scenario-Map", 0},
        {"TRUE", 0},          {"true", 300},        {"True", 0},
        {"death-match ", 0},  {" death-match", 0},  {"death-matc", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AI_Symbol(c.name), c.id) << c.name;
}

TEST_F(Vocabulary, EveryMixOfCaseOfDeathMatchButTwoIsUnknown)
{
    std::string const lower = "death-match";
    // Positions of the letters only. The hyphen has no case, so the ten remaining positions give
    // 2^10 = 1024 spellings.
    std::vector<size_t> letters;
    for (size_t i = 0; i < lower.size(); ++i)
        if (lower[i] != '-')
            letters.push_back(i);
    int found = 0;
    for (unsigned mask = 0; mask < (1u << letters.size()); ++mask) {
        std::string name = lower;
        // Bit b of the mask raises the b-th letter. Mask 0 leaves death-match, mask 1 gives
        // Death-match and mask 1023 gives DEATH-MATCH.
        for (size_t b = 0; b < letters.size(); ++b)
            if (mask & (1u << b))
                name[letters[b]] = static_cast<char>(name[letters[b]] - 'a' + 'A');
        unsigned int id = AI_Symbol(name.c_str());
        if (name == "death-match")
            EXPECT_EQ(id, 321u);
        else if (name == "DEATH-MATCH")
            EXPECT_EQ(id, 100u);
        else
            EXPECT_EQ(id, 0u) << name;
        found += id != 0;
    }
    // The count shows that both known spellings came up in the loop; the branches alone would also
    // pass if one of them were never built.
    EXPECT_EQ(found, 2);
}

// --- classification ranges ----------------------------------------------

TEST_F(EmptyTables, ClassificationIsRangeAndIdTableOnly)
{
    // Every probe is registered the same way (AI_AddParam, which tests
    // nothing); only the id's range decides the class.
    struct Case {
        unsigned int id;
        // The expected answers of the five predicates. No row has more than one 1, as the ranges
        // do not overlap.
        int define, fact, action, param, constant;
    };
    // The probes are the two ends of each range and of the gaps between them. Ids 700 to 1099 and
    // 3500 to 4000 belong to no class even when registered, and constants run from 4001 up to the
    // largest unsigned value.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},       {99, 0, 0, 0, 0, 0},
        {100, 1, 0, 0, 0, 0},     {299, 1, 0, 0, 0, 0},
        {300, 0, 1, 0, 0, 0},     {499, 0, 1, 0, 0, 0},
        {500, 0, 0, 1, 0, 0},     {699, 0, 0, 1, 0, 0},
        {700, 0, 0, 0, 0, 0},     {1099, 0, 0, 0, 0, 0},
        {1100, 0, 0, 0, 1, 0},    {3499, 0, 0, 0, 1, 0},
        {3500, 0, 0, 0, 0, 0},    {4000, 0, 0, 0, 0, 0},
        {4001, 0, 0, 0, 0, 1},    {UINT_MAX, 0, 0, 0, 0, 1},
    };
    for (const auto &c : cases) {
        std::string name = "probe-" + std::to_string(c.id);
        AI_AddParam(c.id, name.c_str());
    }
    for (const auto &c : cases) {
        EXPECT_EQ(AI_IsDefine(c.id), c.define) << c.id;
        EXPECT_EQ(AI_IsFact(c.id), c.fact) << c.id;
        EXPECT_EQ(AI_IsAction(c.id), c.action) << c.id;
        EXPECT_EQ(AI_IsParam(c.id), c.param) << c.id;
        EXPECT_EQ(AI_IsConstant(c.id), c.constant) << c.id;
    }
    // A fact id registered with AI_AddParam is a fact but has no record.
    EXPECT_EQ(AI_Fact(300), nullptr);
    // A constant id registered without a value list has no value.
    EXPECT_EQ(AI_Constant(4001, 0), AI_NoValue);
}

TEST_F(Vocabulary, InRangeButUnregisteredIsNotOfTheClass)
{
    // These ids lie inside a class range but have no symbol, so the range alone is not enough.
    // 2306, for example, follows directly on the last relational operator, 2305.
    EXPECT_EQ(AI_IsParam(1500), 0);
    EXPECT_EQ(AI_IsParam(2306), 0);
    EXPECT_EQ(AI_IsFact(302), 0);
    EXPECT_EQ(AI_IsAction(521), 0);
    EXPECT_EQ(AI_IsDefine(102), 0);
    EXPECT_EQ(AI_IsConstant(4000), 0);
    // 4000 is one below the first constant id and above the last parameter id, 3499.
    AI_AddParam(4000, "not-a-constant");
    EXPECT_EQ(AI_IsConstant(4000), 0); // whatever is registered
    EXPECT_EQ(AI_IsParam(4000), 0);
}

// --- registration and round trips ---------------------------------------

TEST_F(EmptyTables, RegistrationRoundTrips)
{
    struct Case {
        // Function pointers pair each registration function with the predicate that must accept
        // its id, so one loop serves defines and parameters.
        void (*add)(unsigned int, const char *);
        unsigned int id;
        const char *name;
        int (*is)(unsigned int);
    };
    const Case cases[] = {
        {AI_AddDefine, 100, "A-DEFINE", AI_IsDefine},
        {AI_AddDefine, 299, "LAST-DEFINE", AI_IsDefine},
        {AI_AddParam, 1100, "first-param", AI_IsParam},
        {AI_AddParam, 3499, "last-param", AI_IsParam},
        {AI_AddParam, 2000, "", AI_IsParam}, // an empty name is a name
    };
    for (const auto &c : cases) {
        c.add(c.id, c.name);
        EXPECT_EQ(AI_Symbol(c.name), c.id) << c.name;
        EXPECT_EQ(AI_String(c.id), c.name) << c.id;
        EXPECT_EQ(c.is(c.id), 1) << c.id;
    }
    // AI_String returns an empty string for this id and for a missing one alike, so only the
    // predicates and the type check show that 2000 is registered.
    EXPECT_EQ(AI_IsOfType(AI_ptMapSize, 2000u), 1); // registered, empty name
}

TEST_F(EmptyTables, FactAndActionRegistrationBuildsRecords)
{
    // The 0 between the two codes is dropped when the record is built, so the fact has two
    // parameters and not three.
    AI_AddFact(310, "ev", AI_ptEventType, 0, AI_ptEventId, 0, 0, 0);
    AI_AddAction(513, "say", AI_ptPlayer, AI_ptString, 0, 0, 0, 0);
    AI_CFunction const *fact = AI_Fact(310);
    AI_CFunction const *action = AI_Action(513);
    ASSERT_NE(fact, nullptr);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(fact->GetSID(), 310u);
    EXPECT_STREQ(fact->GetName(), "ev");
    EXPECT_EQ(fact->GetParams(), (std::vector<int>{AI_ptEventType, AI_ptEventId}));
    EXPECT_EQ(action->GetParams(), (std::vector<int>{AI_ptPlayer, AI_ptString}));
    EXPECT_EQ(AI_Symbol("ev"), 310u);
    EXPECT_EQ(AI_IsFact(310), 1);
    EXPECT_EQ(AI_IsAction(513), 1);
    // The fact and action tables are apart.
    EXPECT_EQ(AI_Action(310), nullptr);
    // The lookups depend on the table the record went into: each id is found by its own function
    // and by no other.
    EXPECT_EQ(AI_Fact(513), nullptr);
}

TEST_F(EmptyTables, NamesAreCopied)
{
    char buffer[] = "copied-name";
    AI_AddParam(1150, buffer);
    // The same buffer names two ids, so the copy is checked in both places that hold a name: the
    // symbol table's entry for 1150 and the fact's own record.
    AI_AddFact(300, buffer, 0, 0, 0, 0, 0, 0);
    buffer[0] = 'X';
    EXPECT_EQ(AI_String(1150), "copied-name");
    EXPECT_STREQ(AI_Fact(300)->GetName(), "copied-name");
    // If the table had kept the pointer, the altered spelling would now be found.
    EXPECT_EQ(AI_Symbol("Xopied-name"), 0u);
}

TEST_F(Vocabulary, AddFactReplacesTheRecord)
{
    // Registering the same id again swaps the whole record. The new parameters are not appended to
    // the old ones, and the name goes on leading to 300.
    AI_AddFact(300, "true", AI_ptRelOp, AI_ptValue, 0, 0, 0, 0);
    ASSERT_NE(AI_Fact(300), nullptr);
    EXPECT_EQ(AI_Fact(300)->GetParams(), (std::vector<int>{1, 2}));
    AI_AddAction(530, "disable-self", AI_ptValue, 0, 0, 0, 0, 0);
    EXPECT_EQ(AI_Action(530)->GetParams(), (std::vector<int>{2}));
    EXPECT_EQ(AI_Symbol("true"), 300u);
}

TEST_F(EmptyTables, ReRegisteringANameMovesItAndLeavesTheOldReverseEntry)
{
    // Names lead to ids and ids lead back to names through separate entries. The second call
    // overwrites the entry for the name but does not look for the id that held it before, so 1150
    // and 1151 both read back as "moved".
    AI_AddParam(1150, "moved");
    AI_AddParam(1151, "moved");
    EXPECT_EQ(AI_Symbol("moved"), 1151u);
    EXPECT_EQ(AI_String(1151), "moved");
    EXPECT_EQ(AI_String(1150), "moved"); // left in place
    EXPECT_EQ(AI_IsParam(1150), 1);
    // Removing the old id drops the name, which now belonged to 1151.
    EXPECT_EQ(AI_DeleteParam(1150), 1);
    // The removal erases the name recorded for 1150 without checking where that name leads. 1151
    // is then still registered by id but can no longer be found by name.
    EXPECT_EQ(AI_Symbol("moved"), 0u);
    EXPECT_EQ(AI_String(1151), "moved");
    EXPECT_EQ(AI_IsParam(1151), 1);
}

TEST_F(EmptyTables, RegisteringAnIdUnderAnotherNameKeepsTheOldName)
{
    // The second call replaces the name recorded for 1150, but the entry for "old" is not looked
    // up and goes on leading there.
    AI_AddParam(1150, "old");
    AI_AddParam(1150, "new");
    EXPECT_EQ(AI_String(1150), "new");
    EXPECT_EQ(AI_Symbol("new"), 1150u);
    EXPECT_EQ(AI_Symbol("old"), 1150u); // still mapped to the id
    // The removal takes the name from the id's entry, which is "new" by now. "old" therefore
    // survives and leads to an id that has no name any more.
    EXPECT_EQ(AI_DeleteParam(1150), 1);
    EXPECT_EQ(AI_Symbol("new"), 0u);
    EXPECT_EQ(AI_Symbol("old"), 1150u); // only the current name is dropped
    EXPECT_EQ(AI_String(1150), "");
}

// --- constants ----------------------------------------------------------

TEST_F(Vocabulary, ConstantsCountUpAndHoldValues)
{
    // The counter runs on from test to test, so only the lower bound and the step of one between
    // neighbours can be expected, not exact ids.
    unsigned int a = AI_AddConstant("const-a", 5);
    unsigned int b = AI_AddConstant("const-b", -7);
    EXPECT_GT(a, 4000u);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(AI_Symbol("const-a"), a);
    EXPECT_EQ(AI_String(b), "const-b");
    EXPECT_EQ(AI_IsConstant(a), 1);
    EXPECT_EQ(AI_IsConstant(b), 1);
    EXPECT_EQ(AI_Constant(a, 0), 5);
    EXPECT_EQ(AI_Constant(b, 0), -7);

    AI_AddConstantValue(a, 6);
    // AI_NoValue is accepted as a value, but index 2 then reads the same as index 3 past the end.
    // A reader who stops at AI_NoValue cannot tell the two apart.
    AI_AddConstantValue(a, AI_NoValue);
    EXPECT_EQ(AI_Constant(a, 0), 5);
    EXPECT_EQ(AI_Constant(a, 1), 6);
    EXPECT_EQ(AI_Constant(a, 2), AI_NoValue);
    // Outside the list: the no-value mark.
    EXPECT_EQ(AI_Constant(a, 3), AI_NoValue);
    // The index is signed, so a negative one has to be refused as well as one that is too large.
    EXPECT_EQ(AI_Constant(a, -1), AI_NoValue);
    EXPECT_EQ(AI_Constant(a, INT_MAX), AI_NoValue);
    EXPECT_EQ(AI_Constant(b, 1), AI_NoValue);
}

// A constant beside a built-in symbol of the same name: the name still
// leads to the symbol, before and after the constant is removed, whichever
// way it is.
TEST_F(Vocabulary, AShadowConstantLeavesTheNameToTheSymbol)
{
    const unsigned int archer = AI_Symbol("archer");
    // The first pass removes the constant by its id, the second with the whole class. The second
    // pass also shows that a symbol can be shadowed again after its constant has gone.
    for (const bool bAll : {false, true}) {
        // The shadow constant is tied to the symbol's id. It reads back under the same name, but
        // the name itself is not moved to it, unlike with AI_AddConstant.
        const unsigned int c = AI_AddShadowConstant(archer, 4);
        EXPECT_EQ(AI_ShadowConstant(archer), c);
        EXPECT_EQ(AI_IsConstant(c), 1);
        EXPECT_EQ(AI_String(c), "archer");
        EXPECT_EQ(AI_Constant(c, 0), 4);
        EXPECT_EQ(AI_Symbol("archer"), archer);
        if (bAll)
            AI_DeleteConstants();
        else
            EXPECT_EQ(AI_DeleteConstant(c), 1);
        // The link has to go together with the constant, or the symbol would go on answering with
        // an id that is no longer registered.
        EXPECT_EQ(AI_ShadowConstant(archer), 0u);
        EXPECT_EQ(AI_IsConstant(c), 0);
        // Removing an id normally erases its name too. Here the name leads to the symbol, so it
        // must survive the removal of the constant.
        EXPECT_EQ(AI_Symbol("archer"), archer);
        EXPECT_EQ(AI_String(archer), "archer");
    }
}

TEST_F(Vocabulary, AddConstantDoesNotLookTheNameUp)
{
    unsigned int first = AI_AddConstant("twice", 1);
    unsigned int second = AI_AddConstant("twice", 2);
    // Each call takes a new id even for a name already in use. The name moves to the newer
    // constant, while the older one keeps its value and can be reached by id only.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(AI_Symbol("twice"), second);
    EXPECT_EQ(AI_String(first), "twice"); // the old reverse entry stays
    EXPECT_EQ(AI_Constant(first, 0), 1);
    EXPECT_EQ(AI_Constant(second, 0), 2);
    // Even a built-in name can be taken over (the callers look first).
    unsigned int c = AI_AddConstant("true", 3);
    // Only the name has moved. Fact 300 stays registered with its record, but "true" no longer
    // leads to it.
    EXPECT_EQ(AI_Symbol("true"), c);
    EXPECT_EQ(AI_IsFact(300), 1);
    EXPECT_NE(AI_Fact(300), nullptr);
}

TEST_F(Vocabulary, AddConstantValueWithoutAListChangesNothing)
{
    // The pointer is kept to show below that the fact's record is neither replaced nor released by
    // the refused calls.
    AI_CFunction const *fact = AI_Fact(300);
    AI_AddConstantValue(300, 9);    // a fact
    AI_AddConstantValue(4000, 9);   // nothing there
    AI_AddConstantValue(999999, 9); // beyond the counter
    EXPECT_EQ(AI_Constant(300, 0), AI_NoValue);
    EXPECT_EQ(AI_Constant(4000, 0), AI_NoValue);
    EXPECT_EQ(AI_Constant(999999, 0), AI_NoValue);
    EXPECT_EQ(AI_IsConstant(999999), 0);
    EXPECT_EQ(AI_String(999999), "");
    EXPECT_EQ(AI_Fact(300), fact);
    EXPECT_EQ(AI_IsFact(300), 1);
    // The built-in symbols number 777: 66 defines, 110 facts, 54 actions and 547 parameters. An
    // entry created by one of the calls above within the scanned ids would raise the count.
    EXPECT_EQ(CountRegistered(0, 5000), 777);
}

TEST_F(Vocabulary, CounterSurvivesDeleteConstants)
{
    unsigned int a = AI_AddConstant("gone-a", 1);
    unsigned int b = AI_AddConstant("gone-b", 2);
    AI_DeleteConstants();
    EXPECT_EQ(AI_Symbol("gone-a"), 0u);
    EXPECT_EQ(AI_Symbol("gone-b"), 0u);
    EXPECT_EQ(AI_String(a), "");
    EXPECT_EQ(AI_IsConstant(a), 0);
    EXPECT_EQ(AI_Constant(a, 0), AI_NoValue);
    EXPECT_EQ(AI_Constant(b, 0), AI_NoValue);
    // The built-ins are untouched.
    EXPECT_EQ(CountRegistered(0, 5000), 777);
    // Never a freed id: the next constant gets the next higher one.
    unsigned int c = AI_AddConstant("gone-a", 3);
    // The name is the same as before but the id is not, so an id kept from before the removal
    // cannot come to mean a new constant.
    EXPECT_EQ(c, b + 1);
    EXPECT_EQ(AI_Symbol("gone-a"), c);
}

// Emptying every table does not restart the counter either: the next constant follows the last one
// given out.
TEST_F(Vocabulary, CounterSurvivesDeleteAll)
{
    unsigned int a = AI_AddConstant("before-reset", 1);
    AI_DeleteAll();
    EXPECT_EQ(AI_Symbol("before-reset"), 0u);
    unsigned int b = AI_AddConstant("after-reset", 1);
    EXPECT_EQ(b, a + 1);
}

TEST_F(Vocabulary, DeleteConstant)
{
    unsigned int a = AI_AddConstant("one-constant", 4);
    unsigned int b = AI_AddConstant("other-constant", 5);
    EXPECT_EQ(AI_DeleteConstant(a), 1);
    // The first removal took the registration away, so a repeated one finds nothing and returns 0.
    EXPECT_EQ(AI_DeleteConstant(a), 0);
    EXPECT_EQ(AI_Symbol("one-constant"), 0u);
    EXPECT_EQ(AI_Constant(a, 0), AI_NoValue);
    EXPECT_EQ(AI_Constant(b, 0), 5);
    AI_AddConstantValue(a, 1); // no list any more: no change
    EXPECT_EQ(AI_Constant(a, 0), AI_NoValue);
}

// --- removal ------------------------------------------------------------

TEST_F(Vocabulary, DeleteFact)
{
    EXPECT_EQ(AI_DeleteFact(302), 0); // never registered
    EXPECT_EQ(AI_DeleteFact(300), 1);
    EXPECT_EQ(AI_Symbol("true"), 0u);
    EXPECT_EQ(AI_String(300), "");
    EXPECT_EQ(AI_Fact(300), nullptr);
    EXPECT_EQ(AI_IsFact(300), 0);
    EXPECT_EQ(AI_DeleteFact(300), 0);
    // The neighbouring fact shows that only the one id was removed.
    EXPECT_EQ(AI_IsFact(301), 1);
}

TEST_F(Vocabulary, DeleteAction)
{
    // 521 is in the action range but was never registered, so there is nothing to remove.
    EXPECT_EQ(AI_DeleteAction(521), 0);
    EXPECT_EQ(AI_DeleteAction(600), 1);
    EXPECT_EQ(AI_Symbol("do-nothing"), 0u);
    EXPECT_EQ(AI_Action(600), nullptr);
    EXPECT_EQ(AI_IsAction(600), 0);
    EXPECT_EQ(AI_DeleteAction(600), 0);
}

TEST_F(Vocabulary, DeleteDefineAndParam)
{
    // Removing the define takes away the upper-case spelling only; the lower-case fact 321 has an
    // entry of its own. The same holds the other way round for parameter 2115 and define 155
    // below.
    EXPECT_EQ(AI_DeleteDefine(100), 1);
    EXPECT_EQ(AI_Symbol("DEATH-MATCH"), 0u);
    EXPECT_EQ(AI_Symbol("death-match"), 321u);
    EXPECT_EQ(AI_IsDefine(100), 0);
    EXPECT_EQ(AI_DeleteDefine(100), 0);
    EXPECT_EQ(AI_DeleteParam(2115), 1);
    EXPECT_EQ(AI_Symbol("scenario-map"), 0u);
    EXPECT_EQ(AI_Symbol("SCENARIO-MAP"), 155u);
    // 2115 is still within the range of AI_ptMapType, 2100 to 2199, but the type check wants a
    // registered id as well.
    EXPECT_EQ(AI_IsOfType(AI_ptMapType, 2115u), 0);
    EXPECT_EQ(AI_DeleteParam(1500), 0);
}

TEST_F(Vocabulary, SingleRemovalIgnoresTheIdsClass)
{
    // A parameter symbol removed with AI_DeleteFact.
    EXPECT_EQ(AI_DeleteFact(2200), 1);
    EXPECT_EQ(AI_Symbol("any-ally"), 0u);
    EXPECT_EQ(AI_IsParam(2200), 0);
    // A define removed with AI_DeleteConstant, an action with
    // AI_DeleteDefine.
    EXPECT_EQ(AI_DeleteConstant(101), 1);
    EXPECT_EQ(AI_IsDefine(101), 0);
    EXPECT_EQ(AI_DeleteDefine(601), 1);
    EXPECT_EQ(AI_IsAction(601), 0);
    // Only the matching table's record is released: the action's record
    // outlives its name.
    EXPECT_NE(AI_Action(601), nullptr);
    EXPECT_EQ(AI_DeleteParam(301), 1);
    EXPECT_EQ(AI_IsFact(301), 0);
    // AI_IsFact goes by the registration and AI_Fact by the record, so after a removal of the
    // wrong class the two disagree.
    EXPECT_NE(AI_Fact(301), nullptr);
    // A constant removed with AI_DeleteFact keeps its value list.
    unsigned int c = AI_AddConstant("kept-values", 8);
    EXPECT_EQ(AI_DeleteFact(c), 1);
    EXPECT_EQ(AI_IsConstant(c), 0);
    // The value list is looked up without asking whether the id is still registered.
    EXPECT_EQ(AI_Constant(c, 0), 8);
    // The class removals release what is left.
    AI_DeleteFacts();
    AI_DeleteActions();
    AI_DeleteConstants();
    // The records and the value list go although their ids had already lost their names, so the
    // class removals do not depend on the registration.
    EXPECT_EQ(AI_Fact(301), nullptr);
    EXPECT_EQ(AI_Action(601), nullptr);
    EXPECT_EQ(AI_Constant(c, 0), AI_NoValue);
}

TEST_F(Vocabulary, DeleteFactsTouchesOnlyFacts)
{
    AI_DeleteFacts();
    EXPECT_EQ(CountIds(0, 5000, AI_IsFact), 0);
    // The records are counted apart from the registrations, since either could be left behind
    // without the other.
    EXPECT_EQ(CountIds(0, 5000, [](unsigned id) { return AI_Fact(id) != nullptr; }), 0);
    EXPECT_EQ(CountIds(0, 5000, AI_IsAction), 54);
    EXPECT_EQ(CountIds(0, 5000, AI_IsDefine), 66);
    EXPECT_EQ(CountIds(0, 5000, AI_IsParam), 547);
    // The two spellings are in different classes: 321 is a fact and has gone, 100 is a define and
    // stays.
    EXPECT_EQ(AI_Symbol("death-match"), 0u);
    EXPECT_EQ(AI_Symbol("DEATH-MATCH"), 100u);
    AI_DeleteFacts(); // again: nothing left to do
    // 777 built-in symbols less the 110 facts.
    EXPECT_EQ(CountRegistered(0, 5000), 667);
}

TEST_F(Vocabulary, DeleteActionsTouchesOnlyActions)
{
    // A constant is added because the built-in vocabulary has none to show that constants are
    // spared.
    unsigned int c = AI_AddConstant("survivor", 1);
    AI_DeleteActions();
    EXPECT_EQ(CountIds(0, 5000, AI_IsAction), 0);
    EXPECT_EQ(AI_Action(500), nullptr);
    EXPECT_EQ(CountIds(0, 5000, AI_IsFact), 110);
    EXPECT_EQ(AI_Constant(c, 0), 1);
    EXPECT_EQ(AI_IsConstant(c), 1);
}

TEST_F(Vocabulary, DeleteConstantsTouchesOnlyConstants)
{
    for (int i = 0; i < 50; ++i)
        AI_AddConstant(("many-" + std::to_string(i)).c_str(), i);
    AI_DeleteConstants();
    // The count covers the entries by id and the lookup after it the entries by name; a removal
    // has to clear both.
    EXPECT_EQ(CountRegistered(0, 5000), 777);
    EXPECT_EQ(AI_Symbol("many-0"), 0u);
}

TEST_F(Vocabulary, DeleteAllThenReRegistration)
{
    unsigned int c = AI_AddConstant("const-before-all", 1);
    // 4000 belongs to no class, so going through the five classes would miss it. AI_DeleteAll has
    // to remove it all the same.
    AI_AddParam(4000, "odd-one");
    AI_DeleteAll();
    EXPECT_EQ(AI_Symbol("true"), 0u);
    EXPECT_EQ(AI_IsFact(300), 0);
    EXPECT_EQ(AI_Fact(300), nullptr);
    EXPECT_EQ(AI_Action(500), nullptr);
    EXPECT_EQ(AI_Constant(c, 0), AI_NoValue);
    EXPECT_EQ(AI_Symbol("odd-one"), 0u);
    // The bound follows c because the counter grows from test to test and the scan has to reach
    // the constant's own id.
    EXPECT_EQ(CountRegistered(0, c + 1), 0);

    // The built-in symbols have fixed ids, so after a full removal they come back under the same
    // ones, unlike constants. The count at the end shows that the set is complete again.
    AI_AddBuiltins();
    EXPECT_EQ(AI_Symbol("true"), 300u);
    EXPECT_EQ(AI_IsFact(300), 1);
    ASSERT_NE(AI_Fact(300), nullptr);
    EXPECT_EQ(AI_Fact(300)->GetParams().size(), 0u);
    EXPECT_EQ(CountRegistered(0, 5000), 777);
}

} // namespace
