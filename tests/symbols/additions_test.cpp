// SPDX-License-Identifier: MIT
// Vocabulary additions: what one registers, that a refused one registers
// nothing, and that removing them restores the built-in vocabulary exactly.

#include "tests/support/vocabularytest.h"

#include <string>
#include <vector>

namespace {

// Registers vocabulary additions over the built-in tables and checks what lookups, type checks and
// the merged language options then give. Sample() builds a valid addition whose entries refer to
// one another, and the refusal test spoils one thing in a fresh copy per row. Take() copies names
// and type records, so that comparing two snapshots shows whether a call left anything behind. The
// fixture removes the additions before its base rebuilds the built-in vocabulary.
class Additions : public korvaxtest::Vocabulary {
protected:
    void TearDown() override
    {
        AI_RemoveVocabularies();
        korvaxtest::Vocabulary::TearDown();
    }
};

// Every name with its id, and every type record, as the tables stand.
struct Snapshot {
    // Ids are compared along with names, so a name that came back under another id counts as a
    // difference.
    std::vector<std::pair<unsigned int, std::string>> names;
    std::vector<std::string> types;
    friend bool operator==(const Snapshot &, const Snapshot &) = default;
};

Snapshot Take()
{
    Snapshot s;
    for (unsigned int id : AI_SymbolsInRange(0, 4000))
        s.names.emplace_back(id, AI_String(id));
    // Type codes are read from 1 upwards until the first code without a record. The sample's
    // integer type gives "AI_ptPercent 0..100", so a changed bound shows up as well as a new type.
    for (int code = 1; const AI_ParamTypeInfo *t = AI_GetParamType(code); ++code)
        s.types.push_back(std::string(t->pszName) + " " + std::to_string(t->integers.nLow) + ".." +
                          std::to_string(t->integers.nHigh));
    return s;
}

AI_VocabularyAddition Sample()
{
    AI_VocabularyAddition a;
    a.origin = "extra.json";
    // One type is a set of named symbols, the other takes the integers 0 to 100. Both are used by
    // name further down: the fact takes a percent, the action a formation.
    a.types = {{"AI_ptFormation", false, 0, 0, {"line-formation", "box-formation"}, "a formation"},
               {"AI_ptPercent", true, 0, 100, {}, ""}};
    // The new range must contain the built-in one: 1 to 512 is accepted, while the refusal test
    // shows that a high end of 20 is not.
    a.ranges = {{"AI_ptGoalId", 1, 512}};
    a.facts = {{"goal-count", {"AI_ptGoalId", "AI_ptRelOp", "AI_ptPercent"}, "counts goals"}};
    a.actions = {{"set-formation", {"AI_ptFormation"}, ""}};
    // The second parameter joins AI_ptFormation from outside the type's own symbol list, which
    // makes three symbols of that type in all.
    a.params = {{"flaming-camel", "AI_ptUnit", 1263, "a camel"},
                {"wedge-formation", "AI_ptFormation", 0, ""}};
    a.defines = {{"LATER-VERSION", "newer game"}};
    return a;
}

TEST_F(Additions, RegistersEveryKindOfEntry)
{
    AI_VocabularyError error;
    // The call answers 1 on success and 0 on refusal. It is asserted because the lookups below
    // mean nothing without the entries.
    ASSERT_EQ(AI_AddVocabulary(Sample(), error), 1) << error.message;

    const unsigned int fact = AI_Symbol("goal-count");
    ASSERT_TRUE(AI_IsFact(fact));
    const std::vector<int> &params = AI_Fact(fact)->GetParams();
    // Asserted, so that the indexing below stays in range.
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0], AI_ptGoalId);
    // The added type has no constant in the code, so its type code is taken from the fact's
    // parameter list and identified by name.
    EXPECT_STREQ(AI_GetParamType(params[2])->pszName, "AI_ptPercent");
    // The upper bound is inclusive: 100 belongs to the type and 101 does not.
    EXPECT_TRUE(AI_IsOfType(params[2], 100));
    EXPECT_FALSE(AI_IsOfType(params[2], 101));
    EXPECT_STREQ(AI_AddedSymbolOrigin(fact), "extra.json");
    EXPECT_EQ(AI_AddedDescription(fact), "counts goals");

    // The wider goal range, both ends.
    EXPECT_TRUE(AI_IsOfType(AI_ptGoalId, 512));
    EXPECT_FALSE(AI_IsOfType(AI_ptGoalId, 513));

    // The set type accepts its own symbols, declared with it or after.
    const unsigned int action = AI_Symbol("set-formation");
    ASSERT_TRUE(AI_IsAction(action));
    // The set type's code is likewise found through the action that takes it; at() throws if the
    // parameter was lost.
    const int formation = AI_Action(action)->GetParams().at(0);
    for (const char *name : {"line-formation", "box-formation", "wedge-formation"}) {
        const unsigned int id = AI_Symbol(name);
        EXPECT_TRUE(AI_IsParam(id)) << name;
        EXPECT_TRUE(AI_IsOfType(formation, id)) << name;
        EXPECT_FALSE(AI_IsOfType(AI_ptUnit, id)) << name;
    }
    EXPECT_FALSE(AI_IsOfType(formation, AI_Symbol("archer")));

    const unsigned int camel = AI_Symbol("flaming-camel");
    EXPECT_TRUE(AI_IsOfType(AI_ptUnit, camel));
    // The value given in the addition is kept apart from the symbol's id, which is what the type
    // check above uses.
    EXPECT_EQ(AI_AddedParamValue(camel), 1263);
    EXPECT_TRUE(AI_IsDefine(AI_Symbol("LATER-VERSION")));
    // The name is known as a define but does not hold, so the two calls answer differently.
    EXPECT_FALSE(AI_Define(AI_Symbol("LATER-VERSION")));

    // Built-in names are not marked.
    EXPECT_EQ(AI_AddedSymbolOrigin(AI_Symbol("archer")), nullptr);
}

