// SPDX-License-Identifier: MIT
// The root of the object family, run-time class records and the typed lists.

#include "support.h"

#include "korvax/base/random.h"
#include "korvax/model/model.h"
#include "korvax/strategy/strategy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace model_test {

// Checks the base object class, the class records with their factories, and the containers for
// conditions, actions, commands, expressions and load options. It also defines DrawFor and
// FixedDraw, which tests combine to steer a random choice: the first finds a raw draw for a wanted
// number, the second serves that draw until its scope ends. Several list tests use probes that
// write each call into a Log, which is then compared with the expected order. GoogleTest takes
// ownership of the registered Vocabulary, so nothing here deletes it.
const ::testing::Environment *const g_vocabulary =
    ::testing::AddGlobalTestEnvironment(new Vocabulary);

// Searches upwards for the smallest raw draw that scales to x, with the cast cutting off the
// fraction. For 50 it returns 16384, as 16383 scales to about 49.998 and becomes 49. An x that no
// draw reaches, such as 101, records a failure that doesn't stop the test, and the caller goes on
// with draw 0.
int DrawFor(int x)
{
    for (int r = 0; r <= 32767; ++r)
        if (static_cast<int>(r * (1.0 / 32767) * 100) == x)
            return r;
    ADD_FAILURE() << "no draw gives " << x;
    return 0;
}

namespace {
// FixedSource takes no argument, so the draw it serves has to sit at namespace scope. FixedDraw
// objects share it, and the latest constructor wins.
int g_fixedDraw = 0;
int FixedSource()
{
    return g_fixedDraw;
}
} // namespace

// Stores the draw before installing the source, so the source can't return an earlier value. From
// then on it gives the same r however often it is called.
FixedDraw::FixedDraw(int r)
{
    g_fixedDraw = r;
    korvax::SetRandomSource(FixedSource);
}

// Passes null instead of the source that was set before, so FixedDraw objects don't nest: the end
// of an inner one also ends the effect of an outer one.
FixedDraw::~FixedDraw()
{
    korvax::SetRandomSource(nullptr);
}

