// Top-level commands and their loading.

#include "korvax/base/random.h"
#include "korvax/model/destroy.h"
#include "korvax/model/model.h"
#include "korvax/parser/parser.h"
#include "korvax/strategy/diagnosticcollector.h"
#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"

#include <string>
#include <utility>
#include <vector>

using korvax::detail::DestroyOwned;

namespace {

const std::string &NameOrQuestionMark(const std::string *pName)
{
    static const std::string question = "?";
    return pName ? *pName : question;
}

// Parses the file with a parser bound to the strategy; the registered list
// when the file was parsed before, null when the parse gave none.
AI_CCommandList *ParseFile(AI_CStrategy *pStrategy, const std::string &filename)
{
    AI_CParser parser(pStrategy);
    return parser.Parse(filename.c_str());
}

// ParseFile for a load whose file name is written at site. With a collector
// the file's errors carry the load among their notes, and a file that cannot
// be opened or read is reported at site; when the analysis goes on after
// errors, that gives null instead of the exception.
AI_CCommandList *ParseLoaded(AI_CStrategy *pStrategy, const std::string &filename,
                             const AI_SourceLocation &site)
{
    AI_CDiagnosticCollector *pCollector = pStrategy->GetCollector();
    try {
        AI_CDiagnosticCollector::LoadScope scope(pCollector, site, filename);
        return ParseFile(pStrategy, filename);
    } catch (CException &e) {
        // A script error is the parser's to report.
        if (!pCollector || dynamic_cast<AI_CParseException *>(&e))
            throw;
        pCollector->Add(AI_CDiagnosticCollector::FromException(e, &site));
        if (!pCollector->IsAllErrors())
            throw;
        return nullptr;
    }
}

// Loads a loaded file's list; when the analysis loads every branch, only
// the first time the list is met.
void LoadLoaded(AI_CStrategy *pStrategy, AI_CCommandList *pList, const std::string &filename,
                const AI_SourceLocation &site)
{
    AI_CDiagnosticCollector *pCollector = pStrategy->GetCollector();
    if (pCollector && pCollector->IsAllBranches() && !pCollector->FirstLoad(pList))
        return;
    AI_CDiagnosticCollector::LoadScope scope(pCollector, site, filename);
    pList->Load();
}

} // namespace

// --- AI_CCommand ------------------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CCommand, AI_CObject)

AI_CCommand::~AI_CCommand() = default;

int AI_CCommand::IsValid() const
{
    return 1;
}

int AI_CCommand::Check()
{
    return 0;
}

void AI_CCommand::Load() {}

int AI_CCommand::IsLoaded() const
{
    return 1;
}

// --- AI_CDefconstCommand ----------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CDefconstCommand, AI_CCommand)

AI_CDefconstCommand::AI_CDefconstCommand(unsigned int nSID, int nValue,
                                         AI_CStrategy *pStrategy)
    : m_nSID(nSID), m_nValue(nValue), m_pStrategy(pStrategy)
{
}

AI_CDefconstCommand::~AI_CDefconstCommand() = default;

int AI_CDefconstCommand::IsConstantID(unsigned int nSID)
{
    return AI_IsConstant(nSID);
}

std::string AI_CDefconstCommand::GetDescription()
{
    return "defconst command: " + AI_String(m_nSID) + " = " + std::to_string(m_nValue);
}

int AI_CDefconstCommand::IsValid() const
{
    return IsConstantID(m_nSID) ? 1 : 0;
}

int AI_CDefconstCommand::Check()
{
    return 1;
}

void AI_CDefconstCommand::Load()
{
    if (m_pStrategy)
        m_pStrategy->AddConstantValue(m_nSID, m_nValue);
}

int AI_CDefconstCommand::IsLoaded() const
{
    return 0;
}

void AI_CDefconstCommand::Invalidate()
{
    m_nSID = 0;
}

// --- AI_CLoadCommand --------------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CLoadCommand, AI_CCommand)

