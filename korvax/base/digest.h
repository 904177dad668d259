// SPDX-License-Identifier: MIT
#ifndef KORVAX_BASE_DIGEST_H
#define KORVAX_BASE_DIGEST_H

// A fixed-size stand-in for a text, for sets that must tell texts they have
// met from new ones without keeping the texts: 128 bits made of two
// unrelated 64-bit hashes, so that two different texts share a digest by
// chance alone (about one in 10^20 for a billion texts). Not for texts
// chosen to collide.

#include "korvax/base/export.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korvax {

struct Digest {
    std::uint64_t first = 0;
    std::uint64_t second = 0;

    friend bool operator==(const Digest &, const Digest &) = default;
};

KORVAX_API Digest DigestOf(std::string_view text);

// For unordered containers keyed by digest.
struct DigestHash {
    std::size_t operator()(const Digest &d) const noexcept
    {
        return static_cast<std::size_t>(d.first);
    }
};

} // namespace korvax

#endif
