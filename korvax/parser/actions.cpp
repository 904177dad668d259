// SPDX-License-Identifier: MIT
// The productions' operations: checks against the vocabulary and the
// bottom-up building of the object model.
//
// Ownership while a file is parsed: every object or string built so far is
// either remembered by the parser or owned by exactly one object that is.
// An operation raises its error before it builds anything, and hands a part
// over (forgets it) only once the new object that owns it is remembered, so
// a failed parse can destroy exactly what it built.
//
// When the analysis goes on after errors (a collector that collects them
// all), an error is recorded instead of raised and the operation goes on
// with a stand-in: symbol id 0 for an unknown or misplaced symbol, a symbol
// expression of id 0 for an argument that cannot be judged, null for a
// condition, action, option or block that cannot be built. Nothing judges a
// stand-in again, so one error does not cause others; and a command that
// holds an error (one found at or after its first token) is dropped whole,
// so nothing wrong reaches the object model.

#include "korvax/parser/parser.h"

#include "korvax/base/number.h"
#include "korvax/base/platform.h"
#include "korvax/model/model.h"
#include "korvax/parser/context_p.h"
#include "korvax/parser/filesahead_p.h"
#include "korvax/parser/suggestions_p.h"
#include "korvax/parser/tokenfeed_p.h"
#include "korvax/strategy/diagnosticcollector.h"
#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"
#include "grammar.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <system_error>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMinReserve = 16;

// Loads read where they stand: the longest chain of files read so, each in
// the middle of the one before, and the stack each such parse reserves.
constexpr std::size_t kMaxInPlace = 64;
constexpr std::size_t kInPlaceStack = korvax::kFallbackStackBytes;

template <class T>
[[gnu::noinline]] void Grow(std::vector<T> &list)
{
    list.reserve(std::max(kMinReserve, list.capacity() * 2));
}

// Called for every object the parse builds: the common case is a compare.
template <class T>
void ReserveOne(std::vector<T> &list)
{
    if (list.size() == list.capacity())
        Grow(list);
}

AI_SourceSpan RangeOf(const AI_YYLTYPE &loc)
{
    return {{loc.first_line, loc.first_column}, {loc.last_line, loc.last_column}};
}

// The places a symbol can stand in, by its class of candidates.
enum SymbolPlace : int {
    placeFact = static_cast<int>(AI_SymbolPlace::fact),
    placeAction = static_cast<int>(AI_SymbolPlace::action),
    placeArgument = static_cast<int>(AI_SymbolPlace::argument),
    placeConstantValue = static_cast<int>(AI_SymbolPlace::constantValue),
    placeDefine = static_cast<int>(AI_SymbolPlace::define),
};

// The six relational operators, by token code, as parameter symbols.
constexpr struct {
    int nToken;
    unsigned int nSID;
} kRelOps[] = {
    {TOK_RW_LESS_THAN, 2300},     {TOK_RW_LESS_OR_EQUAL, 2301},
    {TOK_RW_GREATER_THAN, 2302},  {TOK_RW_GREATER_OR_EQUAL, 2303},
    {TOK_RW_EQUAL, 2304},         {TOK_RW_NOT_EQUAL, 2305},
};

// Whether a backslash escape changed the string literal: any backslash but
// one that a second one follows (which stands for itself) or a line end
// (which continues the literal).
bool ChangedByEscape(const AI_RawString &raw)
{
    char const *p = static_cast<char const *>(std::memchr(raw.pText, '\\', raw.nLength));
    if (!p)
        return false;
    char const *const pEnd = raw.pText + raw.nLength;
    for (; p + 1 < pEnd; ++p) {
        if (*p != '\\')
            continue;
        const bool bLineEnd = p[1] == '\n' || (p[1] == '\r' && p + 2 < pEnd && p[2] == '\n');
        if (p[1] != '\\' && !bLineEnd)
            return true;
        ++p;
    }
    return false;
}

