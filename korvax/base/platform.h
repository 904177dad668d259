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

} // namespace korvax

#endif
