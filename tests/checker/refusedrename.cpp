// SPDX-License-Identifier: MIT
// Loaded into korvax-check (LD_PRELOAD) to refuse every rename onto a file
// whose name ends in KORVAX_REFUSE_RENAME_ONTO with EBUSY, as the kernel
// refuses to replace a file mounted on its own, though it can be written.

#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern "C" int rename(const char *from, const char *to)
{
    const char *refused = std::getenv("KORVAX_REFUSE_RENAME_ONTO");
    const std::size_t n = refused ? std::strlen(refused) : 0;
    const std::size_t length = std::strlen(to);
    if (n > 0 && length >= n && std::strcmp(to + length - n, refused) == 0) {
        errno = EBUSY;
        return -1;
    }
    using Rename = int (*)(const char *, const char *);
    static const auto next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return next(from, to);
}
