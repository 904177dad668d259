// SPDX-License-Identifier: MIT
// Rules: conditions, actions and expressions.

#include "korvax/model/childlist_p.h"
#include "korvax/model/model.h"
#include "korvax/symbols/symbols.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>

// --- AI_CCE -----------------------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CCE, AI_CObject)

AI_CCE::~AI_CCE() = default;

// A plain condition is valid as it stands; AI_CTestCE and AI_COpCE answer from their own contents
// instead.
int AI_CCE::IsValid() const
{
    return 1;
}

int AI_CCE::IsTrue() const
{
    return 0;
}

// --- AI_CTestCE -------------------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CTestCE, AI_CCE)

AI_CTestCE::AI_CTestCE(unsigned int nSID, AI_CExprList *pExpressions)
    : m_nSID(nSID), m_pExpressions(pExpressions)
{
    AI_ShrinkChildList(m_pExpressions.get());
}

AI_CTestCE::~AI_CTestCE() = default;

int AI_CTestCE::IsFactID(unsigned int nSID)
{
    return AI_IsFact(nSID);
}

std::string AI_CTestCE::GetDescription()
{
    return "fact: " + AI_String(m_nSID);
}

void AI_CTestCE::GetObjects(AI_CObjectList &objects) const
{
    if (m_pExpressions)
        objects.push_back(m_pExpressions.get());
}

int AI_CTestCE::IsValid() const
{
    // Looks at the id alone. The number and types of the arguments are judged by the parser's
    // CheckParams before the condition is built.
    return IsFactID(m_nSID) ? 1 : 0;
}

int AI_CTestCE::IsTrue() const
{
    // There is no game state to ask, so a fact counts as false. A rule whose condition is (not
    // (fact)) therefore tests true.
    return 0;
}

// Lets go of the arguments without deleting them and ignores the pointer, so something else must
// already hold them when this is called.
void AI_CTestCE::Invalidate()
{
    m_nSID = 0;
    (void)m_pExpressions.release();
}

// --- AI_COpCE ---------------------------------------------------------------

IMPLEMENT_DYNCREATE(AI_COpCE, AI_CCE)

AI_COpCE::AI_COpCE(Op nOp, AI_CCE *pCE1, AI_CCE *pCE2)
    : m_nOp(nOp), m_pCE2(pCE2), m_pCE1(pCE1)
{
}

AI_COpCE::~AI_COpCE() = default;

const char *AI_COpCE::OpName(int nOp)
{
    // Indexed by the operator's value, so the order here must follow the Op enum.
    static const char *const names[] = {"not", "and", "or", "xor", "nand", "nor", "xnor"};
    // The check must come before the lookup: it keeps a value outside the enum from reading past
    // the table.
    if (nOp < opNot || nOp > opXnor)
        return "";
    return names[nOp];
}

std::string AI_COpCE::GetDescription()
{
    return std::string("fact operation: ") + OpName(m_nOp);
}

void AI_COpCE::GetObjects(AI_CObjectList &objects) const
{
    // The first operand goes first because AI_WalkTree visits children in list order. Absent
    // operands are left out, so a visitor meets no null child.
    if (m_pCE1)
        objects.push_back(m_pCE1.get());
    if (m_pCE2)
        objects.push_back(m_pCE2.get());
}

int AI_COpCE::IsValid() const
{
    // The first operand is required by every operator; "not" refuses a second and the others
    // demand one. The parser's Keep deletes an object that answers 0, so (and X null) goes away
    // together with X, and the null it returns does the same to an operator around it.
    if (m_nOp < opNot || m_nOp > opXnor || !m_pCE1)
        return 0;
    if (m_nOp == opNot)
        return m_pCE2 ? 0 : 1;
    return m_pCE2 ? 1 : 0;
}

