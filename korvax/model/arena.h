// SPDX-License-Identifier: MIT
#ifndef KORVAX_MODEL_ARENA_H
#define KORVAX_MODEL_ARENA_H

// The object arena the script object model (korvax/model/model.h) is built
// in.

#include "korvax/base/export.h"

#include <cstddef>
#include <cstdint>

namespace korvax {

// The memory of one strategy's object trees: the objects the parser builds
// and their lists' element arrays, taken from large blocks and given back
// all at once when the arena is destroyed (or emptied). A piece given back
// earlier (a dropped object, a list's outgrown array) goes to a free list
// for its size and is handed out again. Counts the objects it holds, so
// that a caller can prove every one of them was destroyed; builds with
// assertions check it when the arena ends.
//
// An object of the family is built in the arena that is current on its
// thread (ObjectArenaScope), or on the heap when none is; it returns to
// where it came from however it is destroyed. Objects of an arena must not
// outlive it. One thread at a time uses an arena.
class KORVAX_API ObjectArena {
public:
    ObjectArena();
    ObjectArena(const ObjectArena &) = delete;
    ObjectArena &operator=(const ObjectArena &) = delete;
    ~ObjectArena();

    // Unique among the arenas of the process; never 0, which marks the heap.
    std::uint32_t GetId() const { return m_nId; }
    // Objects built here and not destroyed yet.
    std::size_t GetLiveObjects() const { return m_nLive; }
    // Bytes taken from the system.
    std::size_t GetReservedBytes() const { return m_nReserved; }

    // nBytes of memory aligned for any object of the family; throws
    // std::bad_alloc.
    void *Allocate(std::size_t nBytes);
    // Gives back a piece that Allocate handed out with the same size.
    void Free(void *p, std::size_t nBytes) noexcept;
    // The same, counted as objects.
    void *AllocateObject(std::size_t nBytes);
    void FreeObject(void *p, std::size_t nBytes) noexcept;

    // When no object is alive, gives every block back to the system and
    // answers true; the arena is then as new.
    bool ReleaseIfEmpty() noexcept;

    // The arena current on the calling thread, or null; its id, or 0.
    static ObjectArena *Current() noexcept;
    static std::uint32_t CurrentId() noexcept;
    // The arena of that id, if it still exists.
    static ObjectArena *Find(std::uint32_t nId) noexcept;

private:
    struct Block;
    char *NewBlock(std::size_t nBytes);
    void ReleaseBlocks() noexcept;

    static constexpr std::size_t kLargestFree = 256;

    std::uint32_t m_nId = 0;
    std::size_t m_nLive = 0;
    std::size_t m_nReserved = 0;
    Block *m_pBlocks = nullptr;
    char *m_pNext = nullptr;
    char *m_pEnd = nullptr;
    void *m_apFree[kLargestFree / 8] = {};
};

// Makes an arena current on this thread for the scope's lifetime (null: the
// heap), then restores the one that was.
class KORVAX_API ObjectArenaScope {
public:
    explicit ObjectArenaScope(ObjectArena *pArena) noexcept;
    ObjectArenaScope(const ObjectArenaScope &) = delete;
    ObjectArenaScope &operator=(const ObjectArenaScope &) = delete;
    ~ObjectArenaScope();

private:
    ObjectArena *m_pSaved;
};

} // namespace korvax

#endif
