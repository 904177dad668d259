// SPDX-License-Identifier: MIT
// Loading the commands that act on the strategy: a defconst's value, and the
// file a load or load-random parses and loads. The object model declares
// these; they live here because they drive the parser and the strategy.
#include "korvax/base/random.h"
#include "korvax/model/model.h"
#include "korvax/parser/parser.h"
#include "korvax/strategy/strategy.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Parses the file with a parser bound to the strategy, for a load whose file
// name is written at site. With a collector the file's errors carry the load
// among their notes, and a file that cannot be opened or read is reported at
// site; when the analysis goes on after errors, that gives null instead of
// the exception.
AI_CCommandList *ParseLoaded(AI_CStrategy *pStrategy, const std::string &filename,
                             const AI_SourceLocation &site)
{
    AI_CDiagnosticCollector *pCollector = pStrategy->GetCollector();
    try {
        AI_CDiagnosticCollector::LoadScope scope(pCollector, site, filename);
        AI_CParser parser(pStrategy);
        return parser.Parse(filename.c_str());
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

// Parses the file, stores its list (the registered one when the file was
// parsed before; null when the parse gave none) and loads it. Stored before
// it is loaded: a file that loads itself finds its command loaded and does
// not come back here. An exception leaves the stored list as it was. When
// the analysis loads every branch, a list is loaded only the first time it
// is met.
void ParseAndLoad(AI_CStrategy *pStrategy, const std::string &filename,
                  const AI_SourceLocation &site, AI_CCommandList *&pStored)
{
    AI_CCommandList *pList = ParseLoaded(pStrategy, filename, site);
    pStored = pList;
    if (!pList)
        return;
    AI_CDiagnosticCollector *pCollector = pStrategy->GetCollector();
    if (pCollector && pCollector->IsAllBranches() && !pCollector->FirstLoad(pList))
        return;
    AI_CDiagnosticCollector::LoadScope scope(pCollector, site, filename);
    pList->Load();
}

} // namespace

void AI_CDefconstCommand::Load()
{
    if (m_pStrategy)
        m_pStrategy->AddConstantValue(m_nSID, m_nValue);
}

void AI_CLoadCommand::Load()
{
    if (!m_pStrategy || !m_pFilename)
        return;
    ParseAndLoad(m_pStrategy, *m_pFilename, m_source, m_pCommands);
}

void AI_CLoadRandomCommand::Load()
{
    // Every option, then the default, without a draw; the first that gives
    // a list counts as chosen.
    AI_CDiagnosticCollector *pCollector = m_pStrategy ? m_pStrategy->GetCollector() : nullptr;
    if (pCollector && pCollector->IsAllBranches()) {
        std::vector<std::pair<const std::string *, const AI_SourceLocation *>> branches;
        if (m_pOptions)
            for (const AI_CLoadOption *pOption : m_pOptions->GetLoadOptions())
                if (pOption->GetFilename())
                    branches.emplace_back(pOption->GetFilename(), &pOption->GetSource());
        if (m_pFilename)
            branches.emplace_back(m_pFilename.get(), &m_source);
        m_pChosen = nullptr;
        for (const auto &[pName, pSite] : branches) {
            AI_CCommandList *pList = nullptr;
            ParseAndLoad(m_pStrategy, *pName, *pSite, pList);
            if (pList && !m_pChosen) {
                m_pChosen = pName;
                m_pCommands = pList;
            }
        }
        return;
    }

    const int r = korvax::RandomDraw();
    const int x = static_cast<int>(r * (1.0 / 32767) * 100);

    m_pChosen = nullptr;
    const AI_SourceLocation *pSite = &m_source;
    if (m_pOptions) {
        int nLower = 0;
        for (const AI_CLoadOption *pOption : m_pOptions->GetLoadOptions()) {
            const int p = pOption->GetProbability();
            if (nLower <= x && x <= nLower + p) {
                m_pChosen = pOption->GetFilename();
                pSite = &pOption->GetSource();
                break;
            }
            nLower += p;
        }
    }
    if (!m_pChosen)
        m_pChosen = m_pFilename.get();
    if (!m_pChosen || !m_pStrategy)
        return;

    ParseAndLoad(m_pStrategy, *m_pChosen, *pSite, m_pCommands);
}
