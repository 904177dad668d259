#ifndef KORVAX_MODEL_DESTROY_H
#define KORVAX_MODEL_DESTROY_H

// Destruction of owned children in constant C++ stack depth.
//
// An owner's destructor hands each owned child to DestroyOwned instead of
// deleting it. Outside a destruction, DestroyOwned deletes the child and
// every object that child's destructor hands on, depth first, from an
// explicit stack: a child's subtree is gone before its next sibling is
// destroyed, siblings go in order, and a condition nested 100,000 deep
// costs no more C++ stack than a flat one.

#include "korvax/model/model.h"

#include <memory>

namespace korvax::detail {

void DestroyOwned(AI_CObject *pObject) noexcept;

template <class T>
void DestroyOwned(std::unique_ptr<T> &pOwned) noexcept
{
    DestroyOwned(static_cast<AI_CObject *>(pOwned.release()));
}

} // namespace korvax::detail

#endif
