// SPDX-License-Identifier: MIT
#include "korvax/symbols/symbols.h"

#include "korvax/base/statelock.h"

#include <mutex>

void AI_AddBuiltins()
{
    const korvax::StateLock lock;
    AI_AddFacts();
    AI_AddActions();
    AI_AddDefines();
    AI_AddParams();
}

void AI_EnsureVocabulary()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        const korvax::StateLock lock;
        // Every built-in class of symbol lies from the first define to the
        // last parameter symbol; constants lie above.
        if (AI_SymbolsInRange(korvax::kDefineIds.first, korvax::kParamIds.last).empty())
            AI_AddBuiltins();
    });
}
