// SPDX-License-Identifier: MIT
#include "korvax/parser/context_p.h"

#include "korvax/parser/parser.h"

#include <string>

namespace {

// The name of the latest parse's file, kept for the raises after it.
thread_local std::string s_strParseFilename;

} // namespace

KORVAX_PARSE_LOCAL char const *AI_pszParseFilename = "";
KORVAX_PARSE_LOCAL int AI_nParseLine = 1;
KORVAX_PARSE_LOCAL AI_CParser *AI_pParser = nullptr;
KORVAX_PARSE_LOCAL AI_LanguageOptions const *AI_pLanguageOptions = nullptr;

void AI_RaiseParseException(int nCause, char const *pszParam1, const AI_SourceSpan &range)
{
    throw AI_CParseException(AI_pszParseFilename, AI_nParseLine, nCause,
                             pszParam1, nullptr, range);
}

void AI_SetParseFilename(char const *pszFilename)
{
    s_strParseFilename = pszFilename ? pszFilename : "";
    AI_pszParseFilename = s_strParseFilename.c_str();
}
