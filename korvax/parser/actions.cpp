// The productions' operations: checks against the vocabulary and the
// bottom-up building of the object model.
//
// Ownership while a file is parsed: every object or string built so far is
// either remembered by the parser or owned by exactly one object that is.
// An operation raises its error before it builds anything, and hands a part
// over (forgets it) only once the new object that owns it is remembered, so
// a failed parse can destroy exactly what it built.

#include "korvax/parser/parser.h"

#include "korvax/base/number.h"
#include "korvax/model/model.h"
#include "korvax/parser/context_p.h"
#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"
#include "grammar.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMinReserve = 16;

template <class T>
void ReserveOne(std::vector<T> &list)
{
    if (list.size() == list.capacity())
        list.reserve(std::max(kMinReserve, list.capacity() * 2));
}

[[noreturn]] void Raise(AI_CParseException::Cause nCause, const std::string &text)
{
    AI_RaiseParseException(nCause, text.c_str());
}

// The six relational operators, by token code, as parameter symbols.
constexpr struct {
    int nToken;
    unsigned int nSID;
} kRelOps[] = {
    {TOK_RW_LESS_THAN, 2300},     {TOK_RW_LESS_OR_EQUAL, 2301},
    {TOK_RW_GREATER_THAN, 2302},  {TOK_RW_GREATER_OR_EQUAL, 2303},
    {TOK_RW_EQUAL, 2304},         {TOK_RW_NOT_EQUAL, 2305},
};

} // namespace

// ---------------------------------------------------------------------------
// Remembering
// ---------------------------------------------------------------------------

void AI_CParser::ReserveObject()
{
    ReserveOne(m_lstObjects);
}

void AI_CParser::ReserveString()
{
    ReserveOne(m_lstStrings);
}

void AI_CParser::ForgetPart(CObject *pPart)
{
    if (pPart)
        Forget(pPart);
}

void AI_CParser::ForgetPart(std::string *pPart)
{
    if (pPart)
        Forget(pPart);
}

template <class T, class... Parts>
T *AI_CParser::Keep(T *pObject, Parts *...pParts)
{
    (ForgetPart(pParts), ...);
    if (!pObject->IsValid()) {
        delete pObject;
        return nullptr;
    }
    m_lstObjects.push_back(pObject);
    return pObject;
}

AI_CExpression *AI_CParser::KeepExpression(AI_CExpression *pExpression,
                                           std::string *pString)
{
    ForgetPart(pString);
    m_lstObjects.push_back(pExpression);
    return pExpression;
}

// ---------------------------------------------------------------------------
// Tokens: integers, symbols, strings, invalid characters
// ---------------------------------------------------------------------------

int AI_CParser::ScanError(char const *pszText)
{
    AI_RaiseParseException(AI_CParseException::invalidCharacter, pszText);
}

int AI_CParser::tok_integer(char const *pszText, int &nValue)
{
    char const *pszEnd = pszText;
    const std::int32_t n = korvax::StrToLong32(pszText, &pszEnd);
    nValue = n;
    // The two results that also mean an overflow are refused even when
    // written exactly.
    if (*pszEnd != '\0' || n == INT32_MAX || n == INT32_MIN)
        AI_RaiseParseException(AI_CParseException::notAnInteger, pszText);
    return TOK_INTEGER;
}

unsigned int AI_CParser::symbol(char const *pszText)
{
    const unsigned int nSID = AI_Symbol(pszText);
    if (nSID == 0)
        AI_RaiseParseException(AI_CParseException::unknownSymbol, pszText);
    return nSID;
}

std::string *AI_CParser::string(char const *pszText)
{
    ReserveString();
    auto *pString = new std::string(pszText);
    m_lstStrings.push_back(pString);
    return pString;
}

unsigned int AI_CParser::rel_op(int nToken)
{
    for (const auto &op : kRelOps)
        if (op.nToken == nToken)
            return op.nSID;
    return 0;
}

// ---------------------------------------------------------------------------
// Command lists and block expansion
// ---------------------------------------------------------------------------

