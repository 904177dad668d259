// SPDX-License-Identifier: MIT
#include "korvax/base/random.h"

#include <cstdlib>

namespace korvax {

namespace {
// Supplies random draws from std::rand(), or from a replacement source whose values are returned
// unreduced and which RandomSeed does not affect.
int (*g_source)() = nullptr;
}

int RandomDraw()
{
    if (g_source)
        return g_source();
    return std::rand() % 32768;
}

void RandomSeed(unsigned int seed)
{
    std::srand(seed);
}

void SetRandomSource(int (*source)())
{
    g_source = source;
}

} // namespace korvax
