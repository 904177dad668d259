// SPDX-License-Identifier: MIT
// AI_CFunction, the signature record of one fact or action.

#include "korvax/symbols/symbols.h"

IMPLEMENT_DYNAMIC(AI_CFunction, CObject)

AI_CFunction::AI_CFunction() : m_nSID(0) {}

// A null name is stored as empty text, because a string cannot be built from a null pointer. The
// codes 5, 0, 9, 0, 0, 0 give the list {5, 9}, so an entry's index need not match the number of
// its argument.
AI_CFunction::AI_CFunction(unsigned int nSID, char const *pszName,
                           int nParam1, int nParam2, int nParam3, int nParam4,
                           int nParam5, int nParam6)
    : m_nSID(nSID), m_strName(pszName ? pszName : "")
{
    // A 0 is skipped, not a terminator: every later non-zero code is kept.
    for (int code : {nParam1, nParam2, nParam3, nParam4, nParam5, nParam6})
        if (code != 0)
            m_aParams.push_back(code);
}

AI_CFunction::AI_CFunction(unsigned int nSID, char const *pszName,
                           std::vector<int> const &aParams)
    : m_nSID(nSID), m_strName(pszName ? pszName : ""), m_aParams(aParams)
{
}

AI_CFunction::~AI_CFunction() = default;

int AI_CFunction::operator==(AI_CFunction const &other) const
{
    // The id alone decides: two records with different names or parameters are equal when their
    // ids match.
    return m_nSID == other.m_nSID ? 1 : 0;
}

unsigned int AI_CFunction::GetSID() const { return m_nSID; }

char const *AI_CFunction::GetName() const { return m_strName.c_str(); }

std::vector<int> const &AI_CFunction::GetParams() const { return m_aParams; }
