// SPDX-License-Identifier: MIT
#ifndef KORVAX_LSP_OUTOFMEMORY_H
#define KORVAX_LSP_OUTOFMEMORY_H

// What the server does when memory runs out. Any allocation may be the one
// that fails, in any thread, a destructor's included (the JSON library's
// allocate), where an exception would end the process. So the server
// reserves some memory at the start and installs a new handler: the first
// allocation that fails gives the reserve back and is made again (which
// then succeeds), and the server is told to end; a failure after that
// throws std::bad_alloc as usual. The server then ends at the next message
// with "out of memory" and exit status 2.

#include <cstddef>

namespace korvaxlsp {

// Takes the reserve (address space, not touched) and installs the handler.
void ReserveMemoryForTheEnd(std::size_t bytes);
// Whether an allocation has failed since.
bool MemoryRanOut();
// Says so where the failure was caught instead (a std::bad_alloc after the
// reserve was spent).
void NoteMemoryRanOut();
// After what one failed demand held is freed again (a message too long to
// read): takes the reserve again and, when that succeeds, the server goes
// on.
void MemoryIsBack();

} // namespace korvaxlsp

#endif