namespace {

TEST(ObjectRoot, DescribesItselfHasNoChildrenPrintsNothing)
{
    AI_CObject object;
    EXPECT_EQ(object.GetDescription(), "object");
    AI_CObjectList children{&object};
    object.GetObjects(children);
    EXPECT_EQ(children.size(), 1u);
    EXPECT_EQ(Print(object, 3), "");
}

TEST(ObjectRoot, OffsetWritesOneTabPerLevel)
{
    // Zero and negative levels share one rule and write nothing, so a caller may pass a level
    // below 0.
    const struct {
        int level;
        const char *text;
    } cases[] = {{3, "\t\t\t"}, {1, "\t"}, {0, ""}, {-1, ""}, {-100, ""}};
    AI_CObject object;
    for (const auto &c : cases) {
        std::ostringstream os;
        object.Offset(os, c.level);
        EXPECT_EQ(os.str(), c.text) << c.level;
    }
}

// Every class of the family: its record's name, its base's record, a
// factory, and no schema.
TEST(RuntimeClass, NamesBasesAndFactories)
{
    // The base column ties the rows into a tree: AI_CTestCE leads to AI_CCE, that to AI_CObject,
    // and that to CObject. A class added to the family needs a row here to be covered by these
    // checks.
    const struct {
        const CRuntimeClass *cls;
        const char *name;
        const CRuntimeClass *base;
    } cases[] = {
        {RUNTIME_CLASS(AI_CObject), "AI_CObject", RUNTIME_CLASS(CObject)},
        {RUNTIME_CLASS(AI_CActionList), "AI_CActionList", RUNTIME_CLASS(AI_CObject)},
        {RUNTIME_CLASS(AI_CCEList), "AI_CCEList", RUNTIME_CLASS(AI_CObject)},
        {RUNTIME_CLASS(AI_CCommandList), "AI_CCommandList", RUNTIME_CLASS(AI_CObject)},
        {RUNTIME_CLASS(AI_CExprList), "AI_CExprList", RUNTIME_CLASS(AI_CObject)},
        {RUNTIME_CLASS(AI_CLoadOptionList), "AI_CLoadOptionList", RUNTIME_CLASS(AI_CObject)},
        {RUNTIME_CLASS(AI_CCE), "AI_CCE", RUNTIME_CLASS(AI_CObject)},
        {RUNTIME_CLASS(AI_CTestCE), "AI_CTestCE", RUNTIME_CLASS(AI_CCE)},
        {RUNTIME_CLASS(AI_COpCE), "AI_COpCE", RUNTIME_CLASS(AI_CCE)},
        {RUNTIME_CLASS(AI_CAction), "AI_CAction", RUNTIME_CLASS(AI_CObject)},
        {RUNTIME_CLASS(AI_CExpression), "AI_CExpression", RUNTIME_CLASS(AI_CObject)},
        {RUNTIME_CLASS(AI_CCommand), "AI_CCommand", RUNTIME_CLASS(AI_CObject)},
        {RUNTIME_CLASS(AI_CDefruleCommand), "AI_CDefruleCommand", RUNTIME_CLASS(AI_CCommand)},
        {RUNTIME_CLASS(AI_CDefconstCommand), "AI_CDefconstCommand", RUNTIME_CLASS(AI_CCommand)},
        {RUNTIME_CLASS(AI_CLoadCommand), "AI_CLoadCommand", RUNTIME_CLASS(AI_CCommand)},
        {RUNTIME_CLASS(AI_CLoadRandomCommand), "AI_CLoadRandomCommand", RUNTIME_CLASS(AI_CCommand)},
        {RUNTIME_CLASS(AI_CLoadOption), "AI_CLoadOption", RUNTIME_CLASS(AI_CObject)},
        {RUNTIME_CLASS(AI_CBlock), "AI_CBlock", RUNTIME_CLASS(AI_CCommand)},
    };
    for (const auto &c : cases) {
        EXPECT_STREQ(c.cls->m_lpszClassName, c.name);
        EXPECT_EQ(c.cls->m_pBaseClass, c.base) << c.name;
        EXPECT_EQ(c.cls->m_wSchema, 0xFFFFu) << c.name;
        std::unique_ptr<CObject> object(c.cls->CreateObject());
        // This assertion is fatal because the next lines dereference the object.
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_EQ(object->GetRuntimeClass(), c.cls) << c.name;
        EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(AI_CObject))) << c.name;
        EXPECT_TRUE(object->IsKindOf(c.base)) << c.name;
    }
}

