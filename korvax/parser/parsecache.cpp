// SPDX-License-Identifier: MIT
// AI_CParseCache: the command lists of the files one analysis parsed, taken
// by the next analyses where they are what the parse would build.

#include "korvax/parser/parsecache_p.h"

#include "korvax/base/path.h"
#include "korvax/model/arena.h"
#include "korvax/model/model.h"
#include "korvax/parser/filesahead_p.h"
#include "korvax/strategy/diagnosticcollector.h"
#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"

#include <cstring>
#include <unordered_set>

KORVAX_PARSE_LOCAL AI_CParseCache *AI_pParseCache = nullptr;

namespace {

// Every command of the list and of the blocks in it, depth first, with an
// explicit stack: blocks nest as deep as the parse allowed.
template <class Visit>
void ForEachCommand(AI_CCommandList *pTop, Visit visit)
{
    std::vector<AI_CCommandList *> pending{pTop};
    while (!pending.empty()) {
        AI_CCommandList *pList = pending.back();
        pending.pop_back();
        if (!pList)
            continue;
        for (AI_CCommand *pCommand : pList->GetCommands()) {
            visit(pCommand);
            if (pCommand->GetRuntimeClass() == RUNTIME_CLASS(AI_CBlock)) {
                auto *pBlock = static_cast<AI_CBlock *>(pCommand);
                pending.push_back(pBlock->GetElseCommands());
                pending.push_back(pBlock->GetIfCommands());
            }
        }
    }
}

bool SameSettings(const AI_GameSettings &a, const AI_GameSettings &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The class
// ---------------------------------------------------------------------------

AI_CParseCache::AI_CParseCache() : m_pImpl(std::make_unique<Impl>()) {}

AI_CParseCache::~AI_CParseCache() = default;

std::size_t AI_CParseCache::GetCount() const
{
    return m_pImpl->files.size();
}

std::size_t AI_CParseCache::GetTaken() const
{
    return m_pImpl->nTaken;
}

std::size_t AI_CParseCache::GetParsed() const
{
    return m_pImpl->nParsed;
}

void AI_CParseCache::Forget(const std::function<bool(const std::string &name)> &which)
{
    std::erase_if(m_pImpl->files, [&](const auto &entry) { return which(entry.first); });
}

// ---------------------------------------------------------------------------
// One file
// ---------------------------------------------------------------------------

AI_CParseCache::Impl::File::File() = default;

AI_CParseCache::Impl::File::~File()
{
    if (pList) {
        korvax::ObjectArenaScope scope(pArena.get());
        delete pList;
    }
}

std::unique_ptr<AI_CParseCache::Impl::File> AI_CParseCache::Impl::Read(AI_CStrategy &strategy,
                                                                      const std::string &name)
{
    auto pFile = std::make_unique<File>();
    pFile->pArena = std::make_unique<korvax::ObjectArena>();
    pFile->settings = strategy.GetGameSettings();
    pFile->bExpand = AI_CParser::IsExpandBlocks();
    AI_CConstantsAhead constants;
    {
        struct Ahead {
            explicit Ahead(AI_CConstantsAhead *pConstants) { AI_pConstantsAhead = pConstants; }
            ~Ahead() { AI_pConstantsAhead = nullptr; }
        } ahead(&constants);
        korvax::ObjectArenaScope scope(pFile->pArena.get());
        AI_CParser parser(&strategy);
        try {
            pFile->pList = parser.Parse(name.c_str());
        } catch (...) {
            // The analysis's own parse reports what went wrong.
            return nullptr;
        }
        if (!pFile->pList)
            return nullptr;
        // A use of a refused constant, or a value that failed, is left out
        // of the tree without an error: such a tree holds only while the
        // constant stays refused.
        if (parser.m_posFailed.line > 0 || parser.m_posBadInteger.line > 0)
            return nullptr;
        pFile->nLastLine = AI_nParseLine;
    }

    // What it defines and uses, by name.
    for (const AI_CConstantsAhead::Defined &d : constants.GetDefined())
        pFile->defined.push_back({d.name, d.nValue, d.range});
    pFile->escapedLoadNames = constants.GetEscapedLoadNames();
    auto nameOf = [&](unsigned int nSID) {
        return AI_CConstantsAhead::IsProvisional(nSID)
                   ? pFile->defined[nSID - AI_CConstantsAhead::kFirstProvisional].name
                   : AI_String(nSID);
    };
    std::unordered_set<std::string> seen;
    std::unordered_set<std::string> own;
    std::unordered_set<std::string> again;
    for (const File::Defined &d : pFile->defined)
        own.insert(d.name);
    for (const AI_CConstantsAhead::Used &u : constants.GetUsed()) {
        std::string used = nameOf(u.nSID);
        if (seen.insert(used).second)
            pFile->used.push_back({std::move(used), u.nValue, AI_CConstantsAhead::IsProvisional(u.nSID)});
    }
    ForEachCommand(pFile->pList, [&](AI_CCommand *pCommand) {
        const CRuntimeClass *pClass = pCommand->GetRuntimeClass();
        if (pClass == RUNTIME_CLASS(AI_CDefconstCommand)) {
            auto *pDefconst = static_cast<AI_CDefconstCommand *>(pCommand);
            std::string defined = nameOf(pDefconst->m_nSID);
            if (!own.count(defined) && again.insert(defined).second)
                pFile->redefined.push_back(defined);
            pFile->defconsts.emplace_back(pDefconst, std::move(defined));
        } else if (pClass == RUNTIME_CLASS(AI_CLoadCommand)) {
            pFile->loads.push_back(static_cast<AI_CLoadCommand *>(pCommand));
        } else if (pClass == RUNTIME_CLASS(AI_CLoadRandomCommand)) {
            pFile->loadRandoms.push_back(static_cast<AI_CLoadRandomCommand *>(pCommand));
        }
    });
    return pFile;
}

bool AI_CParseCache::Impl::Bind(File &file, AI_CStrategy &strategy, AI_AheadTaken &taken)
{
    if (!SameSettings(file.settings, strategy.GetGameSettings()) || file.bExpand != AI_CParser::IsExpandBlocks())
        return false;
    const AI_CDiagnosticCollector *pCollector = strategy.GetCollector();
    // What each name the file defines is now: 0 when it is still unknown.
    std::vector<unsigned int> ids(file.defined.size());
    for (std::size_t i = 0; i < file.defined.size(); ++i) {
        ids[i] = AI_Symbol(file.defined[i].name.c_str());
        if (ids[i] != 0 && !AI_IsConstant(ids[i]))
            return false;
    }
    for (const File::Used &used : file.used) {
        const unsigned int nSID = AI_Symbol(used.name.c_str());
        if (nSID == 0 && used.bOwn)
            continue; // registered below with the value used
        if (nSID == 0 || !AI_IsConstant(nSID) || AI_ConstantValueIn(strategy, nSID) != used.nValue
            || (pCollector && pCollector->IsRefusedConstant(nSID)))
            return false;
    }
    // A constant the file defines again was known when it was read: it must
    // still be, or the parse would register it.
    for (const std::string &name : file.redefined) {
        const unsigned int nSID = AI_Symbol(name.c_str());
        if (nSID == 0 || !AI_IsConstant(nSID))
            return false;
    }

    // Taken: the new constants registered as the parse would, in order.
    for (std::size_t i = 0; i < file.defined.size(); ++i) {
        if (ids[i] == 0) {
            ids[i] = AI_AddConstant(file.defined[i].name.c_str(), file.defined[i].nValue);
            taken.constants.push_back({file.defined[i].name, ids[i], file.defined[i].range});
        }
    }
    for (const auto &[pDefconst, name] : file.defconsts) {
        pDefconst->m_nSID = AI_Symbol(name.c_str());
        pDefconst->m_pStrategy = &strategy;
    }
    for (AI_CLoadCommand *pLoad : file.loads) {
        pLoad->m_pCommands = nullptr;
        pLoad->m_pStrategy = &strategy;
    }
    for (AI_CLoadRandomCommand *pLoad : file.loadRandoms) {
        pLoad->m_pChosen = nullptr;
        pLoad->m_pCommands = nullptr;
        pLoad->m_pStrategy = &strategy;
    }
    taken.escapedLoadNames = file.escapedLoadNames;
    return true;
}

// ---------------------------------------------------------------------------
// Taking
// ---------------------------------------------------------------------------

AI_CCommandList *AI_CParseCache::Impl::Take(AI_CStrategy &strategy, const std::string &name,
                                            const std::string *pText,
                                            std::shared_ptr<const std::string> pShared, AI_AheadTaken &taken)
{
    // The language options change what a text means in ways its names do
    // not tell (a constant over a parameter's name, loads read in place).
    if (!(strategy.GetLanguageOptions() == AI_LanguageOptions()))
        return nullptr;
    // A text that cannot be kept, or a file without a stamp, cannot be told
    // from a later one.
    korvax::FileStamp stamp;
    if (!pText)
        stamp = korvax::StampOf(korvax::NativePath(name));
    if ((pText && !pShared) || (!pText && !stamp.settled)) {
        files.erase(name);
        return nullptr;
    }
    std::unique_ptr<File> &slot = files[name];
    if (slot) {
        File &file = *slot;
        const bool bSameText = pShared ? file.bOpen && file.text.lock() == pShared
                                       : !file.bOpen && file.stamp == stamp;
        if (bSameText && Bind(file, strategy, taken)) {
            file.nGeneration = nGeneration;
            ++nTaken;
            AI_SetParseFilename(name.c_str());
            AI_nParseLine = file.nLastLine;
            return file.pList;
        }
        slot.reset();
    }
    // The stamp was taken before the file is read: a file that changes
    // while it is read is read again next time.
    slot = Read(strategy, name);
    if (!slot || !Bind(*slot, strategy, taken)) {
        files.erase(name);
        return nullptr;
    }
    slot->bOpen = pShared != nullptr;
    slot->text = pShared;
    slot->stamp = stamp;
    slot->nGeneration = nGeneration;
    ++nParsed;
    AI_SetParseFilename(name.c_str());
    AI_nParseLine = slot->nLastLine;
    return slot->pList;
}

void AI_CParseCache::Impl::End()
{
    for (auto it = files.begin(); it != files.end();) {
        if (it->second->nGeneration != nGeneration)
            it = files.erase(it);
        else
            ++it;
    }
}
