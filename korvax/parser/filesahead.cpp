// SPDX-License-Identifier: MIT
#include "korvax/parser/filesahead_p.h"

#include "korvax/model/model.h"
#include "korvax/parser/parser.h"
#include "korvax/strategy/diagnosticcollector.h"
#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

KORVAX_PARSE_LOCAL AI_CConstantsAhead *AI_pConstantsAhead = nullptr;
KORVAX_PARSE_LOCAL AI_CFilesAhead *AI_pFilesAhead = nullptr;
int AI_nParseJobs = 1;

// ---------------------------------------------------------------------------
// Constants of a file read ahead
// ---------------------------------------------------------------------------

unsigned int AI_CConstantsAhead::Find(char const *pszName) const
{
    auto it = m_byName.find(pszName);
    return it == m_byName.end() ? 0 : it->second;
}

unsigned int AI_CConstantsAhead::Define(char const *pszName, int nValue,
                                        const AI_SourceSpan &range)
{
    const unsigned int nSID = kFirstProvisional + static_cast<unsigned int>(m_defined.size());
    m_defined.push_back({pszName, nValue, range});
    m_byName.emplace(pszName, nSID);
    return nSID;
}

int AI_CConstantsAhead::Use(unsigned int nSID, const AI_CStrategy &strategy)
{
    // A constant the file defined has its registered value, as it would
    // when the parse registers it: the strategy gives it values only when
    // the file is loaded.
    const int nValue = IsProvisional(nSID) ? m_defined[nSID - kFirstProvisional].nValue
                                           : AI_ConstantValueIn(strategy, nSID);
    m_used.push_back({nSID, nValue});
    return nValue;
}

// ---------------------------------------------------------------------------
// The arenas of lists taken
// ---------------------------------------------------------------------------

namespace {

struct KeptArenas {
    std::mutex mutex;
    std::unordered_map<const AI_CStrategy *, std::vector<std::unique_ptr<korvax::ObjectArena>>> byStrategy;
};

KeptArenas &Kept()
{
    static KeptArenas *pKept = new KeptArenas; // may be reached after static destruction
    return *pKept;
}

// The commands of the list and of the blocks in it, depth first.
template <class Visit>
void ForEachCommand(const AI_CCommandList *pList, Visit visit)
{
    if (!pList)
        return;
    for (AI_CCommand *pCommand : pList->GetCommands()) {
        visit(pCommand);
        if (pCommand->GetRuntimeClass() == RUNTIME_CLASS(AI_CBlock)) {
            auto *pBlock = static_cast<AI_CBlock *>(pCommand);
            ForEachCommand(pBlock->GetIfCommands(), visit);
            ForEachCommand(pBlock->GetElseCommands(), visit);
        }
    }
}

} // namespace

void AI_ReleaseArenas(const AI_CStrategy *pStrategy)
{
    std::vector<std::unique_ptr<korvax::ObjectArena>> arenas;
    {
        KeptArenas &kept = Kept();
        std::lock_guard<std::mutex> lock(kept.mutex);
        auto it = kept.byStrategy.find(pStrategy);
        if (it == kept.byStrategy.end())
            return;
        arenas = std::move(it->second);
        kept.byStrategy.erase(it);
    }
}

// ---------------------------------------------------------------------------
// Reading ahead
// ---------------------------------------------------------------------------

struct AI_CFilesAhead::File {
    std::string name;
    AI_CCommandList *pList = nullptr;
    korvax::ObjectArena *pArena = nullptr;
    AI_CConstantsAhead constants;
    // The parse's line counter when it was done.
    int nLastLine = 1;
};

// The threads and the queue of files still to read.
class AI_CFilesAhead::Reader {
public:
    Reader(AI_CFilesAhead &ahead, const std::vector<std::string> &roots) : m_ahead(ahead)
    {
        for (const std::string &name : roots)
            Enqueue(name);
    }

    // Everything that may fail before a thread starts fails here; a thread
    // that cannot start or cannot make its parser leaves the files to the
    // others, and every file no thread read to the analysis.
    void Run(int nJobs)
    {
        for (int i = 0; i < nJobs; ++i)
            m_ahead.m_arenas.push_back(std::make_unique<korvax::ObjectArena>());
        {
            // Room for the arenas to go with the strategy, made now: the
            // destructor that hands them over cannot fail.
            KeptArenas &kept = Kept();
            std::lock_guard<std::mutex> lock(kept.mutex);
            auto &arenas = kept.byStrategy[&m_ahead.m_strategy];
            arenas.reserve(arenas.size() + m_ahead.m_arenas.size());
        }
        std::vector<std::thread> threads;
        threads.reserve(static_cast<std::size_t>(nJobs));
        for (int i = 1; i < nJobs; ++i) {
            try {
                threads.emplace_back([this, i] { Work(*m_ahead.m_arenas[static_cast<std::size_t>(i)]); });
            } catch (...) {
                break; // fewer threads
            }
        }
        Work(*m_ahead.m_arenas[0]);
        for (std::thread &thread : threads)
            thread.join();
    }

private:
    // Called with the lock held, or before the threads start.
    void Enqueue(const std::string &name)
    {
        if (m_ahead.m_byName.count(name))
            return;
        m_ahead.m_files.push_back(std::make_unique<File>());
        File *pFile = m_ahead.m_files.back().get();
        pFile->name = name;
        m_ahead.m_byName.emplace(name, pFile);
        m_pending.push_back(pFile);
    }

    void Work(korvax::ObjectArena &arena) noexcept
    {
        try {
            Serve(arena);
        } catch (...) {
            // No parser for this thread: the others read the files.
        }
    }