// What the factories make: every pointer null, every id and number 0.
TEST(RuntimeClass, FactoryInstancesAreEmptyShells)
{
    // The downcast relies on each class passed in deriving from AI_CObject, which the table in the
    // test above checks. The unique_ptr owns the shell, and the typed pointers below merely borrow
    // it.
    auto make = [](const CRuntimeClass *cls) {
        return std::unique_ptr<AI_CObject>(static_cast<AI_CObject *>(cls->CreateObject()));
    };
    auto test = make(RUNTIME_CLASS(AI_CTestCE));
    auto *pTest = static_cast<AI_CTestCE *>(test.get());
    EXPECT_EQ(pTest->GetSID(), 0u);
    EXPECT_EQ(pTest->GetExpressions(), nullptr);

    auto op = make(RUNTIME_CLASS(AI_COpCE));
    auto *pOp = static_cast<AI_COpCE *>(op.get());
    // An operator shell reads as opNot. A null second operand is normal for that operator
    // elsewhere in these tests, but with the first one null as well the shell doesn't count as
    // valid.
    EXPECT_EQ(pOp->GetOp(), AI_COpCE::opNot);
    EXPECT_EQ(pOp->GetCE1(), nullptr);
    EXPECT_EQ(pOp->GetCE2(), nullptr);
    EXPECT_FALSE(pOp->IsValid());

    auto action = make(RUNTIME_CLASS(AI_CAction));
    EXPECT_EQ(static_cast<AI_CAction *>(action.get())->GetSID(), 0u);
    EXPECT_EQ(static_cast<AI_CAction *>(action.get())->GetExpressions(), nullptr);

    auto expr = make(RUNTIME_CLASS(AI_CExpression));
    auto *pExpr = static_cast<AI_CExpression *>(expr.get());
    // Unlike the operator and rule shells this one is valid, since type integer with value 0 is
    // already a complete expression.
    EXPECT_EQ(pExpr->GetType(), AI_CExpression::typeInteger);
    EXPECT_EQ(pExpr->GetContents().nValue, 0);
    EXPECT_TRUE(pExpr->IsValid());
    EXPECT_EQ(pExpr->GetDescription(), "integer: 0");

    auto rule = make(RUNTIME_CLASS(AI_CDefruleCommand));
    EXPECT_EQ(static_cast<AI_CDefruleCommand *>(rule.get())->GetCEs(), nullptr);
    EXPECT_EQ(static_cast<AI_CDefruleCommand *>(rule.get())->GetActions(), nullptr);
    EXPECT_FALSE(static_cast<AI_CDefruleCommand *>(rule.get())->IsValid());

    auto defconst = make(RUNTIME_CLASS(AI_CDefconstCommand));
    EXPECT_EQ(static_cast<AI_CDefconstCommand *>(defconst.get())->GetSID(), 0u);
    EXPECT_EQ(static_cast<AI_CDefconstCommand *>(defconst.get())->GetValue(), 0);
    static_cast<AI_CCommand *>(defconst.get())->Load(); // no strategy: nothing

    auto load = make(RUNTIME_CLASS(AI_CLoadCommand));
    auto *pLoad = static_cast<AI_CLoadCommand *>(load.get());
    EXPECT_EQ(pLoad->GetFilename(), nullptr);
    EXPECT_EQ(pLoad->GetCommands(), nullptr);
    EXPECT_FALSE(pLoad->IsLoaded());
    pLoad->Load();
    EXPECT_FALSE(pLoad->IsLoaded());

    auto random = make(RUNTIME_CLASS(AI_CLoadRandomCommand));
    auto *pRandom = static_cast<AI_CLoadRandomCommand *>(random.get());
    EXPECT_EQ(pRandom->GetOptions(), nullptr);
    EXPECT_EQ(pRandom->GetFilename(), nullptr);
    EXPECT_EQ(pRandom->GetCommands(), nullptr);
    EXPECT_EQ(pRandom->GetDescription(), "load random command: default ?, loaded ?");

    auto option = make(RUNTIME_CLASS(AI_CLoadOption));
    EXPECT_EQ(static_cast<AI_CLoadOption *>(option.get())->GetProbability(), 0);
    EXPECT_EQ(static_cast<AI_CLoadOption *>(option.get())->GetFilename(), nullptr);

    auto block = make(RUNTIME_CLASS(AI_CBlock));
    auto *pBlock = static_cast<const AI_CBlock *>(block.get());
    EXPECT_EQ(pBlock->GetIf(), 0);
    EXPECT_EQ(pBlock->GetSID(), 0u);
    EXPECT_EQ(pBlock->GetIfCommands(), nullptr);
    EXPECT_EQ(pBlock->GetElseCommands(), nullptr);
}

// --- Lists ------------------------------------------------------------------

