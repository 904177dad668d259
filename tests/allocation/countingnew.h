// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_ALLOCATION_COUNTINGNEW_H
#define KORVAX_TESTS_ALLOCATION_COUNTINGNEW_H

// The program's replaced operator new and delete: they count the blocks
// alive and, once armed, fail one chosen allocation.

#include <cstddef>

namespace countingnew {

// Blocks from operator new not yet given back.
long Live();

// The nth allocation from now on (1 for the next) throws std::bad_alloc;
// later ones succeed again.
void FailAllocation(long n);

// Stops the countdown; whether the chosen allocation was reached.
bool Disarm();

} // namespace countingnew

#endif