TEST_F(Additions, RemovingRestoresTheBuiltinVocabularyExactly)
{
    const Snapshot before = Take();
    AI_VocabularyError error;
    ASSERT_EQ(AI_AddVocabulary(Sample(), error), 1) << error.message;
    // Without this check the last comparison could pass merely because Take() does not see the
    // addition.
    ASSERT_NE(Take(), before);
    AI_RemoveVocabularies();
    EXPECT_EQ(Take(), before);
    // 41 lies inside the added range of 1 to 512 but outside the built-in one, so this shows that
    // the old bounds are back.
    EXPECT_FALSE(AI_IsOfType(AI_ptGoalId, 41));
    // And the same addition registers again.
    EXPECT_EQ(AI_AddVocabulary(Sample(), error), 1) << error.message;
}

// One fault per row: where it is reported, and that nothing was registered.
TEST_F(Additions, ARefusedAdditionRegistersNothing)
{
    struct Case {
        const char *what;
        // Lambdas without captures convert to this pointer, so each row can carry its own change
        // to the sample.
        void (*spoil)(AI_VocabularyAddition &);
        const char *list;
        std::size_t index;
        const char *field;
        // Position within the field when the field is a list, else -1: the unknown type put at
        // params[1] is reported as item 1.
        int item;
    };
    // A clash is reported at the later of the two entries: the repeated "goal-count" sits behind
    // LATER-VERSION, hence index 1 of the defines. For the reversed range, low becomes 200 while
    // high stays 100, and the error names the high end.
    const Case cases[] = {
        {"fact named like a built-in action", [](AI_VocabularyAddition &a) { a.facts[0].name = "train"; },
         "facts", 0, "name", -1},
        {"parameter named like a built-in unit", [](AI_VocabularyAddition &a) { a.params[1].name = "archer"; },
         "parameters", 1, "name", -1},
        {"the same name twice in the file",
         [](AI_VocabularyAddition &a) { a.defines.push_back({"goal-count", ""}); }, "defines", 1, "name", -1},
        {"unknown parameter type", [](AI_VocabularyAddition &a) { a.facts[0].params[1] = "AI_ptNothing"; },
         "facts", 0, "params", 1},
        {"type named like a built-in type", [](AI_VocabularyAddition &a) { a.types[1].name = "AI_ptValue"; },
         "types", 1, "name", -1},
        {"reversed range", [](AI_VocabularyAddition &a) { a.types[1].nLow = 200; }, "types", 1, "high", -1},
        {"range that narrows", [](AI_VocabularyAddition &a) { a.ranges[0].nHigh = 20; }, "ranges", 0, "high", -1},
        {"range of a type without integers", [](AI_VocabularyAddition &a) { a.ranges[0].type = "AI_ptUnit"; },
         "ranges", 0, "type", -1},
        {"symbol of a type without symbols", [](AI_VocabularyAddition &a) { a.params[0].type = "AI_ptValue"; },
         "parameters", 0, "type", -1},
        {"set type without symbols", [](AI_VocabularyAddition &a) { a.types[0].symbols.clear(); }, "types", 0,
         "symbols", -1},
    };
    const Snapshot before = Take();
    for (const Case &c : cases) {
        // Built anew for each row, so that faults do not pile up.
        AI_VocabularyAddition a = Sample();
        c.spoil(a);
        AI_VocabularyError error;
        EXPECT_EQ(AI_AddVocabulary(a, error), 0) << c.what;
        EXPECT_EQ(error.list, c.list) << c.what;
        EXPECT_EQ(error.nIndex, c.index) << c.what;
        EXPECT_EQ(error.field, c.field) << c.what;
        EXPECT_EQ(error.nItem, c.item) << c.what;
        EXPECT_FALSE(error.message.empty()) << c.what;
        // The one snapshot from before the loop serves every row, so a leftover would show at the
        // row that caused it.
        EXPECT_EQ(Take(), before) << c.what;
    }
}

