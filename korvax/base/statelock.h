// SPDX-License-Identifier: MIT
#ifndef KORVAX_BASE_STATELOCK_H
#define KORVAX_BASE_STATELOCK_H

// The library's process-wide state has one lock: the symbol table, the parse
// context, the scanner's and the grammar's statics, the token feed, the
// expand switch and the random source. An analysis run (AI_CAnalysisRun)
// holds it by itself from Prepare to End, and registering or deleting the
// built-in vocabulary takes it by itself; anything else that reads or
// changes that state outside a run (a copy of the vocabulary, the built-in
// names an editor colours) holds a StateLock while it does. The thread that
// holds the lock may take it again. The threads a run parses its files on
// side by side (korvax/parser/filesahead_p.h) read the symbol table and the
// strategy while the run's thread holds the lock and waits for them; each
// has a parse context of its own.

#include "korvax/base/export.h"

namespace korvax {

class KORVAX_API StateLock {
public:
    // Waits until no other thread holds the lock.
    StateLock();
    // Must run on the thread that took the lock.
    ~StateLock();
    StateLock(const StateLock &) = delete;
    StateLock &operator=(const StateLock &) = delete;
};

} // namespace korvax

#endif