// The literal's text with each backslash a folder separator: a doubled one
// is one separator, one before a quote stands for the quote (the literal
// goes on past it), one before a line end continues the literal.
std::string BackslashSeparated(const AI_RawString &raw)
{
    std::string text;
    text.reserve(raw.nLength);
    char const *const pEnd = raw.pText + raw.nLength;
    for (char const *p = raw.pText; p < pEnd; ++p) {
        if (*p != '\\' || p + 1 == pEnd) {
            text += *p;
            continue;
        }
        const char next = p[1];
        if (next == '\\' || next == '"') {
            text += next;
            ++p;
        } else if (next == '\n') {
            ++p;
        } else if (next == '\r' && p + 2 < pEnd && p[2] == '\n') {
            p += 2;
        } else {
            text += '\\';
        }
    }
    return text;
}

} // namespace

// ---------------------------------------------------------------------------
// Remembering
// ---------------------------------------------------------------------------

CObject *AI_CParser::Remember(CObject *pObject)
{
    m_lstObjects.push_back(pObject);
    return pObject;
}

std::string *AI_CParser::Remember(std::string *pString)
{
    m_lstStrings.push_back(pString);
    return pString;
}

namespace {

// Removes the entry, keeping the others in order. What a production hands
// over was nearly always remembered last or just before, so those cases
// are a pop; otherwise the search runs from the end, past the fewest
// entries.
template <class T>
[[gnu::noinline]] void UnlistInside(std::vector<T *> &list, T *pEntry)
{
    auto it = std::find(list.rbegin(), list.rend(), pEntry);
    if (it != list.rend())
        list.erase(std::next(it).base());
}

template <class T>
inline void Unlist(std::vector<T *> &list, T *pEntry)
{
    const std::size_t nSize = list.size();
    if (nSize > 0 && list[nSize - 1] == pEntry) {
        list.pop_back();
        return;
    }
    // A new list's first element, remembered just before the list.
    if (nSize > 1 && list[nSize - 2] == pEntry) {
        list[nSize - 2] = list[nSize - 1];
        list.pop_back();
        return;
    }
    UnlistInside(list, pEntry);
}

} // namespace

CObject *AI_CParser::Forget(CObject *pObject)
{
    Unlist(m_lstObjects, pObject);
    return pObject;
}

std::string *AI_CParser::Forget(std::string *pString)
{
    Unlist(m_lstStrings, pString);
    return pString;
}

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

template <class... Parts>
void AI_CParser::Drop(Parts *...pParts)
{
    ((pParts ? (Forget(pParts), delete pParts) : void()), ...);
}

// ---------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------

void AI_CParser::Fail(int nCause, const std::string &param, const AI_SourceSpan &range,
                      std::vector<std::string> suggestions,
                      std::vector<AI_DiagnosticNote> related)
{
    // The generated parser reads the file again and reports the error.
    if (AI_bFastParseRunning)
        throw AI_FastParseDecline{};
    AI_CParseException error(AI_pszParseFilename, AI_nParseLine, nCause, param.c_str(),
                             nullptr, range);
    AI_CDiagnosticCollector *pCollector = m_pStrategy->GetCollector();
    if (!pCollector)
        throw error;
    AI_Diagnostic diagnostic = AI_CDiagnosticCollector::FromException(error, nullptr);
    diagnostic.suggestions = std::move(suggestions);
    diagnostic.related = std::move(related);
    if (nCause == AI_CParseException::unknownSymbol)
        pCollector->AddUnknownName(std::move(diagnostic), param);
    else
        pCollector->Add(std::move(diagnostic));
    if (!pCollector->IsAllErrors())
        throw error;
    MarkFailed(range.start);
}

void AI_CParser::MarkFailed(const AI_SourcePosition &position)
{
    if (m_posFailed < position)
        m_posFailed = position;
}

bool AI_CParser::FailedSince(const AI_SourcePosition &position) const
{
    return m_posFailed.line > 0 && !(m_posFailed < position);
}

