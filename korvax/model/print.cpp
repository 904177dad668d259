// SPDX-License-Identifier: MIT
// The pretty-print of the object model: every object writes itself back as
// script text; everything that is not a rule, a constant or a kept block is
// written on comment lines.

#include "korvax/model/model.h"
#include "korvax/symbols/symbols.h"

#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// What fills a START line out to 80 characters after ";" and the
// tabs: 73 minus the length of the text, never below 0.
int Fill(const std::string &text)
{
    const std::size_t width = 73;
    return text.size() < width ? static_cast<int>(width - text.size()) : 0;
}

void Stars(std::ostream &os, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        os << '*';
}

const std::string &NameOrEmpty(const std::string *pName)
{
    static const std::string empty;
    return pName ? *pName : empty;
}

// Prints each element at the level, each followed by a line end. Stops
// once the stream has failed: a copy that inlines files loaded from many
// places can grow exponentially, and a capped or full stream must end it.
template <class T>
void PrintLines(const AI_CTypedPtrList<T> &list, std::ostream &os, int nLevel)
{
    for (const T *pElement : list) {
        if (!os)
            return;
        pElement->PrettyPrint(os, nLevel);
        os << std::endl;
    }
}

} // namespace

void AI_PrintFileStart(const AI_CObject &self, std::ostream &os, int nLevel,
                       const std::string &name)
{
    os << ';';
    self.Offset(os, nLevel);
    os << "START " << name << ' ';
    Stars(os, Fill(name));
    os << std::endl;
}

void AI_PrintFileEnd(const AI_CObject &self, std::ostream &os, int nLevel,
                     const std::string &name)
{
    os << ';';
    self.Offset(os, nLevel);
    os << "END " << name << ' ';
    Stars(os, Fill(name) + 2);
    os << std::endl;
}

// --- Lists ------------------------------------------------------------------

void AI_CActionList::PrettyPrint(std::ostream &os, int nLevel) const
{
    PrintLines(m_list, os, nLevel);
}

void AI_CCEList::PrettyPrint(std::ostream &os, int nLevel) const
{
    PrintLines(m_list, os, nLevel);
}

void AI_CCommandList::PrettyPrint(std::ostream &os, int nLevel) const
{
    AI_CPathGuard guard(this);
    if (!guard.IsEntered() || !os)
        return;
    PrintLines(m_list, os, nLevel);
}

void AI_CLoadOptionList::PrettyPrint(std::ostream &os, int nLevel) const
{
    PrintLines(m_list, os, nLevel);
}

void AI_CExprList::PrettyPrint(std::ostream &os, int nLevel) const
{
    const char *pszSeparator = "";
    for (const AI_CExpression *pExpression : m_list) {
        os << pszSeparator;
        pExpression->PrettyPrint(os, nLevel);
        pszSeparator = " ";
    }
}

// --- Rules ------------------------------------------------------------------

void AI_CExpression::PrettyPrint(std::ostream &os, int) const
{
    if (char const *pszPrefix = GetPrefix())
        os << pszPrefix << ": ";
    switch (m_nType) {
    case typeSymbol:
        os << AI_String(m_contents.nSID);
        break;
    case typeString:
        os << '"' << NameOrEmpty(m_contents.pString) << '"';
        break;
    case typeInteger:
        os << m_contents.nValue;
        break;
    default:
        break;
    }
}

void AI_CTestCE::PrettyPrint(std::ostream &os, int nLevel) const
{
    Offset(os, nLevel);
    os << '(' << AI_String(m_nSID);
    if (m_pExpressions) {
        os << ' ';
        m_pExpressions->PrettyPrint(os, 0);
    }
    os << ')';
}

void AI_CAction::PrettyPrint(std::ostream &os, int nLevel) const
{
    Offset(os, nLevel);
    os << '(' << AI_String(m_nSID);
    if (m_pExpressions) {
        os << ' ';
        m_pExpressions->PrettyPrint(os, 0);
    }
    os << ')';
}