TEST(Lists, DescriptionsCountElementsAndKeepThePlural)
{
    // The log is declared before the lists, so it is destroyed after them. ProbeCE writes an entry
    // on destruction and needs the log to be there still.
    Log log;
    AI_CActionList actions;
    AI_CCEList ces;
    AI_CCommandList commands;
    AI_CExprList expressions;
    AI_CLoadOptionList options;
    // Add takes a different element type in each list, so a row wraps its list in two callables.
    // They capture by reference and depend on the lists above staying alive.
    struct Row {
        std::function<std::string()> describe;
        std::function<void()> add;
        const char *empty, *one, *three;
    };
    const Row rows[] = {
        {[&] { return actions.GetDescription(); },
         [&] { actions.Add(new ProbeAction(log, "a", 1)); }, "action list: 0 actions",
         "action list: 1 actions", "action list: 3 actions"},
        {[&] { return ces.GetDescription(); }, [&] { ces.Add(new ProbeCE(log, "c", 1)); },
         "fact list: 0 CEs", "fact list: 1 CEs", "fact list: 3 CEs"},
        {[&] { return commands.GetDescription(); },
         [&] { commands.Add(new ProbeCommand(log, "k")); }, "command list: 0 commands",
         "command list: 1 commands", "command list: 3 commands"},
        {[&] { return expressions.GetDescription(); },
         [&] { expressions.Add(new AI_CExpression(1)); }, "expression list: 0 expressions",
         "expression list: 1 expressions", "expression list: 3 expressions"},
        {[&] { return options.GetDescription(); },
         [&] { options.Add(new AI_CLoadOption(10, Str("f"))); },
         "load options list: 0 load options", "load options list: 1 load options",
         "load options list: 3 load options"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(row.describe(), row.empty);
        row.add();
        EXPECT_EQ(row.describe(), row.one);
        row.add();
        row.add();
        EXPECT_EQ(row.describe(), row.three);
    }
}

TEST(Lists, AddAppendsAndReturnsTheElement)
{
    AI_CExprList list;
    auto *a = new AI_CExpression(1);
    auto *b = new AI_CExpression(2);
    EXPECT_EQ(list.Add(a), a);
    EXPECT_EQ(list.Add(b), b);
    ASSERT_EQ(list.GetExpressions().size(), 2u);
    EXPECT_EQ(list.GetExpressions()[0], a);
    EXPECT_EQ(list.GetExpressions()[1], b);
}

TEST(Lists, ReadAccessorsGiveContainersThatCopyCompareAndConvert)
{
    AI_CExpression *a, *b, *c;
    // These two outlive the arena, so their own element arrays mustn't come from it, even though
    // they are assigned while the arena scope is active.
    AI_CTypedPtrList<AI_CExpression> copy, assigned;
    {
        // Element arrays in an arena that ends before the copies do.
        korvax::ObjectArena arena;
        // Order matters here: list, scope and arena are destroyed in reverse, so the list lets go
        // of its array while the arena still exists.
        korvax::ObjectArenaScope scope(&arena);
        AI_CExprList list;
        a = list.Add(new AI_CExpression(1));
        b = list.Add(new AI_CExpression(2));
        c = list.Add(new AI_CExpression(3));
        const AI_CTypedPtrList<AI_CExpression> &held = list.GetExpressions();

        copy = held;
        auto init = held;
        EXPECT_EQ(init, held);
        // Equality with a vector is checked with the container on either side. Order and length
        // both count: swapping b and c, or dropping c, makes the two unequal.
        EXPECT_EQ(held, (std::vector<AI_CExpression *>{a, b, c}));
        EXPECT_EQ((std::vector<AI_CExpression *>{a, b, c}), held);
        EXPECT_NE(held, (std::vector<AI_CExpression *>{a, c, b}));
        EXPECT_NE(held, (std::vector<AI_CExpression *>{a, b}));
        EXPECT_EQ(std::vector<AI_CExpression *>(held.rbegin(), held.rend()),
                  (std::vector<AI_CExpression *>{c, b, a}));
        EXPECT_EQ(std::vector<AI_CExpression *>(held.cbegin(), held.cend()),
                  (std::vector<AI_CExpression *>{a, b, c}));
        const std::vector<AI_CExpression *> converted = held;
        EXPECT_EQ(converted, (std::vector<AI_CExpression *>{a, b, c}));

        assigned = copy;
        // The alias leads to a self-assignment, which must be harmless. The shorter source then
        // replaces three pointers by one, so the old length mustn't linger.
        const auto &self = assigned;
        assigned = self;
        AI_CExprList shorter;
        shorter.Add(new AI_CExpression(4));
        assigned = shorter.GetExpressions();
        EXPECT_EQ(assigned.size(), 1u);
        EXPECT_NE(assigned, held);
    }
    // The copy keeps the pointers (not the objects) after its source is gone.
    EXPECT_EQ(copy, (std::vector<AI_CExpression *>{a, b, c}));
    EXPECT_EQ(copy, AI_CTypedPtrList<AI_CExpression>(copy));
    EXPECT_NE(copy, AI_CTypedPtrList<AI_CExpression>());
}

TEST(Lists, GetObjectsAppendsEveryElementAfterWhatTheCallerHeld)
{
    AI_CObject before;
    AI_CLoadOptionList options;
    AI_CLoadOption *o1 = options.Add(new AI_CLoadOption(1, Str("a")));
    AI_CLoadOption *o2 = options.Add(new AI_CLoadOption(2, Str("b")));
    // The first entry stands for what a caller gathered earlier. Appending lets one vector collect
    // the children of several objects in turn.
    AI_CObjectList objects{&before};
    options.GetObjects(objects);
    EXPECT_EQ(objects, (AI_CObjectList{&before, o1, o2}));

    AI_CCEList ces;
    objects.clear();
    ces.GetObjects(objects);
    EXPECT_TRUE(objects.empty());
}

TEST(Lists, EmptyListsAreTrueExecuteCheckAndLoadNothing)
{
    // A conjunction over nothing holds, so the empty lists answer 1 and not 0.
    EXPECT_EQ(AI_CCEList().IsTrue(), 1);
    EXPECT_EQ(AI_CActionList().Execute(), 1);
    EXPECT_EQ(AI_CCommandList().Check(), 1);
    AI_CCommandList commands;
    commands.Load();
    EXPECT_TRUE(commands.GetCommands().empty());
    EXPECT_EQ(AI_CLoadOptionList().GetTotalProbability(), 0);
}

// Conjunctions stop at the first false element.
TEST(Lists, ConjunctionsAskInOrderAndStopAtTheFirstFalse)
{
    // The last column holds the elements that must be reached. For answers 1, 0, 1 the walk ends
    // at the second, so the result is 0 and "ask 2" never appears.
    const struct {
        std::vector<int> answers;
        int result;
        Log asked;
    } cases[] = {
        {{0, 1}, 0, {"ask 0"}},
        {{1, 0, 1}, 0, {"ask 0", "ask 1"}},
        {{1, 1}, 1, {"ask 0", "ask 1"}},
        {{0, 0}, 0, {"ask 0"}},
    };
    for (const auto &c : cases) {
        Log ceLog, actionLog, commandLog;
        AI_CCEList ces;
        AI_CActionList actions;
        AI_CCommandList commands;
        // The same answers feed the three lists. A probe's name is its index, so the logs show
        // positions. The 0 before the command's answer is its loaded state, which Check doesn't
        // ask for.
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            ces.Add(new ProbeCE(ceLog, std::to_string(i), c.answers[i]));
            actions.Add(new ProbeAction(actionLog, std::to_string(i), c.answers[i]));
            commands.Add(new ProbeCommand(commandLog, std::to_string(i), 0, c.answers[i]));
        }
        EXPECT_EQ(ces.IsTrue(), c.result);
        EXPECT_EQ(actions.Execute(), c.result);
        EXPECT_EQ(commands.Check(), c.result);
        // The logs are compared while the lists are alive, because destroying the condition probes
        // would add further entries.
        EXPECT_EQ(ceLog, c.asked);
        Log executed, checked;
        // Dropping the first three letters keeps the blank and the index, so "ask 1" becomes
        // "execute 1" for actions and "check 1" for commands.
        for (const std::string &entry : c.asked) {
            executed.push_back("execute" + entry.substr(3));
            checked.push_back("check" + entry.substr(3));
        }
        EXPECT_EQ(actionLog, executed);
        EXPECT_EQ(commandLog, checked);
    }
}