    void Serve(korvax::ObjectArena &arena)
    {
        AI_CParser parser(&m_ahead.m_strategy);
        korvax::ObjectArenaScope scope(&arena);
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_pending.empty() || m_nBusy == 0; });
            if (m_pending.empty())
                break;
            File *pFile = m_pending.back();
            m_pending.pop_back();
            ++m_nBusy;
            lock.unlock();
            Read(parser, *pFile, arena);
            lock.lock();
            try {
                ForEachCommand(pFile->pList, [this](AI_CCommand *pCommand) { EnqueueLoads(pCommand); });
            } catch (...) {
                // The files it loads are parsed when the analysis asks.
            }
            --m_nBusy;
            m_wake.notify_all();
        }
    }

    static void Read(AI_CParser &parser, File &file, korvax::ObjectArena &arena)
    {
        AI_pConstantsAhead = &file.constants;
        try {
            file.pList = parser.Parse(file.name.c_str());
            file.pArena = &arena;
            file.nLastLine = AI_nParseLine;
        } catch (...) {
            // Parsed again when the analysis asks for it, which reports
            // what went wrong.
            file.pList = nullptr;
        }
        AI_pConstantsAhead = nullptr;
    }

    void EnqueueLoads(AI_CCommand *pCommand)
    {
        const CRuntimeClass *pClass = pCommand->GetRuntimeClass();
        if (pClass == RUNTIME_CLASS(AI_CLoadCommand)) {
            if (const std::string *pName = static_cast<AI_CLoadCommand *>(pCommand)->GetFilename())
                Enqueue(*pName);
        } else if (pClass == RUNTIME_CLASS(AI_CLoadRandomCommand)) {
            auto *pLoad = static_cast<AI_CLoadRandomCommand *>(pCommand);
            if (const AI_CLoadOptionList *pOptions = pLoad->GetOptions())
                for (const AI_CLoadOption *pOption : pOptions->GetLoadOptions())
                    if (pOption->GetFilename())
                        Enqueue(*pOption->GetFilename());
            if (pLoad->GetFilename())
                Enqueue(*pLoad->GetFilename());
        }
    }

    AI_CFilesAhead &m_ahead;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<File *> m_pending;
    int m_nBusy = 0;
};

AI_CFilesAhead::AI_CFilesAhead(AI_CStrategy &strategy, const std::vector<std::string> &roots,
                               int nJobs)
    : m_strategy(strategy)
{
    Reader(*this, roots).Run(nJobs);
}

AI_CFilesAhead::~AI_CFilesAhead()
{
    for (const std::unique_ptr<File> &pFile : m_files) {
        if (pFile->pList) {
            korvax::ObjectArenaScope scope(pFile->pArena);
            delete pFile->pList;
        }
    }
    if (!m_bTaken)
        return;
    KeptArenas &kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    auto &arenas = kept.byStrategy[&m_strategy];
    for (std::unique_ptr<korvax::ObjectArena> &pArena : m_arenas)
        arenas.push_back(std::move(pArena));
}

AI_CCommandList *AI_CFilesAhead::Take(const std::string &name, AI_AheadTaken &taken)
{
    auto it = m_byName.find(name);
    if (it == m_byName.end() || !it->second->pList)
        return nullptr;
    File &file = *it->second;
    const std::vector<AI_CConstantsAhead::Defined> &defined = file.constants.GetDefined();
    const AI_CDiagnosticCollector *pCollector = m_strategy.GetCollector();

    // What each name the file defines is now: 0 when it is still unknown.
    std::vector<unsigned int> ids(defined.size());
    for (std::size_t i = 0; i < defined.size(); ++i) {
        ids[i] = AI_Symbol(defined[i].name.c_str());
        if (ids[i] != 0 && (!AI_IsConstant(ids[i]) || m_strategy.ConstantText(ids[i])))
            return nullptr;
    }
    for (const AI_CConstantsAhead::Used &used : file.constants.GetUsed()) {
        unsigned int nSID = used.nSID;
        if (AI_CConstantsAhead::IsProvisional(nSID)) {
            const std::size_t i = nSID - AI_CConstantsAhead::kFirstProvisional;
            if (ids[i] == 0)
                continue; // registered below with the value used
            nSID = ids[i];
        }
        if (AI_ConstantValueIn(m_strategy, nSID) != used.nValue
            || (pCollector && pCollector->IsRefusedConstant(nSID)))
            return nullptr;
    }

    // Taken: the new constants registered as the parse would, in order.
    for (std::size_t i = 0; i < defined.size(); ++i) {
        if (ids[i] == 0) {
            ids[i] = AI_AddConstant(defined[i].name.c_str(), defined[i].nValue);
            taken.constants.push_back({defined[i].name, ids[i], defined[i].range});
        }
    }
    if (!defined.empty()) {
        ForEachCommand(file.pList, [&ids](AI_CCommand *pCommand) {
            if (pCommand->GetRuntimeClass() != RUNTIME_CLASS(AI_CDefconstCommand))
                return;
            auto *pDefconst = static_cast<AI_CDefconstCommand *>(pCommand);
            if (AI_CConstantsAhead::IsProvisional(pDefconst->m_nSID))
                pDefconst->m_nSID = ids[pDefconst->m_nSID - AI_CConstantsAhead::kFirstProvisional];
        });
    }
    taken.escapedLoadNames = file.constants.GetEscapedLoadNames();
    taken.readAs = file.constants.GetReadAs();
    AI_SetParseFilename(name.c_str());
    AI_nParseLine = file.nLastLine;
    AI_CCommandList *pList = file.pList;
    file.pList = nullptr;
    m_bTaken = true;
    return pList;
}
