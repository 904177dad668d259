/*
 * Uses a function-local static, whose initialiser runs once, on the first call, even with several
 * threads.
 */
#include "support/vocabulary.h"

#include "korvax/symbols/symbols.h"

namespace benchvocabulary {

void Register()
{
    static const bool registered = [] {
        AI_AddBuiltins();
        return true;
    }();
    (void)registered;
}

} // namespace benchvocabulary
