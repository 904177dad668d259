// SPDX-License-Identifier: MIT
#ifndef KORVAX_BASE_PLATFORM_H
#define KORVAX_BASE_PLATFORM_H

// The few services that differ between operating systems.

#include "korvax/base/export.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace korvax {

// Loading, printing and destroying a strategy go as deep as its nesting and
// its chain of loaded files: the threads that do it reserve this much stack
// (reserved, not committed until used).
inline constexpr std::size_t kDeepStackBytes = std::size_t(1) << 30;
// What such a thread reserves where the system will not reserve more.
inline constexpr std::size_t kFallbackStackBytes = std::size_t(64) << 20;

// A thread that runs one job on a stack that reserves stackBytes, or
// kFallbackStackBytes where so much cannot be reserved. The job must not
// throw (as with std::thread, an exception that leaves it ends the program).
class KORVAX_API DeepStackThread {
public:
    // Starts the thread; throws std::system_error when none can be started.
    explicit DeepStackThread(std::function<void()> job, std::size_t stackBytes = kDeepStackBytes);
    DeepStackThread(const DeepStackThread &) = delete;
    DeepStackThread &operator=(const DeepStackThread &) = delete;
    // Waits for the job to end (Join).
    ~DeepStackThread();
    // Waits for the job to end; then nothing more.
    void Join();

private:
    struct Native;
    std::function<void()> m_job;
    std::unique_ptr<Native> m_native;
};

// Runs job(context) on a DeepStackThread whose stack reserves stackBytes
// and waits for it; where no such thread can be made (no thread, or no
// memory for one), runs it on the calling thread.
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

// What tells a file's text now from its text when the stamp was taken,
// without reading it: the file's identity, size, and the times of its last
// change of contents and of its last change at all (which no program can
// set back). Equal stamps that are settled mean the same text. A stamp
// whose times are as recent as the file system's clock is coarse (a change
// within the same tick keeps them) is not settled.
struct FileStamp {
    bool known = false;   // false: no such file, or a system without these times
    bool settled = false; // known, and its times lie far enough back
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

// The regular file's stamp; unknown for anything else, and on Windows.
KORVAX_API FileStamp StampOf(const std::string &path);

} // namespace korvax

#endif