std::vector<std::string> AI_CParser::Suggest(const std::string &name, int nPlace,
                                             std::size_t nArgument) const
{
    if (!m_pStrategy->GetCollector() || !m_pStrategy->GetCollector()->WantsSuggestions())
        return {};
    // Every name the table holds when the first suggestion is asked for;
    // the constants this parse defines are added as they come.
    if (!m_pNames) {
        std::vector<std::pair<std::string, unsigned int>> names;
        for (unsigned int id : AI_SymbolsInRange(korvax::kDefineIds.first, korvax::kConstantIds.last))
            names.emplace_back(AI_String(id), id);
        m_pNames = std::make_unique<AI_CNameIndex>();
        m_pNames->AddAll(names);
    }
    // The parameter symbols and constants an argument's type accepts; every
    // one of them where the type is not known.
    const std::vector<int> *pParams = m_pArgFunction ? &m_pArgFunction->GetParams() : nullptr;
    const bool bTyped = pParams && nArgument < pParams->size();
    const int nType = bTyped ? (*pParams)[nArgument] : 0;
    const bool bConstants = !AI_IsShortCapitalsName(name);
    auto accepted = [&](unsigned int id) {
        switch (nPlace) {
        case placeFact:
            return AI_IsFact(id) != 0;
        case placeAction:
            return AI_IsAction(id) != 0;
        case placeDefine:
            return AI_IsDefine(id) != 0;
        case placeConstantValue:
            return bConstants && AI_IsConstant(id) != 0;
        default:
            if (AI_IsParam(id))
                return !bTyped || AI_IsOfType(nType, id) != 0;
            return bConstants && AI_IsConstant(id) &&
                   (!bTyped || ValueFits(nType, ConstantValue(id)));
        }
    };
    std::vector<std::string> names;
    for (unsigned int id : m_pNames->Near(name, std::min<std::size_t>(2, name.size() / 3)))
        if (accepted(id))
            names.push_back(AI_String(id));
    return AI_NearestNames(name, names);
}

// After an error inside a block: see parser.h.
AI_CCommand *AI_CParser::resumed_command()
{
    for (AI_CCommandList *pList : m_lstDiscarded) {
        if (std::find(m_lstObjects.begin(), m_lstObjects.end(), pList) != m_lstObjects.end()) {
            Forget(pList);
            delete pList;
        }
    }
    m_lstDiscarded.clear();
    std::erase_if(m_lstObjects, [](CObject *pObject) {
        if (pObject->GetRuntimeClass() == RUNTIME_CLASS(AI_CCommandList))
            return false;
        delete pObject;
        return true;
    });
    DeleteStrings();
    m_posFailed = m_posBadInteger = AI_SourcePosition();
    m_pArgFunction = nullptr;
    m_aArguments.clear();
    AI_FeedSkipToCommand();
    return nullptr;
}

void AI_DiscardedList(AI_CCommandList *pList)
{
    if (pList && AI_pParser)
        AI_pParser->m_lstDiscarded.push_back(pList);
}

void AI_CParser::RefuseUnfinishedConstant()
{
    if (!AI_FeedIsResumable())
        return;
    std::string name;
    AI_SourceSpan range;
    if (!AI_FeedTakeConstant(name, range) || AI_Symbol(name.c_str()) != 0)
        return;
    const unsigned int nSID = AI_AddConstant(name.c_str(), 0);
    Defined(name, nSID, {AI_pszParseFilename, range});
    m_pStrategy->GetCollector()->RefuseConstant(nSID);
}

// ---------------------------------------------------------------------------
// Tokens: integers, symbols, strings, invalid characters
// ---------------------------------------------------------------------------

int AI_CParser::ScanError(char const *pszText)
{
    if (AI_FeedIsSkipping())
        return 0;
    Fail(AI_CParseException::invalidCharacter, pszText, RangeOf(AI_tokenPlace));
    RefuseUnfinishedConstant();
    AI_FeedLexicalError();
    return 0;
}

int AI_CParser::tok_integer(char const *pText, std::size_t nLength, int &nValue)
{
    // The conversion stops at the token's end: the scanner's longest match
    // leaves no digit after it.
    char const *pEnd = pText;
    const std::int32_t n = korvax::StrToLong32(pText, &pEnd);
    nValue = n;
    // The two results that also mean an overflow are refused even when
    // written exactly.
    if ((pEnd != pText + nLength || n == INT32_MAX || n == INT32_MIN) && !AI_FeedIsSkipping()) {
        Fail(AI_CParseException::notAnInteger, std::string(pText, nLength).c_str(), RangeOf(AI_tokenPlace));
        m_posBadInteger = RangeOf(AI_tokenPlace).start;
    }
    return TOK_INTEGER;
}

int AI_CParser::tok_integer(char const *pszText, int &nValue)
{
    return tok_integer(pszText, std::strlen(pszText), nValue);
}