void AI_COpCE::PrettyPrint(std::ostream &os, int nLevel) const
{
    // Operators nested in operators are printed from an explicit stack, so
    // that a chain of thousands of nested conditions costs no C++ stack.
    // Any other operand prints itself.
    struct Frame {
        const AI_COpCE *pOp;
        int nLevel;
        int nStep; // 0 header, 1 after the first operand, 2 after the second
    };
    std::vector<Frame> stack{{this, nLevel, 0}};

    // Prints the operand, or opens a frame for it; true when a frame was
    // opened (the operand is not finished yet).
    auto operand = [&](const AI_CCE *pCE, int nOperandLevel) {
        if (!pCE)
            return false;
        if (typeid(*pCE) == typeid(AI_COpCE)) {
            stack.push_back({static_cast<const AI_COpCE *>(pCE), nOperandLevel, 0});
            return true;
        }
        pCE->PrettyPrint(os, nOperandLevel);
        return false;
    };

    while (!stack.empty()) {
        Frame &frame = stack.back();
        const AI_COpCE *pOp = frame.pOp;
        const int n = frame.nLevel;
        switch (frame.nStep) {
        case 0:
            pOp->Offset(os, n);
            os << '(' << OpName(pOp->m_nOp) << std::endl;
            frame.nStep = 1;
            operand(pOp->m_pCE1.get(), n + 1); // may invalidate frame
            break;
        case 1:
            os << std::endl;
            if (pOp->m_pCE2) {
                frame.nStep = 2;
                operand(pOp->m_pCE2.get(), n + 1);
            } else {
                frame.nStep = 3;
            }
            break;
        case 2:
            os << std::endl;
            frame.nStep = 3;
            break;
        default:
            pOp->Offset(os, n);
            os << ')';
            stack.pop_back();
            break;
        }
    }
}

void AI_CDefruleCommand::PrettyPrint(std::ostream &os, int nLevel) const
{
    Offset(os, nLevel);
    os << '(' << "defrule" << std::endl;
    if (m_pCEs)
        m_pCEs->PrettyPrint(os, nLevel + 1);
    Offset(os, nLevel);
    os << "=>" << std::endl;
    if (m_pActions)
        m_pActions->PrettyPrint(os, nLevel + 1);
    Offset(os, nLevel);
    os << ')' << std::endl;
}

// --- Loading commands -------------------------------------------------------

void AI_CDefconstCommand::PrettyPrint(std::ostream &os, int nLevel) const
{
    Offset(os, nLevel);
    os << '(' << "defconst" << ' ' << AI_String(m_nSID) << ' ' << m_nValue << ')'
       << std::endl;
}

void AI_CStringConstCommand::PrettyPrint(std::ostream &os, int nLevel) const
{
    Offset(os, nLevel);
    os << '(' << "defconst" << ' ' << AI_String(GetSID()) << " \"" << NameOrEmpty(m_pText.get())
       << "\")" << std::endl;
}

void AI_CLoadCommand::PrettyPrint(std::ostream &os, int nLevel) const
{
    const std::string &f = NameOrEmpty(m_pFilename.get());
    os << ';';
    Offset(os, nLevel);
    os << '(' << "load" << ' ' << f << ')' << std::endl;
    AI_PrintFileStart(*this, os, nLevel, f);
    os << std::endl;
    // A list already on the current path prints nothing.
    if (m_pCommands)
        m_pCommands->PrettyPrint(os, nLevel);
    os << std::endl;
    AI_PrintFileEnd(*this, os, nLevel, f);
}

void AI_CLoadOption::PrettyPrint(std::ostream &os, int nLevel) const
{
    os << ';';
    Offset(os, nLevel);
    os << m_nProbability << ' ' << NameOrEmpty(m_pFilename.get());
}

void AI_CLoadRandomCommand::PrettyPrint(std::ostream &os, int nLevel) const
{
    os << ';';
    Offset(os, nLevel);
    os << '(' << "load-random" << std::endl;
    if (m_pOptions)
        m_pOptions->PrettyPrint(os, nLevel + 1);
    if (m_pFilename) {
        os << ';';
        Offset(os, nLevel + 1);
        os << *m_pFilename << std::endl;
    }
    os << ';';
    Offset(os, nLevel);
    os << ')' << std::endl;
    os << ';';
    Offset(os, nLevel);
    os << "loaded: " << (m_pChosen ? *m_pChosen : std::string("none")) << std::endl;
    os << std::endl;
    if (m_pChosen) {
        AI_PrintFileStart(*this, os, nLevel, *m_pChosen);
        os << std::endl;
    }
    // A list already on the current path prints nothing.
    if (m_pCommands)
        m_pCommands->PrettyPrint(os, nLevel);
    if (m_pChosen) {
        os << std::endl;
        AI_PrintFileEnd(*this, os, nLevel, *m_pChosen);
    }
}

void AI_CBlock::PrettyPrint(std::ostream &os, int nLevel) const
{
    const std::string x = AI_String(m_nSID);
    const char *pszNot = m_bIf ? "" : "not ";
    Offset(os, nLevel);
    os << '#' << (m_bIf ? "load-if-defined" : "load-if-not-defined") << ' ' << x << std::endl;
    os << std::endl;
    if (m_pIfCommands)
        m_pIfCommands->PrettyPrint(os, nLevel + 1);
    if (m_pElseCommands) {
        Offset(os, nLevel);
        os << '#' << "else" << " ; " << pszNot << x << std::endl;
        os << std::endl;
        m_pElseCommands->PrettyPrint(os, nLevel + 1);
    }
    Offset(os, nLevel);
    os << '#' << "end-if" << " ; " << pszNot << x << std::endl;
}
