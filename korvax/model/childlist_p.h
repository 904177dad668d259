// SPDX-License-Identifier: MIT
#ifndef KORVAX_MODEL_CHILDLIST_P_H
#define KORVAX_MODEL_CHILDLIST_P_H

#include "korvax/model/model.h"

// A list handed to a new owner is complete (the parser builds bottom-up):
// its element array is cut to size.
template <class List>
void AI_ShrinkChildList(List *pList)
{
    if (pList)
        pList->ShrinkToFit();
}

#endif
