// SPDX-License-Identifier: MIT
#ifndef KORVAX_FUZZ_CASEHASH_H
#define KORVAX_FUZZ_CASEHASH_H

#include <cstdint>
#include <string_view>

namespace korvaxfuzz {

// FNV-1a of a case's bytes: they choose its settings, its extras and its
// random draws, so that a case replays exactly.
inline std::uint32_t Hash(std::string_view bytes)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

} // namespace korvaxfuzz

#endif
