// SPDX-License-Identifier: MIT
#ifndef KORVAX_MODEL_DESTROY_P_H
#define KORVAX_MODEL_DESTROY_P_H

// Destruction of owned children in constant C++ stack depth.
//
// An owner hands each owned child to DestroyOwned instead of deleting it
// (korvax::OwnedPtr does so for the children held by pointer). Outside a
// destruction, DestroyOwned deletes the child and every object that child's
// destructor hands on, depth first, from an explicit stack: a child's subtree is gone before its next sibling is
// destroyed, siblings go in order, and a condition nested 100,000 deep
// costs no more C++ stack than a flat one.

#include "korvax/model/model.h"

namespace korvax::detail {

void DestroyOwned(AI_CObject *pObject) noexcept;

} // namespace korvax::detail

#endif
