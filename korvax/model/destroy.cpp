#include "korvax/model/destroy.h"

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

    std::vector<AI_CObject *> pending; // a stack: the next to destroy last
    std::vector<AI_CObject *> handedOver;
    t_pHandedOver = &handedOver;
    AI_CObject *pNext = pObject;
    for (;;) {
        delete pNext;
        try {
            // The first child is destroyed next.
            pending.insert(pending.end(), handedOver.rbegin(), handedOver.rend());
        } catch (const std::bad_alloc &) {
            t_pHandedOver = nullptr;
            for (AI_CObject *pChild : handedOver)
                delete pChild;
            t_pHandedOver = &handedOver;
        }
        handedOver.clear();
        if (pending.empty())
            break;
        pNext = pending.back();
        pending.pop_back();
    }
    t_pHandedOver = nullptr;
}

} // namespace korvax::detail
