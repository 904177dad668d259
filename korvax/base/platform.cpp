// SPDX-License-Identifier: MIT
#include "korvax/base/platform.h"

#include <cerrno>
#include <new>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <random>
#include <windows.h>
#else
#include <pthread.h>
#include <stdlib.h>
#include <sys/mman.h>
#endif

namespace korvax {

namespace {
struct Job {
    void (*job)(void *);
    void *context;
};
} // namespace

#if defined(_WIN32)

namespace {
DWORD WINAPI RunJob(LPVOID arg)
{
    Job *job = static_cast<Job *>(arg);
    job->job(job->context);
    return 0;
}
} // namespace

void RunWithStack(std::size_t stackBytes, void (*job)(void *), void *context)
{
    Job data{job, context};
    HANDLE thread = CreateThread(nullptr, stackBytes, RunJob, &data,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) {
        job(context);
        return;
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

std::filesystem::path MakeTempDirectory(const std::string &prefix)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i)
            name += kChars[pick(random)];
        if (std::filesystem::create_directory(base / name))
            return base / name;
    }
    throw std::filesystem::filesystem_error(
        "cannot make a temporary directory", base / prefix,
        std::make_error_code(std::errc::file_exists));
}

#else

namespace {
void *RunJob(void *arg)
{
    Job *job = static_cast<Job *>(arg);
    job->job(job->context);
    return nullptr;
}
} // namespace

void RunWithStack(std::size_t stackBytes, void (*job)(void *), void *context)
{
    Job data{job, context};
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) == 0) {
        pthread_t thread;
        const bool started = pthread_attr_setstacksize(&attr, stackBytes) == 0 &&
                             pthread_create(&thread, &attr, RunJob, &data) == 0;
        pthread_attr_destroy(&attr);
        if (started) {
            pthread_join(thread, nullptr);
            return;
        }
    }
    job(context);
}

std::filesystem::path MakeTempDirectory(const std::string &prefix)
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    const std::string pattern = (base / (prefix + "XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::filesystem::filesystem_error("cannot make a temporary directory",
                                                pattern,
                                                std::error_code(errno, std::generic_category()));
    return buffer.data();
}

#endif

} // namespace korvax

namespace korvax {

void *AllocateLargeBlock(std::size_t nBytes)
{
#if defined(MADV_HUGEPAGE)
    if (nBytes >= kHugeBlock) {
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
    if (nBytes >= kHugeBlock) {
        ::operator delete(p, nBytes, std::align_val_t(kHugeBlock));
        return;
    }
#endif
    ::operator delete(p, nBytes);
}

} // namespace korvax