// The third constructor argument is the probe's answer to the loaded question: "second" says 1 and
// gets no load entry. Question and load alternate, so the state is read right before each load and
// not gathered up front.
TEST(Lists, CommandListLoadsEveryCommandThatIsNotLoaded)
{
    Log log;
    AI_CCommandList commands;
    commands.Add(new ProbeCommand(log, "first", 0));
    commands.Add(new ProbeCommand(log, "second", 1));
    commands.Add(new ProbeCommand(log, "third", 0));
    commands.Load();
    EXPECT_EQ(log, (Log{"loaded? first", "load first", "loaded? second", "loaded? third",
                        "load third"}));
}

TEST(Lists, CommandListAddListMovesEveryCommand)
{
    Log log;
    AI_CCommandList list;
    auto *x = list.Add(new ProbeCommand(log, "X"));
    auto *other = new AI_CCommandList;
    auto *a = other->Add(new ProbeCommand(log, "A"));
    auto *b = other->Add(new ProbeCommand(log, "B"));
    // Adding a list takes over its commands but not the list object: other is still the test's to
    // delete, and the list passed further down lives on the stack. The moved commands follow x in
    // their old order.
    list.Add(other);
    const auto &commands = list.GetCommands();
    EXPECT_EQ(std::vector<AI_CCommand *>(commands.begin(), commands.end()),
              (std::vector<AI_CCommand *>{x, a, b}));
    EXPECT_TRUE(other->GetCommands().empty());
    EXPECT_EQ(other->GetDescription(), "command list: 0 commands");
    delete other;
    EXPECT_TRUE(log.empty());

    // The emptied list stays usable.
    AI_CCommandList again;
    again.Add(new ProbeCommand(log, "C"));
    list.Add(&again);
    EXPECT_EQ(list.GetCommands().size(), 4u);
    list.Add(&list); // the same list: nothing moves
    EXPECT_EQ(list.GetCommands().size(), 4u);
}

