// SPDX-License-Identifier: MIT
#include "korvax/strategy/strategy.h"

#include "korvax/parser/filesahead_p.h"
#include "korvax/parser/parsecache_p.h"
#include "korvax/parser/parser.h"
#include "korvax/strategy/diagnosticcollector.h"
#include "korvax/symbols/symbols.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(AI_CStrategy, AI_CObject)

// ---------------------------------------------------------------------------
// The command-list table
// ---------------------------------------------------------------------------

AI_CCommandListTable::AI_CCommandListTable() = default;

AI_CCommandListTable::~AI_CCommandListTable()
{
    Clear();
}

AI_CCommandList *AI_CCommandListTable::Find(std::string_view name) const
{
    auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : m_entries[it->second].m_list.get();
}

void AI_CCommandListTable::Set(std::string_view name, AI_CCommandList *list)
{
    Register(name, list, false);
}

void AI_CCommandListTable::SetBorrowed(std::string_view name, AI_CCommandList *list)
{
    Register(name, list, true);
}

void AI_CCommandListTable::Register(std::string_view name, AI_CCommandList *list, bool bBorrowed)
{
    // Owned from here on, so that a failed allocation below destroys the
    // list instead of losing it; a borrowed one is released instead.
    std::unique_ptr<AI_CCommandList> owned(list);
    struct Lent {
        std::unique_ptr<AI_CCommandList> &list;
        bool bBorrowed;
        ~Lent()
        {
            if (bBorrowed)
                (void)list.release();
        }
    } lent{owned, bBorrowed};
    if (auto it = m_index.find(name); it != m_index.end()) {
        Entry &entry = m_entries[it->second];
        (void)entry.m_list.release(); // the earlier list stays with its holder
        entry.m_list = std::move(owned);
        entry.m_bBorrowed = bBorrowed;
        return;
    }
    Entry entry;
    entry.m_name = name;
    if (m_entries.size() == m_entries.capacity())
        m_entries.reserve(m_entries.empty() ? 16 : 2 * m_entries.size());
    m_index.emplace(entry.m_name, m_entries.size());
    entry.m_list = std::move(owned);
    entry.m_bBorrowed = bBorrowed;
    m_entries.push_back(std::move(entry)); // cannot fail: room was made
}

void AI_CCommandListTable::DestroyLists()
{
    for (Entry &entry : m_entries) {
        if (entry.m_bBorrowed)
            (void)entry.m_list.release();
        entry.m_list.reset();
        entry.m_bBorrowed = false;
    }
}

void AI_CCommandListTable::Clear()
{
    DestroyLists();
    m_index.clear();
    m_entries.clear();
}

// ---------------------------------------------------------------------------
// Construction and destruction
// ---------------------------------------------------------------------------

AI_CSourceOverlay::~AI_CSourceOverlay() = default;

std::shared_ptr<const std::string> AI_CSourceOverlay::Share(const std::string &) const
{
    return nullptr;
}

AI_CStrategy::AI_CStrategy() : m_gsSettings(AI_gsSettings) {}

AI_CStrategy::AI_CStrategy(const char *pszName, const char *pszFilename,
                           const AI_GameSettings &settings)
    : m_strName(pszName ? pszName : ""),
      m_strFilename(pszFilename ? pszFilename : ""),
      m_gsSettings(settings)
{
}

AI_CStrategy::~AI_CStrategy()
{
    DestroyConstants();
    {
        // The objects go back to the arena's free lists on the fast path,
        // and are counted out.
        korvax::ObjectArenaScope scope(&m_arena);
        DestroyCommandLists();
        m_mapCommandLists.Clear();
    }
    AI_ReleaseArenas(this);
    m_mapConstants.Clear();
}

// ---------------------------------------------------------------------------
// Defines, extra files, constants, command lists
// ---------------------------------------------------------------------------

int AI_CStrategy::Define(unsigned int nSID) const
{
    return AI_EvaluateDefine(m_gsSettings, nSID);
}

int AI_CStrategy::AddFilename(const char *pszFilename)
{
    m_aFilenames.emplace_back(pszFilename ? pszFilename : "");
    return static_cast<int>(m_aFilenames.size() - 1);
}

const char *AI_CStrategy::Filename(int nIndex) const
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_aFilenames.size())
        return nullptr;
    return m_aFilenames[static_cast<std::size_t>(nIndex)].c_str();
}

void AI_CStrategy::DeleteFilenames()
{
    m_aFilenames.clear();
}

void AI_CStrategy::AddConstantValue(unsigned int nSID, int nValue)
{
    m_mapConstants.Append(nSID, nValue);
}

int AI_CStrategy::Constant(unsigned int nSID, int nIndex) const
{
    const std::vector<int> *values = m_mapConstants.Find(nSID);
    if (!values || nIndex < 0 || static_cast<std::size_t>(nIndex) >= values->size())
        return AI_NoValue;
    return (*values)[static_cast<std::size_t>(nIndex)];
}