int AI_COpCE::IsTrue() const
{
    // An absent operand (only in an object that is not valid) answers 0.
    auto ask = [](const korvax::OwnedPtr<AI_CCE> &pCE) { return pCE ? pCE->IsTrue() : 0; };
    switch (m_nOp) {
    case opNot:
        return ask(m_pCE1) ? 0 : 1;
    // The second operand is asked only when the first leaves the answer open: "and" stops at 0,
    // "or" at 1, "nand" at 0 with answer 1, "nor" at 1 with answer 0.
    case opAnd:
        if (!ask(m_pCE1))
            return 0;
        return ask(m_pCE2);
    case opOr:
        if (ask(m_pCE1))
            return 1;
        return ask(m_pCE2);
    case opNand:
        if (!ask(m_pCE1))
            return 1;
        return ask(m_pCE2) ? 0 : 1;
    case opNor:
        if (ask(m_pCE1))
            return 0;
        return ask(m_pCE2) ? 0 : 1;
    // Neither operand decides alone, so both are asked. The comparison needs IsTrue to answer
    // exactly 0 or 1: answers of 1 and 2 would count as different.
    case opXor: {
        int nSecond = ask(m_pCE2);
        int nFirst = ask(m_pCE1);
        return nFirst != nSecond ? 1 : 0;
    }
    case opXnor: {
        int nSecond = ask(m_pCE2);
        int nFirst = ask(m_pCE1);
        return nFirst == nSecond ? 1 : 0;
    }
    default:
        return 0;
    }
}

// The operator itself stays, but without a first operand IsValid answers 0.
void AI_COpCE::Invalidate()
{
    (void)m_pCE1.release();
    (void)m_pCE2.release();
}

// --- AI_CAction -------------------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CAction, AI_CObject)

AI_CAction::AI_CAction(unsigned int nSID, AI_CExprList *pExpressions)
    : m_nSID(nSID), m_pExpressions(pExpressions)
{
    AI_ShrinkChildList(m_pExpressions.get());
}

AI_CAction::~AI_CAction() = default;

int AI_CAction::IsActionID(unsigned int nSID)
{
    return AI_IsAction(nSID);
}

std::string AI_CAction::GetDescription()
{
    return "action: " + AI_String(m_nSID);
}

void AI_CAction::GetObjects(AI_CObjectList &objects) const
{
    if (m_pExpressions)
        objects.push_back(m_pExpressions.get());
}

int AI_CAction::IsValid() const
{
    return IsActionID(m_nSID) ? 1 : 0;
}

void AI_CAction::Invalidate()
{
    m_nSID = 0;
    (void)m_pExpressions.release();
}

// Runs nothing; AI_CDefruleCommand::Check ignores the result.
int AI_CAction::Execute()
{
    return 0;
}

// --- AI_CExpression ---------------------------------------------------------

namespace {

// Every prefix word of a typed operand met so far, each once, numbered
// from 1: an expression holds the number, not a copy of the word. Files are
// parsed on several threads at once, so the list has its own lock.
struct PrefixWords {
    std::mutex mutex;
    // A deque, because adding at the end never moves the strings already there: GetPrefix hands
    // out pointers into them that are used after the lock is gone. For the same reason no word may
    // be removed or changed.
    std::deque<std::string> words;
};

PrefixWords &Prefixes()
{
    static PrefixWords prefixes;
    return prefixes;
}

} // namespace

IMPLEMENT_DYNCREATE(AI_CExpression, AI_CObject)

char const *AI_CExpression::GetPrefix() const
{
    // 0 means no prefix, which is why the numbers start at 1 and the index below is one less.
    if (m_nPrefix == 0)
        return nullptr;
    PrefixWords &p = Prefixes();
    // Reading needs the lock too, since another thread may be adding a word.
    const std::lock_guard<std::mutex> lock(p.mutex);
    return p.words[static_cast<std::size_t>(m_nPrefix - 1)].c_str();
}

void AI_CExpression::SetPrefix(std::string const &word)
{
    PrefixWords &p = Prefixes();
    const std::lock_guard<std::mutex> lock(p.mutex);
    auto it = std::find(p.words.begin(), p.words.end(), word);
    if (it == p.words.end()) {
        // Only a new word can hit the limit; known ones still work when the list is full. The
        // throw leaves the expression's prefix as it was.
        if (p.words.size() >= kMaxPrefixes)
            throw std::length_error("AI_CExpression::SetPrefix: too many prefix words");
        // The insertion invalidates the old iterator, so the new one must be taken for the
        // subtraction below. A second distinct word sits at index 1 and gets number 2.
        it = p.words.insert(p.words.end(), word);
    }
    m_nPrefix = static_cast<unsigned int>(it - p.words.begin()) + 1;
}