AI_CLoadCommand::AI_CLoadCommand(std::string *pFilename, AI_CStrategy *pStrategy)
    : m_pFilename(pFilename), m_pStrategy(pStrategy)
{
}

AI_CLoadCommand::~AI_CLoadCommand() = default; // the loaded list is the strategy's

std::string AI_CLoadCommand::GetDescription()
{
    return "load command: " + NameOrQuestionMark(m_pFilename.get());
}

void AI_CLoadCommand::GetObjects(AI_CObjectList &objects) const
{
    if (m_pCommands)
        objects.push_back(m_pCommands);
}

int AI_CLoadCommand::IsValid() const
{
    return m_pFilename ? 1 : 0;
}

int AI_CLoadCommand::Check()
{
    return m_pCommands ? m_pCommands->Check() : 0;
}

void AI_CLoadCommand::Load()
{
    if (!m_pStrategy || !m_pFilename)
        return;
    AI_CCommandList *pList = ParseLoaded(m_pStrategy, *m_pFilename, m_source);
    // Stored before the list is loaded: a file that loads itself finds this
    // command loaded and does not come back here.
    m_pCommands = pList;
    if (pList)
        LoadLoaded(m_pStrategy, pList, *m_pFilename, m_source);
}

int AI_CLoadCommand::IsLoaded() const
{
    return m_pCommands ? 1 : 0;
}

void AI_CLoadCommand::Invalidate()
{
    (void)m_pFilename.release();
}

// --- AI_CLoadOption ---------------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CLoadOption, AI_CObject)

AI_CLoadOption::AI_CLoadOption(int nProbability, std::string *pFilename)
    : m_nProbability(nProbability), m_pFilename(pFilename)
{
}

AI_CLoadOption::~AI_CLoadOption() = default;

std::string AI_CLoadOption::GetDescription()
{
    return "load option: " + std::to_string(m_nProbability) + ", " +
           NameOrQuestionMark(m_pFilename.get());
}

int AI_CLoadOption::IsValid() const
{
    return m_nProbability >= 1 && m_nProbability <= 100 && m_pFilename ? 1 : 0;
}

void AI_CLoadOption::Invalidate()
{
    m_nProbability = 0;
    (void)m_pFilename.release();
}

// --- AI_CLoadRandomCommand --------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CLoadRandomCommand, AI_CCommand)

AI_CLoadRandomCommand::AI_CLoadRandomCommand(AI_CLoadOptionList *pOptions,
                                             std::string *pFilename,
                                             AI_CStrategy *pStrategy)
    : m_pOptions(pOptions), m_pFilename(pFilename), m_pStrategy(pStrategy)
{
}

AI_CLoadRandomCommand::~AI_CLoadRandomCommand()
{
    // The chosen name belongs to an option or is the default; the loaded
    // list is the strategy's.
    DestroyOwned(m_pOptions);
}

std::string AI_CLoadRandomCommand::GetDescription()
{
    return "load random command: default " + NameOrQuestionMark(m_pFilename.get()) +
           ", loaded " + NameOrQuestionMark(m_pChosen);
}

void AI_CLoadRandomCommand::GetObjects(AI_CObjectList &objects) const
{
    if (m_pOptions)
        objects.push_back(m_pOptions.get());
    if (m_pCommands)
        objects.push_back(m_pCommands);
}

int AI_CLoadRandomCommand::IsValid() const
{
    return !m_pOptions || m_pOptions->GetTotalProbability() <= 100 ? 1 : 0;
}

int AI_CLoadRandomCommand::Check()
{
    return m_pCommands ? m_pCommands->Check() : 0;
}

