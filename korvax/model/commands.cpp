// SPDX-License-Identifier: MIT
// Top-level commands. Their loading (the parse a load triggers) lives with the
// strategy, in korvax/strategy/loading.cpp.

#include "korvax/model/childlist_p.h"
#include "korvax/model/model.h"
#include "korvax/symbols/symbols.h"

#include <string>

namespace {

// Lets the descriptions below print a name that may be absent. Null gives "?", while an empty name
// comes back as it is. The result is a reference, so it must not be kept longer than the string
// behind pName.
const std::string &NameOrQuestionMark(const std::string *pName)
{
    // Static because the function returns a reference to it, which would dangle if the string were
    // a local.
    static const std::string question = "?";
    return pName ? *pName : question;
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
    // A command type that doesn't override this makes AI_CCommandList::Check fail, since the list
    // stops at the first 0.
    return 0;
}

void AI_CCommand::Load() {}

int AI_CCommand::IsLoaded() const
{
    // AI_CCommandList::Load skips commands that answer 1 here, so a type with loading to do must
    // override this as well as Load.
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
    // A constant definition never makes the enclosing list's Check fail.
    return 1;
}

int AI_CDefconstCommand::IsLoaded() const
{
    // Never reported as loaded, so each pass of AI_CCommandList::Load calls Load on it again.
    return 0;
}

void AI_CDefconstCommand::Invalidate()
{
    m_nSID = 0;
}

// --- AI_CStringConstCommand -------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CStringConstCommand, AI_CDefconstCommand)

AI_CStringConstCommand::AI_CStringConstCommand(unsigned int nSID, std::string *pText,
                                               AI_CStrategy *pStrategy)
    : AI_CDefconstCommand(nSID, 0, pStrategy), m_pText(pText)
{
}

AI_CStringConstCommand::~AI_CStringConstCommand() = default;

std::string AI_CStringConstCommand::GetDescription()
{
    return "defconst command: " + AI_String(GetSID()) + " = \"" + NameOrQuestionMark(m_pText.get()) +
           '"';
}

// Overrides the numeric constant's Load with nothing, so loading a list leaves a string constant
// untouched.
void AI_CStringConstCommand::Load() {}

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
    // The loaded list is passed on although this command doesn't own it, so whoever collects these
    // objects must not take them as owned. A file that loads itself can lead a walk back to a list
    // it has already visited.
    if (m_pCommands)
        objects.push_back(m_pCommands);
}

int AI_CLoadCommand::IsValid() const
{
    return m_pFilename ? 1 : 0;
}

int AI_CLoadCommand::Check()
{
    // A load that has produced no list counts as a failure. Files that load each other don't
    // recurse forever here, because the list's own path guard answers 1 on re-entry.
    return m_pCommands ? m_pCommands->Check() : 0;
}

int AI_CLoadCommand::IsLoaded() const
{
    return m_pCommands ? 1 : 0;
}

// Gives the name up without deleting it, so the destructor won't free it. IsValid answers 0 from
// then on.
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
    // The conditional binds last, so the whole conjunction picks 1 or 0: with a filename, 1 and
    // 100 pass, 0 and 101 don't.
    return m_nProbability >= 1 && m_nProbability <= 100 && m_pFilename ? 1 : 0;
}

void AI_CLoadOption::Invalidate()
{
    // Zero lies outside the accepted range, so the option is invalid even before its name is given
    // up.
    m_nProbability = 0;
    (void)m_pFilename.release();
}

// --- AI_CLoadRandomCommand --------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CLoadRandomCommand, AI_CCommand)

AI_CLoadRandomCommand::AI_CLoadRandomCommand(AI_CLoadOptionList *pOptions,
                                             std::string *pFilename,
                                             AI_CStrategy *pStrategy)
    : m_pFilename(pFilename), m_pOptions(pOptions), m_pStrategy(pStrategy)
{
    // The list must be complete by now: its spare room is dropped, and a later Add would have to
    // allocate again. A null list is accepted.
    AI_ShrinkChildList(m_pOptions.get());
}

// The chosen name belongs to an option or is the default; the loaded list is
// the strategy's.
AI_CLoadRandomCommand::~AI_CLoadRandomCommand() = default;

std::string AI_CLoadRandomCommand::GetDescription()
{
    return "load random command: default " + NameOrQuestionMark(m_pFilename.get()) +
           ", loaded " + NameOrQuestionMark(m_pChosen);
}

void AI_CLoadRandomCommand::GetObjects(AI_CObjectList &objects) const
{
    if (m_pOptions)
        objects.push_back(m_pOptions.get());
    // Borrowed from the strategy, unlike the options above, which this command owns.
    if (m_pCommands)
        objects.push_back(m_pCommands);
}

int AI_CLoadRandomCommand::IsValid() const
{
    // Reads as (no options or total <= 100) ? 1 : 0. Options of 60 and 40 pass, 60 and 41 fail,
    // and a total below 100 is fine. Only the sum is tested; the range of a single option is
    // checked by AI_CLoadOption::IsValid.
    return !m_pOptions || m_pOptions->GetTotalProbability() <= 100 ? 1 : 0;
}

int AI_CLoadRandomCommand::Check()
{
    return m_pCommands ? m_pCommands->Check() : 0;
}

int AI_CLoadRandomCommand::IsLoaded() const
{
    return m_pCommands ? 1 : 0;
}

// Gives nothing up, unlike the other Invalidate methods here: the options and the default name
// stay owned and are destroyed with the command.
void AI_CLoadRandomCommand::Invalidate() {}

// --- AI_CBlock --------------------------------------------------------------

IMPLEMENT_DYNCREATE(AI_CBlock, AI_CCommand)

AI_CBlock::AI_CBlock(int nIf, unsigned int nSID, AI_CCommandList *pIfCommands,
                     AI_CCommandList *pElseCommands)
    : m_bIf(nIf), m_nSID(nSID), m_pElseCommands(pElseCommands), m_pIfCommands(pIfCommands)
{
    AI_ShrinkChildList(m_pIfCommands.get());
    AI_ShrinkChildList(m_pElseCommands.get());
}

AI_CBlock::~AI_CBlock() = default;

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
    // The else list is optional, but the if list is required even when m_bIf is 0.
    return IsDefineID(m_nSID) && m_pIfCommands ? 1 : 0;
}

int AI_CBlock::Check()
{
    // An absent branch checks as an empty one would.
    const korvax::OwnedPtr<AI_CCommandList> &pBranch = m_bIf ? m_pIfCommands : m_pElseCommands;
    // With m_bIf 0 and no else list the answer is 1, whatever the if list holds.
    return pBranch ? pBranch->Check() : 1;
}

void AI_CBlock::Load()
{
    // Both branches load regardless of m_bIf, the if branch first; only Check chooses between
    // them.
    if (m_pIfCommands)
        m_pIfCommands->Load();
    if (m_pElseCommands)
        m_pElseCommands->Load();
}

int AI_CBlock::IsLoaded() const
{
    // Answering 0 lets every pass of the enclosing list descend into the branches again, where
    // commands already loaded are skipped one by one.
    return 0;
}

void AI_CBlock::Invalidate()
{
    // Both lists are given up undestroyed, so the destructor no longer reaches their commands.
    m_nSID = 0;
    (void)m_pIfCommands.release();
    (void)m_pElseCommands.release();
}
