// SPDX-License-Identifier: MIT
#ifndef KORVAX_BASE_PLATFORM_H
#define KORVAX_BASE_PLATFORM_H

// The few services that differ between operating systems.

#include "korvax/base/export.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace korvax {

// Runs job(context) on a thread of its own whose stack reserves stackBytes
// (reserved, not committed) and waits for it; where no such thread can be
// made, runs it on the calling thread.
KORVAX_API void RunWithStack(std::size_t stackBytes, void (*job)(void *), void *context);

// Makes a new, empty directory in the system's temporary directory, named
// prefix and six random characters, that nobody else can have made; throws
// std::filesystem::filesystem_error when none can be made.
KORVAX_API std::filesystem::path MakeTempDirectory(const std::string &prefix);

// Memory for a large block that is filled from start to end: where the
// system has huge pages on request, a block of at least kHugeBlock bytes is
// aligned to and backed by them (far fewer page faults as it fills). Throws
// std::bad_alloc; give it back with FreeLargeBlock and the same size.
inline constexpr std::size_t kHugeBlock = std::size_t(2) << 20;
KORVAX_API void *AllocateLargeBlock(std::size_t nBytes);
KORVAX_API void FreeLargeBlock(void *p, std::size_t nBytes) noexcept;

} // namespace korvax

#endif
