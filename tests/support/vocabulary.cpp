// SPDX-License-Identifier: MIT
#include "tests/support/vocabulary.h"

#include "korvax/symbols/symbols.h"

namespace korvaxtest {

// Registers through a function-local static, whose initialiser runs once per process; tables
// emptied later stay empty.
void RegisterVocabulary()
{
    static const bool registered = [] {
        AI_AddBuiltins();
        return true;
    }();
    (void)registered;
}

} // namespace korvaxtest