AI_CExpression::AI_CExpression() : m_nType(typeInteger)
{
    m_contents.nValue = 0;
}

// The argument's type picks the constructor: 0u makes a symbol of id 0, plain 0 makes an integer.
AI_CExpression::AI_CExpression(unsigned int nSID) : m_nType(typeSymbol)
{
    m_contents.nSID = nSID;
}

// Takes ownership of the string, which must come from new because the destructor deletes it.
AI_CExpression::AI_CExpression(std::string *pString) : m_nType(typeString)
{
    m_contents.pString = pString;
}

AI_CExpression::AI_CExpression(int nValue) : m_nType(typeInteger)
{
    m_contents.nValue = nValue;
}

AI_CExpression::~AI_CExpression()
{
    // The type tells which member of the contents is set; only a string expression has something
    // to delete.
    if (m_nType == typeString)
        delete m_contents.pString;
}

int AI_CExpression::IsExpressionID(unsigned int nSID)
{
    return AI_IsParam(nSID);
}

std::string AI_CExpression::GetDescription()
{
    std::string text;
    switch (m_nType) {
    case typeSymbol:
        text = "symbol: " + AI_String(m_contents.nSID);
        break;
    case typeString:
        text = "string: " + (m_contents.pString ? *m_contents.pString : std::string());
        break;
    case typeInteger:
        text = "integer: " + std::to_string(m_contents.nValue);
        break;
    default:
        // Returns before the prefix is added. Otherwise an integer 5 with prefix p reads "integer:
        // 5 (p:)".
        return std::string();
    }
    if (char const *pszPrefix = GetPrefix())
        text += std::string(" (") + pszPrefix + ":)";
    return text;
}

int AI_CExpression::IsValid() const
{
    switch (m_nType) {
    case typeSymbol:
        return IsExpressionID(m_contents.nSID) ? 1 : 0;
    case typeString:
        return m_contents.pString ? 1 : 0;
    case typeInteger:
        return 1;
    default:
        return 0;
    }
}

// Forgets the string without deleting it, so the destructor then deletes null. An integer is left
// unchanged and stays valid.
void AI_CExpression::Invalidate()
{
    if (m_nType == typeSymbol)
        m_contents.nSID = 0;
    else if (m_nType == typeString)
        m_contents.pString = nullptr;
}

// --- AI_CDefruleCommand -----------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CDefruleCommand, AI_CCommand)

AI_CDefruleCommand::AI_CDefruleCommand(AI_CCEList *pCEs, AI_CActionList *pActions)
    : m_pActions(pActions), m_pCEs(pCEs)
{
    AI_ShrinkChildList(m_pCEs.get());
    AI_ShrinkChildList(m_pActions.get());
}

AI_CDefruleCommand::~AI_CDefruleCommand() = default;

std::string AI_CDefruleCommand::GetDescription()
{
    return "defrule command";
}

void AI_CDefruleCommand::GetObjects(AI_CObjectList &objects) const
{
    // Conditions come before actions, so a walk meets them in the order the rule is written.
    if (m_pCEs)
        objects.push_back(m_pCEs.get());
    if (m_pActions)
        objects.push_back(m_pActions.get());
}

int AI_CDefruleCommand::IsValid() const
{
    // Asks only that both lists exist, not whether they or their elements are valid.
    return m_pCEs && m_pActions ? 1 : 0;
}

int AI_CDefruleCommand::Check()
{
    // Both lists are present in every valid rule.
    if (m_pCEs && m_pCEs->IsTrue() && m_pActions)
        (void)m_pActions->Execute();
    // The answer is 1 whether or not the conditions held; it does not tell if the actions ran.
    return 1;
}

void AI_CDefruleCommand::Invalidate()
{
    (void)m_pCEs.release();
    (void)m_pActions.release();
}