unsigned int AI_CParser::symbol(char const *pszText)
{
    unsigned int nSID = AI_Symbol(pszText);
    if (nSID == 0 && AI_pConstantsAhead)
        nSID = AI_pConstantsAhead->Find(pszText);
    if (nSID == 0)
        Fail(AI_CParseException::unknownSymbol, pszText, AI_RuleRange(1),
             Suggest(pszText, static_cast<int>(AI_FeedSymbolPlace()), m_aArguments.size()));
    return nSID;
}

void AI_CParser::Defined(const std::string &name, unsigned int nSID,
                         const AI_SourceLocation &place)
{
    if (m_pNames)
        m_pNames->Add(name, nSID);
    if (AI_CDiagnosticCollector *pCollector = m_pStrategy->GetCollector())
        pCollector->DefineConstant(name, place, m_inPlace);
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
    // A parse resumed after a syntax error goes on with the file's list.
    const bool bTop = AI_FeedIsResumable() && AI_FeedBlockDepth() == 0;
    if (m_pTopList && bTop) {
        AddCommand(m_pTopList, pCommand);
        return m_pTopList;
    }
    ReserveObject();
    auto *pList = new AI_CCommandList;
    m_lstObjects.push_back(pList);
    if (bTop)
        m_pTopList = pList;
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
    // With backslashes as folder separators the name is read again as
    // written. Otherwise a name that an escape changed is noted, for the
    // case where no file has that name: the script meant a folder.
    if (m_pStrategy->GetLanguageOptions().bBackslashLoadNames) {
        *pFilename = BackslashSeparated(AI_stringRaw);
    } else if (ChangedByEscape(AI_stringRaw)) {
        if (AI_pConstantsAhead)
            AI_pConstantsAhead->EscapedLoadName(AI_RuleRange(1));
        else if (AI_CDiagnosticCollector *pCollector = m_pStrategy->GetCollector())
            pCollector->EscapedLoadName({AI_pszParseFilename, AI_RuleRange(1)});
    }
    // Relative to the file being parsed, and always with its extension.
    pFilename->insert(0, m_strDirectory);
    pFilename->append(m_strExtension);
    return pFilename;
}

AI_CCommand *AI_CParser::load_command(std::string *pFilename)
{
    const AI_SourceSpan name = AI_RuleRange(3);
    // Read where it stands: its constants are known from the next command.
    if (Options().bLoadsInPlace && !AI_pConstantsAhead &&
        (AI_FeedIsResumable() ? AI_FeedBlockDepth() : m_nBlockDepth) == 0)
        ReadInPlace(*pFilename, name);
    ReserveObject();
    AI_CLoadCommand *pCommand = Keep(new AI_CLoadCommand(pFilename, m_pStrategy), pFilename);
    if (pCommand)
        pCommand->SetSource({AI_pszParseFilename, name});
    return pCommand;
}

void AI_CParser::ReadInPlace(const std::string &filename, const AI_SourceSpan &name)
{
    // A file parsed already is read; one whose parse is on the way here (it
    // loads itself) and one past the deepest chain are read after the file
    // that loads them, as every load is without the option.
    if (m_pStrategy->CommandList(filename.c_str()) || filename == AI_pszParseFilename ||
        m_inPlace.size() >= kMaxInPlace ||
        std::find(m_inPlace.begin(), m_inPlace.end(), filename) != m_inPlace.end())
        return;
    std::vector<std::string> chain = m_inPlace;
    chain.push_back(AI_pszParseFilename);
    const AI_SourceLocation site{AI_pszParseFilename, name};
    // The parse context is the thread's: the file is parsed on a thread of
    // its own while this parse waits, and only the generated parser's
    // globals are kept aside.
    std::exception_ptr failure;
    AI_FastParseCounts declined;
    auto read = [&]() noexcept {
        // The thread's files the fast path gave up on count as this one's.
        struct Count {
            AI_FastParseCounts &declined;
            ~Count() { declined = AI_fastParseCounts; }
        } count{declined};
        try {
            AI_CDiagnosticCollector::LoadScope scope(m_pStrategy->GetCollector(), site, filename);
            AI_CParser parser(m_pStrategy);
            parser.m_inPlace = std::move(chain);
            parser.Parse(filename.c_str());
        } catch (const CFileException &) {
            // Reported where the load is loaded.
        } catch (const AI_CScanFailure &) {
        } catch (...) {
            failure = std::current_exception();
        }
    };
    const AI_GeneratedGlobals saved = AI_SaveGeneratedGlobals();
    try {
        korvax::DeepStackThread thread(read, kInPlaceStack);
    } catch (const std::system_error &) {
        // No thread: read after the file, as without the option.
    }
    AI_RestoreGeneratedGlobals(saved);
    AI_fastParseCounts.nDeclined += declined.nDeclined;
    AI_fastParseCounts.nTooDeep += declined.nTooDeep;
    if (failure)
        std::rethrow_exception(failure);
}

