// SPDX-License-Identifier: MIT
#include "korvax/base/digest.h"

#include <cstring>

namespace korvax {

namespace {

// The finaliser of SplitMix64: every input bit reaches every output bit.
std::uint64_t Mix(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

} // namespace

Digest DigestOf(std::string_view text)
{
    // FNV-1a over the bytes, and beside it a multiply-and-mix hash over
    // eight bytes at a time.
    std::uint64_t fnv = 0xCBF29CE484222325ull;
    for (const char c : text) {
        fnv ^= static_cast<unsigned char>(c);
        fnv *= 0x100000001B3ull;
    }
    std::uint64_t words = 0x9E3779B97F4A7C15ull ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        words = Mix(words ^ word) + 0x9E3779B97F4A7C15ull;
    }
    std::uint64_t tail = 0;
    for (std::size_t shift = 0; i < text.size(); ++i, shift += 8)
        tail |= std::uint64_t(static_cast<unsigned char>(text[i])) << shift;
    words = Mix(words ^ tail ^ 0xFF51AFD7ED558CCDull);
    return {Mix(fnv), words};
}

} // namespace korvax