TEST_F(Additions, ASecondFileCannotReuseTheFirstOnesNames)
{
    AI_VocabularyError error;
    ASSERT_EQ(AI_AddVocabulary(Sample(), error), 1);
    AI_VocabularyAddition second;
    second.origin = "second.json";
    // The valid action stands before the clashing one, so the refusal at index 1 also shows that
    // entries ahead of the fault are not kept.
    second.actions = {{"fresh-action", {"AI_ptPercent"}, ""}, {"goal-count", {}, ""}};
    // Taken with the first file registered, so equality also proves that the refusal leaves that
    // file's entries alone.
    const Snapshot before = Take();
    EXPECT_EQ(AI_AddVocabulary(second, error), 0);
    EXPECT_EQ(error.list, "actions");
    EXPECT_EQ(error.nIndex, 1u);
    EXPECT_EQ(Take(), before);
    // A type of the first file serves the second.
    second.actions.pop_back();
    // With the clash gone, "fresh-action" registers although AI_ptPercent is declared only in the
    // first file.
    EXPECT_EQ(AI_AddVocabulary(second, error), 1) << error.message;
}

TEST_F(Additions, RunningOutOfIdsIsAnError)
{
    AI_VocabularyAddition a;
    for (int i = 0; i < 200; ++i)
        a.facts.push_back({"new-fact-" + std::to_string(i), {}, ""});
    AI_VocabularyError error;
    const Snapshot before = Take();
    EXPECT_EQ(AI_AddVocabulary(a, error), 0);
    EXPECT_EQ(error.list, "facts");
    // 200 - 110 = 90: facts 0 to 89 still find ids, and "new-fact-90" is the first that does not.
    // The check on the snapshot then shows that those 90 were taken back.
    EXPECT_EQ(error.nIndex, static_cast<std::size_t>(200 - 110));
    EXPECT_EQ(Take(), before);
}

} // namespace

