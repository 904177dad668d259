#include "support/vocabulary.h"

#include "korvax/symbols/symbols.h"

namespace benchvocabulary {

void Register()
{
    static const bool registered = [] {
        AI_AddFacts();
        AI_AddActions();
        AI_AddDefines();
        AI_AddParams();
        return true;
    }();
    (void)registered;
}

} // namespace benchvocabulary