void AI_CLoadRandomCommand::Load()
{
    AI_CDiagnosticCollector *pCollector = m_pStrategy ? m_pStrategy->GetCollector() : nullptr;
    if (pCollector && pCollector->IsAllBranches()) {
        LoadEveryBranch();
        return;
    }
    const int r = RandomDraw();
    const int x = static_cast<int>(r * (1.0 / 32767) * 100);

    m_pChosen = nullptr;
    if (m_pOptions) {
        int nLower = 0;
        for (const AI_CLoadOption *pOption : m_pOptions->GetLoadOptions()) {
            const int p = pOption->GetProbability();
            if (nLower <= x && x <= nLower + p) {
                m_pChosen = pOption->GetFilename();
                break;
            }
            nLower += p;
        }
    }
    if (!m_pChosen)
        m_pChosen = m_pFilename.get();
    if (!m_pChosen || !m_pStrategy)
        return;

    const AI_SourceLocation &site = ChosenSource();
    AI_CCommandList *pList = ParseLoaded(m_pStrategy, *m_pChosen, site);
    m_pCommands = pList;
    if (pList)
        LoadLoaded(m_pStrategy, pList, *m_pChosen, site);
}

const AI_SourceLocation &AI_CLoadRandomCommand::ChosenSource() const
{
    if (m_pOptions)
        for (const AI_CLoadOption *pOption : m_pOptions->GetLoadOptions())
            if (pOption->GetFilename() == m_pChosen)
                return pOption->GetSource();
    return m_source;
}

void AI_CLoadRandomCommand::LoadEveryBranch()
{
    std::vector<std::pair<const std::string *, const AI_SourceLocation *>> branches;
    if (m_pOptions)
        for (const AI_CLoadOption *pOption : m_pOptions->GetLoadOptions())
            if (pOption->GetFilename())
                branches.emplace_back(pOption->GetFilename(), &pOption->GetSource());
    if (m_pFilename)
        branches.emplace_back(m_pFilename.get(), &m_source);
    for (const auto &[pName, pSite] : branches) {
        AI_CCommandList *pList = ParseLoaded(m_pStrategy, *pName, *pSite);
        if (!pList)
            continue;
        if (!m_pCommands) {
            m_pChosen = pName;
            m_pCommands = pList;
        }
        LoadLoaded(m_pStrategy, pList, *pName, *pSite);
    }
}

int AI_CLoadRandomCommand::IsLoaded() const
{
    return m_pCommands ? 1 : 0;
}

void AI_CLoadRandomCommand::Invalidate() {}

// --- AI_CBlock --------------------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CBlock, AI_CCommand)

AI_CBlock::AI_CBlock(int nIf, unsigned int nSID, AI_CCommandList *pIfCommands,
                     AI_CCommandList *pElseCommands)
    : m_bIf(nIf), m_nSID(nSID), m_pIfCommands(pIfCommands), m_pElseCommands(pElseCommands)
{
}

AI_CBlock::~AI_CBlock()
{
    DestroyOwned(m_pIfCommands);
    DestroyOwned(m_pElseCommands);
}

int AI_CBlock::IsDefineID(unsigned int nSID)
{
    return AI_IsDefine(nSID);
}

std::string AI_CBlock::GetDescription()
{
    return std::string("block: load if ") + (m_bIf ? "" : "not ") + "defined " +
           AI_String(m_nSID);
}

void AI_CBlock::GetObjects(AI_CObjectList &objects) const
{
    if (m_pIfCommands)
        objects.push_back(m_pIfCommands.get());
    if (m_pElseCommands)
        objects.push_back(m_pElseCommands.get());
}

int AI_CBlock::IsValid() const
{
    return IsDefineID(m_nSID) && m_pIfCommands ? 1 : 0;
}

int AI_CBlock::Check()
{
    // An absent branch checks as an empty one would.
    const std::unique_ptr<AI_CCommandList> &pBranch = m_bIf ? m_pIfCommands : m_pElseCommands;
    return pBranch ? pBranch->Check() : 1;
}

void AI_CBlock::Load()
{
    if (m_pIfCommands)
        m_pIfCommands->Load();
    if (m_pElseCommands)
        m_pElseCommands->Load();
}

int AI_CBlock::IsLoaded() const
{
    return 0;
}

void AI_CBlock::Invalidate()
{
    m_nSID = 0;
    (void)m_pIfCommands.release();
    (void)m_pElseCommands.release();
}