// The total is a plain sum, 30 + 20 + 45 = 95, and isn't raised to 100. The print tests use such a
// gap, where a draw past the total picks no option.
TEST(Lists, TotalProbabilityIsTheSum)
{
    AI_CLoadOptionList options;
    options.Add(new AI_CLoadOption(30, Str("a")));
    options.Add(new AI_CLoadOption(20, Str("b")));
    options.Add(new AI_CLoadOption(45, Str("c")));
    EXPECT_EQ(options.GetTotalProbability(), 95);
}

// The operators leave no entry of their own, so the probes beneath them show the order. Both
// operands of the first element go, in operand order, before "b", and the null second operand of
// opNot is skipped.
TEST(Lists, DestroyElementsInListOrderEachSubtreeFirst)
{
    Log log;
    auto *ces = new AI_CCEList;
    ces->Add(new AI_COpCE(AI_COpCE::opAnd, new ProbeCE(log, "a1", 0), new ProbeCE(log, "a2", 0)));
    ces->Add(new ProbeCE(log, "b", 0));
    ces->Add(new AI_COpCE(AI_COpCE::opNot, new ProbeCE(log, "c1", 0), nullptr));
    delete ces;
    EXPECT_EQ(log, (Log{"destroy a1", "destroy a2", "destroy b", "destroy c1"}));
}

} // namespace
} // namespace model_test
