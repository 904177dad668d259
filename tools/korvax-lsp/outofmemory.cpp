// SPDX-License-Identifier: MIT
#include "outofmemory.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace korvaxlsp {

namespace {

// Holds one spare heap block that the new handler frees when operator new fails, and a flag, set
// from then on, that MemoryIsBack clears once it has stored a new block.
std::size_t g_reserveBytes = 0;
std::atomic<void *> g_reserve{nullptr};
std::atomic<bool> g_ranOut{false};

void GiveBackTheReserve()
{
    g_ranOut = true;
    // The exchange hands the pointer to one thread only, so the block is freed once.
    if (void *reserve = g_reserve.exchange(nullptr)) {
        std::free(reserve);
        return;
    }
    // Returning with nothing freed would make operator new call the handler again without end.
    throw std::bad_alloc();
}

} // namespace

void ReserveMemoryForTheEnd(std::size_t bytes)
{
    g_reserveBytes = bytes;
    g_reserve = std::malloc(bytes);
    std::set_new_handler(GiveBackTheReserve);
}

bool MemoryRanOut()
{
    return g_ranOut;
}

void NoteMemoryRanOut()
{
    g_ranOut = true;
}

void MemoryIsBack()
{
    if (g_reserve.load())
        return;
    void *reserve = std::malloc(g_reserveBytes);
    if (!reserve)
        return;
    void *expected = nullptr;
    if (!g_reserve.compare_exchange_strong(expected, reserve))
        std::free(reserve);
    g_ranOut = false;
}

} // namespace korvaxlsp