// The language options of every registered addition merged, resolved to
// type codes; a refused addition changes none of them, and removing the
// additions turns every one off.
TEST_F(Additions, LanguageOptionsAreMergedOverAdditions)
{
    // With no addition registered, the merged options equal a default-constructed set.
    EXPECT_EQ(AI_RegisteredLanguageOptions(), AI_LanguageOptions());
    AI_VocabularyAddition first = Sample();
    first.options.typedOperands = {{"g", "AI_ptGoalId"}, {"p", "AI_ptPercent"}};
    first.options.numbersForSymbols = {{"AI_ptUnit", 0, 1999}};
    first.options.bStringConstants = true;
    first.options.directiveSymbols = {"UP-EXTENSION"};
    AI_VocabularyError error;
    ASSERT_EQ(AI_AddVocabulary(first, error), 1) << error.message;

    AI_VocabularyAddition second;
    second.origin = "second.json";
    // "g" repeats the first file's prefix with the same type, which is allowed; with another type
    // it would be refused, as the first row below shows for "c".
    second.options.typedOperands = {{"g", "AI_ptGoalId"}, {"c", "AI_ptValue"}};
    second.options.numbersForSymbols = {{"AI_ptFormation", 7, 9}};
    second.options.bDefconstOverFacts = true;
    second.options.bCaseInsensitiveLoads = true;
    second.options.directiveSymbols = {"UP-EXTENSION", "DE-VERSION"};
    ASSERT_EQ(AI_AddVocabulary(second, error), 1) << error.message;

    const AI_LanguageOptions &o = AI_RegisteredLanguageOptions();
    // The sample's types take the codes after the built-in ones.
    const int formation = 38, percent = 39;
    // Guards the literal codes above: if the number of built-in types changes, the test stops here
    // and not at a puzzling mismatch later.
    ASSERT_STREQ(AI_GetParamType(percent)->pszName, "AI_ptPercent");
    // Four declared prefixes merge into three, in the order of first appearance, because "g" is
    // kept once.
    EXPECT_EQ(o.operandPrefixes, (std::vector<AI_LanguageOptions::OperandPrefix>{
                                     {"g", AI_ptGoalId}, {"p", percent}, {"c", AI_ptValue}}));
    EXPECT_EQ(o.OperandType("c"), AI_ptValue);
    // 0 means that the word marks no type.
    EXPECT_EQ(o.OperandType("s"), 0);
    // Both ends of the range count, so 1999 stands for a symbol and 2000 does not.
    EXPECT_TRUE(o.NumberStandsForSymbol(AI_ptUnit, 1999));
    EXPECT_FALSE(o.NumberStandsForSymbol(AI_ptUnit, 2000));
    EXPECT_FALSE(o.NumberStandsForSymbol(AI_ptBuilding, 5));
    EXPECT_TRUE(o.NumberStandsForSymbol(formation, 8));
    // A flag set by either addition is on in the result: the first set the string constants, the
    // second the other two.
    EXPECT_TRUE(o.bStringConstants && o.bDefconstOverFacts && o.bCaseInsensitiveLoads);
    EXPECT_FALSE(o.bDefconstOverParams || o.bLoadsInPlace || o.bBackslashLoadNames);
    EXPECT_EQ(o.directiveSymbols, (std::vector<std::string>{"UP-EXTENSION", "DE-VERSION"}));
    // A directive symbol that is no name yet is a define that never holds;
    // a define stays what it is.
    for (const char *name : {"UP-EXTENSION", "DE-VERSION"})
        EXPECT_EQ(AI_IsDefine(AI_Symbol(name)), 1) << name;

    // Refused: nothing of it is merged.
    using Options = AI_VocabularyAddition::Options;
    struct Case {
        const char *what;
        void (*set)(Options &);
        // An empty field means that the error names the list alone, as for directive symbols,
        // whose entries are plain strings.
        const char *list, *field;
    } cases[] = {
        {"a prefix that marks another type", [](Options &x) { x.typedOperands = {{"c", "AI_ptGoalId"}}; },
         "typedOperands", "word"},
        {"an empty prefix", [](Options &x) { x.typedOperands = {{"", "AI_ptGoalId"}}; }, "typedOperands", "word"},
        {"a prefix the scanner cannot read", [](Options &x) { x.typedOperands = {{"g:", "AI_ptGoalId"}}; },
         "typedOperands", "word"},
        {"a number as a prefix", [](Options &x) { x.typedOperands = {{"-12", "AI_ptGoalId"}}; },
         "typedOperands", "word"},
        {"an unknown type", [](Options &x) { x.typedOperands = {{"t", "AI_ptTime"}}; }, "typedOperands", "type"},
        {"numbers for a type of integers", [](Options &x) { x.numbersForSymbols = {{"AI_ptValue", 0, 1}}; },
         "numbersForSymbols", "type"},
        {"a reversed range", [](Options &x) { x.numbersForSymbols = {{"AI_ptUnit", 5, 1}}; },
         "numbersForSymbols", "high"},
        {"an empty directive symbol", [](Options &x) { x.directiveSymbols = {""}; }, "directiveSymbols", ""},
        {"a directive symbol that names a fact", [](Options &x) { x.directiveSymbols = {"true"}; },
         "directiveSymbols", ""},
    };
    // A copy, so that a wrongly merged option cannot change the expected value along with the
    // actual one.
    const AI_LanguageOptions before = o;
    for (Case &c : cases) {
        AI_VocabularyAddition third;
        c.set(third.options);
        // A valid option beside the faulty one: if a refused addition were merged in part, this
        // flag would turn on and the comparison below would fail.
        third.options.bLoadsInPlace = true;
        EXPECT_EQ(AI_AddVocabulary(third, error), 0) << c.what;
        EXPECT_EQ(error.list, c.list) << c.what;
        EXPECT_EQ(error.field, c.field) << c.what;
        EXPECT_EQ(AI_RegisteredLanguageOptions(), before) << c.what;
    }

    AI_RemoveVocabularies();
    EXPECT_EQ(AI_RegisteredLanguageOptions(), AI_LanguageOptions());
    // 0 is the answer for an unknown name: the define made for the directive symbol goes with the
    // additions.
    EXPECT_EQ(AI_Symbol("UP-EXTENSION"), 0u);
}