void AI_CParser::AddCommand(AI_CCommandList *pList, AI_CCommand *pCommand)
{
    if (!pCommand)
        return;
    if (!s_bExpandBlocks || pCommand->GetRuntimeClass() != RUNTIME_CLASS(AI_CBlock)) {
        pList->Add(pCommand);
        Forget(pCommand);
        return;
    }
    auto *pBlock = static_cast<AI_CBlock *>(pCommand);
    const bool bHolds = m_pStrategy->Define(pBlock->GetSID()) != 0;
    AI_CCommandList *pBranch = bHolds == (pBlock->GetIf() != 0) ? pBlock->GetIfCommands()
                                                                 : pBlock->GetElseCommands();
    if (pBranch)
        pList->Add(pBranch);
    Forget(pBlock);
    delete pBlock;
}

AI_CCommandList *AI_CParser::command_list(AI_CCommand *pCommand)
{
    ReserveObject();
    auto *pList = new AI_CCommandList;
    m_lstObjects.push_back(pList);
    AddCommand(pList, pCommand);
    return pList;
}

AI_CCommandList *AI_CParser::command_list(AI_CCommandList *pList, AI_CCommand *pCommand)
{
    AddCommand(pList, pCommand);
    return pList;
}

AI_CCommand *AI_CParser::command(AI_CCommand *pCommand)
{
    return pCommand;
}

// ---------------------------------------------------------------------------
// Loading commands
// ---------------------------------------------------------------------------

std::string *AI_CParser::file_name(std::string *pFilename)
{
    // Relative to the file being parsed, and always with its extension.
    pFilename->insert(0, m_strDirectory);
    pFilename->append(m_strExtension);
    return pFilename;
}

AI_CCommand *AI_CParser::load_command(std::string *pFilename)
{
    ReserveObject();
    return Keep(new AI_CLoadCommand(pFilename, m_pStrategy), pFilename);
}

AI_CCommand *AI_CParser::load_random_command(AI_CLoadOptionList *pOptions,
                                             std::string *pFilename)
{
    // The options must leave room for the default: a total of 100 is too
    // much.
    if (pOptions && pOptions->GetTotalProbability() >= 100)
        Raise(AI_CParseException::invalidProbabilitySum,
              std::to_string(pOptions->GetTotalProbability()));
    ReserveObject();
    return Keep(new AI_CLoadRandomCommand(pOptions, pFilename, m_pStrategy), pOptions,
                pFilename);
}

AI_CLoadOptionList *AI_CParser::load_option_list()
{
    return nullptr;
}

AI_CLoadOptionList *AI_CParser::load_option_list(AI_CLoadOptionList *pList,
                                                 AI_CLoadOption *pOption)
{
    if (!pList) {
        ReserveObject();
        pList = new AI_CLoadOptionList;
        m_lstObjects.push_back(pList);
    }
    if (pOption) {
        pList->Add(pOption);
        Forget(pOption);
    }
    return pList;
}

AI_CLoadOption *AI_CParser::load_option(int nProbability, std::string *pFilename)
{
    if (nProbability < 1 || nProbability > 100)
        Raise(AI_CParseException::invalidProbability, std::to_string(nProbability));
    ReserveObject();
    return Keep(new AI_CLoadOption(nProbability, pFilename), pFilename);
}

std::string *AI_CParser::opt_file_name()
{
    return nullptr;
}

std::string *AI_CParser::opt_file_name(std::string *pFilename)
{
    return pFilename;
}

// ---------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------

AI_CCommand *AI_CParser::defrule_command(AI_CCEList *pCEs, AI_CActionList *pActions)
{
    ReserveObject();
    return Keep(new AI_CDefruleCommand(pCEs, pActions), pCEs, pActions);
}

AI_CCEList *AI_CParser::ce_list(AI_CCE *pCE)
{
    ReserveObject();
    auto *pList = new AI_CCEList;
    m_lstObjects.push_back(pList);
    return ce_list(pList, pCE);
}

