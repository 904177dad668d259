// Loading the commands that act on the strategy: a defconst's value, and the
// file a load or load-random parses and loads. The object model declares
// these; they live here because they drive the parser and the strategy.
#include "korvax/base/random.h"
#include "korvax/model/model.h"
#include "korvax/parser/parser.h"
#include "korvax/strategy/strategy.h"

#include <string>

namespace {

// Parses the file with a parser bound to the strategy, stores its list (the
// registered one when the file was parsed before; null when the parse gave
// none) and loads it. Stored before it is loaded: a file that loads itself
// finds its command loaded and does not come back here. An exception leaves
// the stored list as it was.
void ParseAndLoad(AI_CStrategy *pStrategy, const std::string &filename,
                  AI_CCommandList *&pStored)
{
    AI_CCommandList *pList;
    {
        AI_CParser parser(pStrategy);
        pList = parser.Parse(filename.c_str());
    }
    pStored = pList;
    if (pList)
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
    ParseAndLoad(m_pStrategy, *m_pFilename, m_pCommands);
}

void AI_CLoadRandomCommand::Load()
{
    const int r = korvax::RandomDraw();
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

    ParseAndLoad(m_pStrategy, *m_pChosen, m_pCommands);
}
