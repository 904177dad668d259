// SPDX-License-Identifier: MIT
#include "countingnew.h"

#include <cstdlib>
#include <new>

namespace {
// Replaces the global operator new and delete so that the new forms here go through Allocate and
// the delete forms through Release. The two share the counters below, which FailAllocation and
// Disarm set and clear without touching the live count.
long s_live = 0;
long s_countdown = 0; // 0: not armed
bool s_fired = false;

void *Allocate(std::size_t size)
{
    // After FailAllocation(3) the countdown goes 2, 1, 0 and the third call throws; at 0 the first
    // test stops any further counting.
    if (s_countdown > 0 && --s_countdown == 0) {
        s_fired = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like a failure.
    void *p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    ++s_live;
    return p;
}

void Release(void *p) noexcept
{
    // Deleting null is legal and was never counted.
    if (!p)
        return;
    --s_live;
    std::free(p);
}
} // namespace

namespace countingnew {

long Live() { return s_live; }

void FailAllocation(long n)
{
    s_countdown = n;
    s_fired = false;
}

bool Disarm()
{
    s_countdown = 0;
    return s_fired;
}

} // namespace countingnew

void *operator new(std::size_t size) { return Allocate(size); }
void *operator new[](std::size_t size) { return Allocate(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    // A nothrow request uses up the countdown too, but its failure comes back as null.
    try {
        return Allocate(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void *p) noexcept { Release(p); }
void operator delete[](void *p) noexcept { Release(p); }
void operator delete(void *p, std::size_t) noexcept { Release(p); }
void operator delete[](void *p, std::size_t) noexcept { Release(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { Release(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { Release(p); }