AI_CCEList *AI_CParser::ce_list(AI_CCEList *pList, AI_CCE *pCE)
{
    if (pCE) {
        pList->Add(pCE);
        Forget(pCE);
    }
    return pList;
}

AI_CActionList *AI_CParser::action_list(AI_CAction *pAction)
{
    ReserveObject();
    auto *pList = new AI_CActionList;
    m_lstObjects.push_back(pList);
    return action_list(pList, pAction);
}

AI_CActionList *AI_CParser::action_list(AI_CActionList *pList, AI_CAction *pAction)
{
    if (pAction) {
        pList->Add(pAction);
        Forget(pAction);
    }
    return pList;
}

AI_CCE *AI_CParser::conditional_element(AI_CCE *pCE)
{
    return pCE;
}

unsigned int AI_CParser::fact_function_name(unsigned int nSID)
{
    if (!AI_CTestCE::IsFactID(nSID))
        Raise(AI_CParseException::factExpected, AI_String(nSID));
    return nSID;
}

unsigned int AI_CParser::action_function_name(unsigned int nSID)
{
    if (!AI_CAction::IsActionID(nSID))
        Raise(AI_CParseException::actionExpected, AI_String(nSID));
    return nSID;
}

AI_CCE *AI_CParser::test_CE(unsigned int nSID, AI_CExprList *pExpressions)
{
    CheckParams(AI_Fact(nSID), pExpressions);
    ReserveObject();
    return Keep(new AI_CTestCE(nSID, pExpressions), pExpressions);
}

AI_CAction *AI_CParser::action(unsigned int nSID, AI_CExprList *pExpressions)
{
    CheckParams(AI_Action(nSID), pExpressions);
    ReserveObject();
    return Keep(new AI_CAction(nSID, pExpressions), pExpressions);
}

AI_CCE *AI_CParser::OperatorCE(int nOp, AI_CCE *pCE1, AI_CCE *pCE2)
{
    ReserveObject();
    return Keep(new AI_COpCE(static_cast<AI_COpCE::Op>(nOp), pCE1, pCE2), pCE1, pCE2);
}

AI_CCE *AI_CParser::not_CE(AI_CCE *pCE)
{
    return OperatorCE(AI_COpCE::opNot, pCE, nullptr);
}

AI_CCE *AI_CParser::and_CE(AI_CCE *pCE1, AI_CCE *pCE2)
{
    return OperatorCE(AI_COpCE::opAnd, pCE1, pCE2);
}

AI_CCE *AI_CParser::or_CE(AI_CCE *pCE1, AI_CCE *pCE2)
{
    return OperatorCE(AI_COpCE::opOr, pCE1, pCE2);
}

AI_CCE *AI_CParser::xor_CE(AI_CCE *pCE1, AI_CCE *pCE2)
{
    return OperatorCE(AI_COpCE::opXor, pCE1, pCE2);
}

AI_CCE *AI_CParser::nand_CE(AI_CCE *pCE1, AI_CCE *pCE2)
{
    return OperatorCE(AI_COpCE::opNand, pCE1, pCE2);
}

AI_CCE *AI_CParser::nor_CE(AI_CCE *pCE1, AI_CCE *pCE2)
{
    return OperatorCE(AI_COpCE::opNor, pCE1, pCE2);
}

AI_CCE *AI_CParser::xnor_CE(AI_CCE *pCE1, AI_CCE *pCE2)
{
    return OperatorCE(AI_COpCE::opXnor, pCE1, pCE2);
}