int AI_CStrategy::DeleteConstant(unsigned int nSID)
{
    return m_mapConstants.Remove(nSID) ? 1 : 0;
}

void AI_CStrategy::DeleteConstants()
{
    m_mapConstants.Clear();
}

void AI_CStrategy::DestroyConstants()
{
    m_mapConstants.DestroyValues();
}

AI_CCommandList *AI_CStrategy::CommandList(const char *pszFilename) const
{
    return m_mapCommandLists.Find(pszFilename ? pszFilename : "");
}

void AI_CStrategy::AddCommandList(const char *pszFilename, AI_CCommandList *pList)
{
    m_mapCommandLists.Set(pszFilename ? pszFilename : "", pList);
}

void AI_CStrategy::BorrowCommandList(const char *pszFilename, AI_CCommandList *pList)
{
    m_mapCommandLists.SetBorrowed(pszFilename ? pszFilename : "", pList);
}

void AI_CStrategy::DeleteCommandLists()
{
    korvax::ObjectArenaScope scope(&m_arena);
    m_mapCommandLists.Clear();
    (void)m_arena.ReleaseIfEmpty();
}

void AI_CStrategy::DestroyCommandLists()
{
    korvax::ObjectArenaScope scope(&m_arena);
    m_mapCommandLists.DestroyLists();
}

// ---------------------------------------------------------------------------
// The analysis
// ---------------------------------------------------------------------------

namespace {

// Parses the file and loads its list. With a collector, a file that cannot
// be opened or read is recorded (as a script error is by the parser); when
// the analysis goes on after errors, that is all.
void AnalyzeFile(AI_CStrategy &strategy, AI_CParser &parser, const char *pszFilename)
{
    AI_CCommandList *list = nullptr;
    try {
        list = parser.Parse(pszFilename);
    } catch (CException &e) {
        // A script error is the parser's to report.
        AI_CDiagnosticCollector *pCollector = strategy.GetCollector();
        if (!pCollector || dynamic_cast<AI_CParseException *>(&e))
            throw;
        AI_Diagnostic diagnostic = AI_CDiagnosticCollector::FromException(e, nullptr);
        if (diagnostic.file.empty())
            diagnostic.file = pszFilename;
        pCollector->Add(std::move(diagnostic));
        if (!pCollector->IsAllErrors())
            throw;
        return;
    }
    if (list) {
        AI_CDiagnosticCollector *pCollector = strategy.GetCollector();
        if (!pCollector || !pCollector->IsAllBranches() || pCollector->FirstLoad(list))
            list->Load();
    }
}

} // namespace

void AI_CStrategy::Analyze()
{
    AI_EnsureVocabulary();
    // With more than one thread, every file the strategy can load is read
    // ahead side by side; the analysis below takes each where it is what
    // the parse would build (filesahead_p.h). A failure to read ahead
    // leaves every file to the parse.
    // Where a defconst may reuse a built-in name, which of the two a name
    // means depends on the constants of the files read before, and loads
    // read where they stand need the files in their order: those are read
    // in order. With a parse cache, the files come from it instead
    // (parsecache_p.h).
    const AI_LanguageOptions &options = GetLanguageOptions();
    std::optional<AI_CFilesAhead> ahead;
    if (AI_nParseJobs > 1 && !options.bDefconstOverParams && !options.bDefconstOverFacts &&
        !options.bLoadsInPlace && !AI_pParseCache) {
        try {
            std::vector<std::string> roots = m_aFilenames;
            roots.push_back(m_strFilename);
            ahead.emplace(*this, roots, AI_nParseJobs);
        } catch (const std::exception &) {
            ahead.reset();
        }
    }
    struct Ahead {
        explicit Ahead(AI_CFilesAhead *pAhead) { AI_pFilesAhead = pAhead; }
        ~Ahead() { AI_pFilesAhead = nullptr; }
    } current(ahead ? &*ahead : nullptr);
    AI_CParser parser(this);
    // By index: the names are the strategy's own strings, which stay put
    // while the files are parsed and loaded.
    for (std::size_t i = 0; i < m_aFilenames.size(); ++i)
        AnalyzeFile(*this, parser, m_aFilenames[i].c_str());
    AnalyzeFile(*this, parser, m_strFilename.c_str());
}

// ---------------------------------------------------------------------------
// Results
// ---------------------------------------------------------------------------

std::string AI_CStrategy::GetDescription()
{
    std::string text = "strategy: ";
    text += m_strName;
    text += " (";
    text += m_strFilename;
    text += ')';
    return text;
}

void AI_CStrategy::GetObjects(AI_CObjectList &objects) const
{
    if (AI_CCommandList *list = CommandList(m_strFilename.c_str()))
        objects.push_back(list);
}
