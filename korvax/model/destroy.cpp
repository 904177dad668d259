// SPDX-License-Identifier: MIT
#include "korvax/model/destroy_p.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace korvax::detail {

namespace {
// The children handed over by the destructor that is running, while a
// destruction loop is active; null otherwise.
thread_local std::vector<AI_CObject *> *t_pHandedOver = nullptr;
}

void DestroyOwned(AI_CObject *pObject) noexcept
{
    if (!pObject)
        return;
    if (t_pHandedOver) {
        try {
            t_pHandedOver->push_back(pObject);
            return;
        } catch (const std::bad_alloc &) {
            // No memory to defer it: destroy it here, on the C++ stack.
            std::vector<AI_CObject *> *pSaved = t_pHandedOver;
            t_pHandedOver = nullptr;
            delete pObject;
            t_pHandedOver = pSaved;
            return;
        }
    }

    // A stack of objects still to destroy, the next one last. Each
    // destructor appends the children it hands over; they are turned round
    // so that the first child is destroyed next.
    std::vector<AI_CObject *> pending;
    t_pHandedOver = &pending;
    AI_CObject *pNext = pObject;
    for (;;) {
        const std::size_t nBefore = pending.size();
        delete pNext;
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(nBefore), pending.end());
        if (pending.empty())
            break;
        pNext = pending.back();
        pending.pop_back();
    }
    t_pHandedOver = nullptr;
}

} // namespace korvax::detail

void korvax::DeferredDelete::operator()(AI_CObject *pObject) const noexcept
{
    detail::DestroyOwned(pObject);
}