void AI_CParser::CheckParams(AI_CFunction const *pFunction, AI_CExprList *pExpressions)
{
    static const std::vector<int> kNoParams;
    const std::vector<int> &params = pFunction ? pFunction->GetParams() : kNoParams;
    const std::size_t nArgs = pExpressions ? pExpressions->GetExpressions().size() : 0;
    if (nArgs != params.size())
        AI_RaiseParseException(AI_CParseException::wrongParamCount,
                               pFunction ? pFunction->GetName() : "");
    for (std::size_t i = 0; i < nArgs; ++i) {
        const AI_CExpression *pExpression = pExpressions->GetExpressions()[i];
        const AI_CExpression::Contents &contents = pExpression->GetContents();
        switch (pExpression->GetType()) {
        case AI_CExpression::typeSymbol:
            if (!AI_IsOfType(params[i], contents.nSID))
                Raise(AI_CParseException::wrongParam, AI_String(contents.nSID));
            break;
        case AI_CExpression::typeString:
            if (!AI_IsOfType(params[i], *contents.pString))
                Raise(AI_CParseException::wrongParam, *contents.pString);
            break;
        default:
            if (!AI_IsOfType(params[i], contents.nValue))
                Raise(AI_CParseException::wrongParam, std::to_string(contents.nValue));
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Arguments
// ---------------------------------------------------------------------------

AI_CExprList *AI_CParser::expr_list()
{
    return nullptr;
}

AI_CExprList *AI_CParser::expr_list(AI_CExprList *pList, AI_CExpression *pExpression)
{
    if (!pList) {
        ReserveObject();
        pList = new AI_CExprList;
        m_lstObjects.push_back(pList);
    }
    pList->Add(pExpression);
    Forget(pExpression);
    return pList;
}

int AI_CParser::ConstantValue(unsigned int nSID) const
{
    const int nValue = m_pStrategy->Constant(nSID, 0);
    return nValue != AI_NoValue ? nValue : AI_Constant(nSID, 0);
}

AI_CExpression *AI_CParser::expression(unsigned int nSID)
{
    const bool bParam = AI_IsParam(nSID) != 0;
    if (!bParam && !AI_IsConstant(nSID))
        Raise(AI_CParseException::expressionExpected, AI_String(nSID));
    // A constant stands for its value: it is tested and printed as one.
    const int nValue = bParam ? 0 : ConstantValue(nSID);
    ReserveObject();
    return KeepExpression(bParam ? new AI_CExpression(nSID) : new AI_CExpression(nValue));
}

AI_CExpression *AI_CParser::expression(std::string *pString)
{
    ReserveObject();
    return KeepExpression(new AI_CExpression(pString), pString);
}

AI_CExpression *AI_CParser::expression(int nValue)
{
    ReserveObject();
    return KeepExpression(new AI_CExpression(nValue));
}

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

AI_CCommand *AI_CParser::defconst_command(char const *pszName, int nValue)
{
    unsigned int nSID = AI_Symbol(pszName);
    if (nSID == 0)
        // Registered at once: later lookups, in this parse and in later ones
        // of the analysis, find a constant.
        nSID = AI_AddConstant(pszName, nValue);
    else if (!AI_IsConstant(nSID))
        AI_RaiseParseException(AI_CParseException::duplicateSymbol, pszName);
    ReserveObject();
    return Keep(new AI_CDefconstCommand(nSID, nValue, m_pStrategy));
}

int AI_CParser::const_value(int nValue)
{
    return nValue;
}

int AI_CParser::const_value(unsigned int nSID)
{
    if (!AI_IsConstant(nSID))
        Raise(AI_CParseException::nonConstSymbol, AI_String(nSID));
    return ConstantValue(nSID);
}

// ---------------------------------------------------------------------------
// Conditional blocks
// ---------------------------------------------------------------------------

AI_CCommand *AI_CParser::block(int bIf, unsigned int nSID, AI_CCommandList *pIfCommands,
                               AI_CCommandList *pElseCommands)
{
    if (!AI_CBlock::IsDefineID(nSID))
        Raise(AI_CParseException::defineExpected, AI_String(nSID));
    ReserveObject();
    return Keep(new AI_CBlock(bIf, nSID, pIfCommands, pElseCommands), pIfCommands,
                pElseCommands);
}

int AI_CParser::if_dir(int nToken)
{
    return nToken == TOK_D_LOAD_IF_DEFINED;
}

AI_CCommandList *AI_CParser::opt_else()
{
    return nullptr;
}

AI_CCommandList *AI_CParser::opt_else(AI_CCommandList *pCommands)
{
    return pCommands;
}
