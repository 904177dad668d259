// SPDX-License-Identifier: MIT
#ifndef KORVAX_BASE_RANDOM_H
#define KORVAX_BASE_RANDOM_H

#include "korvax/base/export.h"

namespace korvax {

// The process-wide random generator: std::rand() brought to 0..32767, the
// range the script language's random choices are defined over. Guarded, as
// the source set by SetRandomSource, by the library's StateLock
// (korvax/base/statelock.h).
KORVAX_API int RandomDraw();

// Seeds the process-wide generator (std::srand).
KORVAX_API void RandomSeed(unsigned int seed);

// Replaces the generator with source, or restores std::rand() when source
// is null. For tests that must choose the draws.
KORVAX_API void SetRandomSource(int (*source)());

} // namespace korvax

#endif