AI_CCommand *AI_CParser::load_random_command(AI_CLoadOptionList *pOptions,
                                             std::string *pFilename)
{
    // The options must leave room for the default: a total of 100 is too
    // much. With errors collected, the options refused already are not in
    // the total.
    if (pOptions && pOptions->GetTotalProbability() >= 100)
        Fail(AI_CParseException::invalidProbabilitySum,
             std::to_string(pOptions->GetTotalProbability()), AI_RuleRange(0));
    if (FailedSince(AI_RuleRange(1).start)) {
        Drop(pOptions, pFilename);
        return nullptr;
    }
    const AI_SourceSpan name = AI_RuleRange(4);
    ReserveObject();
    AI_CLoadRandomCommand *pCommand =
        Keep(new AI_CLoadRandomCommand(pOptions, pFilename, m_pStrategy), pOptions, pFilename);
    if (pCommand && pFilename)
        pCommand->SetSource({AI_pszParseFilename, name});
    return pCommand;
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
    const AI_SourceSpan probability = AI_RuleRange(1);
    const AI_SourceSpan name = AI_RuleRange(2);
    if (probability.start == m_posBadInteger) {
        Drop(pFilename);
        return nullptr;
    }
    if (nProbability < 1 || nProbability > 100) {
        Fail(AI_CParseException::invalidProbability, std::to_string(nProbability), probability);
        Drop(pFilename);
        return nullptr;
    }
    ReserveObject();
    AI_CLoadOption *pOption = Keep(new AI_CLoadOption(nProbability, pFilename), pFilename);
    if (pOption)
        pOption->SetSource({AI_pszParseFilename, name});
    return pOption;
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
    if (FailedSince(AI_RuleRange(1).start)) {
        Drop(pCEs, pActions);
        return nullptr;
    }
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

unsigned int AI_CParser::FunctionName(unsigned int nSID, bool bIsFunction, int nCause,
                                      int nPlace, AI_CFunction const *pFunction)
{
    m_pArgFunction = nullptr;
    if (nSID == 0)
        return 0;
    if (!bIsFunction) {
        const std::string name = AI_String(nSID);
        Fail(nCause, name, AI_RuleRange(1), Suggest(name, nPlace, 0));
        return 0;
    }
    m_pArgFunction = pFunction;
    return nSID;
}

unsigned int AI_CParser::fact_function_name(unsigned int nSID)
{
    const bool bFact = AI_CTestCE::IsFactID(nSID) != 0;
    return FunctionName(nSID, bFact, AI_CParseException::factExpected, placeFact,
                        bFact ? AI_Fact(nSID) : nullptr);
}

unsigned int AI_CParser::action_function_name(unsigned int nSID)
{
    const bool bAction = AI_CAction::IsActionID(nSID) != 0;
    return FunctionName(nSID, bAction, AI_CParseException::actionExpected, placeAction,
                        bAction ? AI_Action(nSID) : nullptr);
}

AI_CCE *AI_CParser::test_CE(unsigned int nSID, AI_CExprList *pExpressions)
{
    // Without a fact its arguments cannot be judged.
    if (nSID == 0) {
        Drop(pExpressions);
        return nullptr;
    }
    CheckParams(AI_Fact(nSID), pExpressions);
    ReserveObject();
    return Keep(new AI_CTestCE(nSID, pExpressions), pExpressions);
}

AI_CAction *AI_CParser::action(unsigned int nSID, AI_CExprList *pExpressions)
{
    if (nSID == 0) {
        Drop(pExpressions);
        return nullptr;
    }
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
    if (nArgs != params.size()) {
        Fail(AI_CParseException::wrongParamCount, pFunction ? pFunction->GetName() : "",
             AI_RuleRange(0));
        return;
    }
    // Every argument is judged; a stand-in for one already reported is not.
    for (std::size_t i = 0; i < nArgs; ++i) {
        const AI_CExpression *pExpression = pExpressions->GetExpressions()[i];
        const AI_CExpression::Contents &contents = pExpression->GetContents();
        const int nType = pExpression->GetType();
        if ((nType == AI_CExpression::typeSymbol && contents.nSID == 0) ||
            ArgumentFits(params[i], *pExpression))
            continue;
        std::string text = nType == AI_CExpression::typeSymbol   ? AI_String(contents.nSID)
                           : nType == AI_CExpression::typeString ? *contents.pString
                                                                 : std::to_string(contents.nValue);
        if (char const *pszPrefix = pExpression->GetPrefix())
            text = pszPrefix + (": " + text);
        const bool bKnown = i < m_aArguments.size();
        const unsigned int nWritten = bKnown ? m_aArguments[i].nSID : 0;
        Fail(AI_CParseException::wrongParam, text,
             bKnown ? m_aArguments[i].range : AI_RuleRange(0),
             nWritten ? Suggest(AI_String(nWritten), placeArgument, i)
                      : std::vector<std::string>());
    }
}

// ---------------------------------------------------------------------------
// Arguments
// ---------------------------------------------------------------------------

AI_CExprList *AI_CParser::expr_list()
{
    m_aArguments.clear();
    return nullptr;
}

AI_CExprList *AI_CParser::expr_list(AI_CExprList *pList, AI_CExpression *pExpression)
{
    m_aArguments.push_back({AI_RuleRange(2), m_nArgumentSID});
    if (!pList) {
        ReserveObject();
        pList = new AI_CExprList;
        m_lstObjects.push_back(pList);
    }
    pList->Add(pExpression);
    Forget(pExpression);
    return pList;
}

int AI_ConstantValueIn(const AI_CStrategy &strategy, unsigned int nSID)
{
    const int nValue = strategy.Constant(nSID, 0);
    return nValue != AI_NoValue ? nValue : AI_Constant(nSID, 0);
}

const AI_LanguageOptions &AI_CParser::Options() const
{
    return AI_pLanguageOptions ? *AI_pLanguageOptions : m_pStrategy->GetLanguageOptions();
}

bool AI_CParser::ValueFits(int nType, int nValue) const
{
    if (AI_IsOfType(nType, nValue))
        return true;
    const AI_LanguageOptions &options = Options();
    return !options.symbolNumbers.empty() && options.NumberStandsForSymbol(nType, nValue);
}

bool AI_CParser::ArgumentFits(int nType, const AI_CExpression &expression) const
{
    const AI_CExpression::Contents &contents = expression.GetContents();
    auto fits = [&](int nCode) {
        switch (expression.GetType()) {
        case AI_CExpression::typeSymbol:
            return AI_IsOfType(nCode, contents.nSID) != 0;
        case AI_CExpression::typeString:
            return AI_IsOfType(nCode, *contents.pString) != 0;
        default:
            return ValueFits(nCode, contents.nValue);
        }
    };
    if (!fits(nType))
        return false;
    // A typed operand is also of the type its prefix marks.
    char const *pszPrefix = expression.GetPrefix();
    return !pszPrefix || fits(Options().OperandType(pszPrefix));
}

unsigned int AI_CParser::ReadAsConstant(unsigned int nSID, bool bValueOnly) const
{
    const AI_LanguageOptions &options = Options();
    if (!options.bDefconstOverParams && !options.bDefconstOverFacts)
        return nSID;
    const unsigned int nConstant = AI_ShadowConstant(nSID);
    // Only a value stands for a constant's value, and a fact is never an
    // argument; a parameter symbol gives way where the constant's value
    // fits the argument's type.
    if (!nConstant || bValueOnly || !AI_IsParam(nSID))
        return nConstant ? nConstant : nSID;
    const std::vector<int> *pParams = m_pArgFunction ? &m_pArgFunction->GetParams() : nullptr;
    const std::size_t nArgument = m_aArguments.size();
    const bool bFits = pParams && nArgument < pParams->size() &&
                       ValueFits((*pParams)[nArgument], ConstantValue(nConstant));
    return bFits ? nConstant : nSID;
}

int AI_CParser::ConstantValue(unsigned int nSID) const
{
    if (AI_pConstantsAhead)
        return AI_pConstantsAhead->Use(nSID, *m_pStrategy);
    return AI_ConstantValueIn(*m_pStrategy, nSID);
}

namespace {

// A constant's id, a provisional one of a file read ahead included.
bool IsConstantID(unsigned int nSID)
{
    return AI_IsConstant(nSID) || (AI_pConstantsAhead && AI_CConstantsAhead::IsProvisional(nSID));
}

// Whether a defconst may reuse the built-in symbol's name.
bool ReusesBuiltinName(const AI_LanguageOptions &options, unsigned int nSID)
{
    return (options.bDefconstOverParams && AI_IsParam(nSID)) ||
           (options.bDefconstOverFacts && AI_IsFact(nSID));
}

} // namespace

AI_CExpression *AI_CParser::UnjudgedExpression()
{
    ReserveObject();
    return KeepExpression(new AI_CExpression(0u));
}

AI_CExpression *AI_CParser::expression(unsigned int nSID)
{
    if (nSID == 0) {
        m_nArgumentSID = 0;
        return UnjudgedExpression();
    }
    nSID = ReadAsConstant(nSID, false);
    m_nArgumentSID = nSID;
    const bool bParam = AI_IsParam(nSID) != 0;
    if (!bParam && !IsConstantID(nSID)) {
        const std::string name = AI_String(nSID);
        Fail(AI_CParseException::expressionExpected, name, AI_RuleRange(1),
             Suggest(name, placeArgument, m_aArguments.size()));
        return UnjudgedExpression();
    }
    if (!bParam && m_pStrategy->GetCollector() &&
        m_pStrategy->GetCollector()->IsRefusedConstant(nSID)) {
        MarkFailed(AI_RuleRange(1).start);
        return UnjudgedExpression();
    }
    // A constant stands for its value, a string constant for its text: it
    // is tested and printed as one.
    if (!bParam)
        if (const std::string *pText = m_pStrategy->ConstantText(nSID)) {
            std::string *pString = string(pText->c_str());
            ReserveObject();
            return KeepExpression(new AI_CExpression(pString), pString);
        }
    const int nValue = bParam ? 0 : ConstantValue(nSID);
    ReserveObject();
    return KeepExpression(bParam ? new AI_CExpression(nSID) : new AI_CExpression(nValue));
}

AI_CExpression *AI_CParser::expression(std::string *pString)
{
    m_nArgumentSID = 0;
    ReserveObject();
    return KeepExpression(new AI_CExpression(pString), pString);
}

AI_CExpression *AI_CParser::typed_operand(int nPrefix, AI_CExpression *pOperand)
{
    const std::vector<AI_LanguageOptions::OperandPrefix> &prefixes = Options().operandPrefixes;
    if (nPrefix >= 0 && static_cast<std::size_t>(nPrefix) < prefixes.size())
        pOperand->SetPrefix(prefixes[static_cast<std::size_t>(nPrefix)].word);
    return pOperand;
}

AI_CExpression *AI_CParser::expression(int nValue)
{
    m_nArgumentSID = 0;
    if (AI_RuleRange(1).start == m_posBadInteger)
        return UnjudgedExpression();
    ReserveObject();
    return KeepExpression(new AI_CExpression(nValue));
}

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

AI_CCommand *AI_CParser::defconst_command(char const *pszName, int nValue)
{
    // The value named a string constant: this is one too.
    if (m_pValueText) {
        const std::string *pText = m_pValueText;
        m_pValueText = nullptr;
        return defconst_command(pszName, string(pText->c_str()));
    }
    const AI_SourcePosition start = AI_RuleRange(1).start;
    const bool bValueFailed = FailedSince(start);
    unsigned int nSID = AI_Symbol(pszName);
    if (nSID == 0 && AI_pConstantsAhead)
        nSID = AI_pConstantsAhead->Find(pszName);
    if (nSID == 0) {
        // Registered at once: later lookups, in this parse and in later ones
        // of the analysis, find a constant. One whose value was refused is
        // still known by name, and its uses are not judged. A file read
        // ahead keeps its own until it is taken.
        if (AI_pConstantsAhead) {
            nSID = AI_pConstantsAhead->Define(pszName, nValue, AI_RuleRange(3));
        } else {
            nSID = AI_AddConstant(pszName, nValue);
            Defined(pszName, nSID, {AI_pszParseFilename, AI_RuleRange(3)});
        }
        if (bValueFailed)
            m_pStrategy->GetCollector()->RefuseConstant(nSID);
    } else if (ReusesBuiltinName(Options(), nSID)) {
        // The built-in symbol keeps its name; the constant stands beside it.
        if (const unsigned int nConstant = AI_ShadowConstant(nSID)) {
            nSID = nConstant;
        } else {
            nSID = AI_AddShadowConstant(nSID, nValue);
            if (bValueFailed)
                m_pStrategy->GetCollector()->RefuseConstant(nSID);
        }
    } else if (!IsConstantID(nSID) || m_pStrategy->ConstantText(nSID)) {
        // A string constant does not take a number.
        Fail(AI_CParseException::duplicateSymbol, pszName, AI_RuleRange(3));
    }
    if (FailedSince(start))
        return nullptr;
    ReserveObject();
    auto *pCommand = new AI_CDefconstCommand(nSID, nValue, m_pStrategy);
    // A constant of a file read ahead is valid once the file is taken.
    if (AI_CConstantsAhead::IsProvisional(nSID)) {
        m_lstObjects.push_back(pCommand);
        return pCommand;
    }
    return Keep(pCommand);
}

AI_CCommand *AI_CParser::defconst_command(char const *pszName, std::string *pText)
{
    // Files read ahead leave string constants to the analysis.
    if (AI_pConstantsAhead)
        throw AI_FastParseDecline{};
    const AI_SourcePosition start = AI_RuleRange(1).start;
    unsigned int nSID = AI_Symbol(pszName);
    if (nSID == 0) {
        // Registered at once, as a number's constant is; its text is the
        // strategy's.
        nSID = AI_AddConstant(pszName, 0);
        m_pStrategy->DefineConstantText(nSID, *pText);
        Defined(pszName, nSID, {AI_pszParseFilename, AI_RuleRange(3)});
    } else if (!IsConstantID(nSID) || !m_pStrategy->ConstantText(nSID)) {
        // A number's constant does not take a text.
        Fail(AI_CParseException::duplicateSymbol, pszName, AI_RuleRange(3));
    }
    if (FailedSince(start)) {
        Drop(pText);
        return nullptr;
    }
    ReserveObject();
    return Keep(new AI_CStringConstCommand(nSID, pText, m_pStrategy), pText);
}

int AI_CParser::const_value(int nValue)
{
    m_pValueText = nullptr;
    return nValue;
}

int AI_CParser::const_value(unsigned int nSID)
{
    m_pValueText = nullptr;
    if (nSID == 0)
        return 0;
    nSID = ReadAsConstant(nSID, true);
    if (!IsConstantID(nSID)) {
        const std::string name = AI_String(nSID);
        Fail(AI_CParseException::nonConstSymbol, name, AI_RuleRange(1),
             Suggest(name, placeConstantValue, 0));
        return 0;
    }
    if (m_pStrategy->GetCollector() && m_pStrategy->GetCollector()->IsRefusedConstant(nSID)) {
        MarkFailed(AI_RuleRange(1).start);
        return 0;
    }
    if (const std::string *pText = m_pStrategy->ConstantText(nSID)) {
        m_pValueText = pText;
        return 0;
    }
    return ConstantValue(nSID);
}

// ---------------------------------------------------------------------------
// Conditional blocks
// ---------------------------------------------------------------------------

AI_CCommand *AI_CParser::block(int bIf, unsigned int nSID, AI_CCommandList *pIfCommands,
                               AI_CCommandList *pElseCommands)
{
    --m_nBlockDepth;
    // The commands of a block that is refused were judged each on its own;
    // the block goes with all of them.
    if (nSID == 0) {
        Drop(pIfCommands, pElseCommands);
        return nullptr;
    }
    if (!AI_CBlock::IsDefineID(nSID)) {
        const std::string name = AI_String(nSID);
        Fail(AI_CParseException::defineExpected, name, AI_RuleRange(3),
             Suggest(name, placeDefine, 0));
        Drop(pIfCommands, pElseCommands);
        return nullptr;
    }
    ReserveObject();
    return Keep(new AI_CBlock(bIf, nSID, pIfCommands, pElseCommands), pIfCommands,
                pElseCommands);
}

int AI_CParser::if_dir(int nToken)
{
    ++m_nBlockDepth;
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
