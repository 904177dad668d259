// SPDX-License-Identifier: MIT
#include "korvax/base/platform.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#if defined(_WIN32)
#include <random>
#include <windows.h>
#else
#include <pthread.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#endif

namespace korvax {

#if defined(_WIN32)

// Runs jobs on threads with a chosen stack size, makes temporary directories, allocates large
// blocks and takes file stamps, with separate Windows and POSIX code where the systems differ.
// DeepStackThread keeps the job as a member and hands the new thread its address, so the object
// must outlive the run; its destructor therefore joins. RunWithStack builds on that wait, so its
// caller can keep the context on its own stack.
struct DeepStackThread::Native {
    HANDLE thread = nullptr;
};

namespace {
DWORD WINAPI RunThreadJob(LPVOID job)
{
    (*static_cast<std::function<void()> *>(job))();
    return 0;
}
} // namespace

DeepStackThread::DeepStackThread(std::function<void()> job, std::size_t stackBytes)
    : m_job(std::move(job)), m_native(std::make_unique<Native>())
{
    auto start = [this](std::size_t bytes) {
        // With this flag bytes sets the reserved size; without it, it would be the size committed
        // at the start.
        m_native->thread = CreateThread(nullptr, bytes, RunThreadJob, &m_job,
                                        STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        return m_native->thread != nullptr;
    };
    // The second attempt is made only when it would ask for less: 1 GiB falls back to 64 MiB, but
    // a request for 64 MiB or below fails at once.
    if (!start(stackBytes) && !(stackBytes > kFallbackStackBytes && start(kFallbackStackBytes)))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "cannot start a thread");
}

void DeepStackThread::Join()
{
    // A null handle marks a thread already joined, so the destructor may call this again after an
    // explicit Join.
    if (!m_native->thread)
        return;
    WaitForSingleObject(m_native->thread, INFINITE);
    CloseHandle(m_native->thread);
    m_native->thread = nullptr;
}

std::filesystem::path MakeTempDirectory(const std::string &prefix)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    // Both bounds are inclusive: sizeof kChars is 37 with the NUL, so the last usable index is 35,
    // the '9'.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i)
            name += kChars[pick(random)];
        // False means the name already exists, so another is tried; other failures throw from
        // here.
        if (std::filesystem::create_directory(base / name))
            return base / name;
    }
    throw std::filesystem::filesystem_error(
        "cannot make a temporary directory", base / prefix,
        std::make_error_code(std::errc::file_exists));
}

#else

struct DeepStackThread::Native {
    pthread_t thread{};
    // pthread_t has no portable null value, so a flag tells whether there is a thread left to
    // join.
    bool joinable = false;
};

namespace {
void *RunThreadJob(void *job)
{
    (*static_cast<std::function<void()> *>(job))();
    return nullptr;
}
} // namespace

DeepStackThread::DeepStackThread(std::function<void()> job, std::size_t stackBytes)
    : m_job(std::move(job)), m_native(std::make_unique<Native>())
{
    auto start = [this](std::size_t bytes) {
        pthread_attr_t attr;
        int error = pthread_attr_init(&attr);
        if (error != 0)
            return error;
        // A size the system refuses comes back as an error here, before any thread exists, and
        // leads to the same fallback as a failed pthread_create.
        error = pthread_attr_setstacksize(&attr, bytes);
        if (error == 0)
            error = pthread_create(&m_native->thread, &attr, RunThreadJob, &m_job);
        pthread_attr_destroy(&attr);
        return error;
    };
    int error = start(stackBytes);
    if (error != 0 && stackBytes > kFallbackStackBytes)
        error = start(kFallbackStackBytes);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "cannot start a thread");
    m_native->joinable = true;
}

void DeepStackThread::Join()
{
    if (!m_native->joinable)
        return;
    pthread_join(m_native->thread, nullptr);
    m_native->joinable = false;
}

std::filesystem::path MakeTempDirectory(const std::string &prefix)
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    const std::string pattern = (base / (prefix + "XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable copy ending in a NUL.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::filesystem::filesystem_error("cannot make a temporary directory",
                                                pattern,
                                                std::error_code(errno, std::generic_category()));
    return buffer.data();
}

#endif

// Must wait before the members go: the thread calls m_job through its address.
DeepStackThread::~DeepStackThread()
{
    Join();
}

void RunWithStack(std::size_t stackBytes, void (*job)(void *), void *context)
{
    try {
        // The return below destroys thread, which waits for the job. The handlers see only a
        // failure to set up the thread, as an exception in the job cannot cross threads, so the
        // job never runs twice.
        DeepStackThread thread([job, context] { job(context); }, stackBytes);
        return;
    } catch (const std::system_error &) {
        // No thread: the job runs here.
    } catch (const std::bad_alloc &) {
        // No memory for one: the job, which answers for its own lack of
        // memory, runs here.
    }
    job(context);
}

} // namespace korvax

namespace korvax {

void *AllocateLargeBlock(std::size_t nBytes)
{
#if defined(MADV_HUGEPAGE)
    if (nBytes >= kHugeBlock) {
        // Aligned to its own size, 2 MiB, so that whole huge pages can lie inside the block.
        void *p = ::operator new(nBytes, std::align_val_t(kHugeBlock));
        (void)madvise(p, nBytes, MADV_HUGEPAGE); // only advice: no huge pages, no harm
        return p;
    }
#endif
    return ::operator new(nBytes);
}

void FreeLargeBlock(void *p, std::size_t nBytes) noexcept
{
#if defined(MADV_HUGEPAGE)
    // The same test as in AllocateLargeBlock: memory from the aligned operator new must go back
    // through the aligned delete, so a different nBytes could pick the wrong one.
    if (nBytes >= kHugeBlock) {
        ::operator delete(p, nBytes, std::align_val_t(kHugeBlock));
        return;
    }
#endif
    ::operator delete(p, nBytes);
}

FileStamp StampOf(const std::string &path)
{
    FileStamp stamp;
#if !defined(_WIN32)
    struct stat st {};
    // stat follows symbolic links, so a link gets the stamp of its target. A failure leaves known
    // and settled false.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.known = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    // File systems stamp with a clock that ticks every few milliseconds,
    // some (FAT) every second or two: times in whole seconds are taken for
    // the coarse kind.
    constexpr std::int64_t kSecond = 1000000000;
    // Both times must be whole seconds to count as coarse, which then asks for more than 2 s of
    // age; otherwise more than 0.1 s is enough.
    const bool coarse = stamp.modifiedNs % kSecond == 0 && stamp.changedNs % kSecond == 0;
    const std::int64_t margin = coarse ? 2 * kSecond : kSecond / 10;
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // The later of the two times decides. One in the future gives a negative age, which is not
    // settled.
    stamp.settled = now - std::max(stamp.modifiedNs, stamp.changedNs) > margin;
#else
    (void)path;
#endif
    return stamp;
}

} // namespace korvax
