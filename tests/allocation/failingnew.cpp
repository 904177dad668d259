// SPDX-License-Identifier: MIT
// Loaded into a whole program (LD_PRELOAD) to fail one operator new of its
// own, counted from the start of main: KORVAX_FAIL_NEW=N fails the Nth
// as operator new fails (the new handler is called when there is one, else
// std::bad_alloc is thrown); KORVAX_COUNT_NEW_TO=FILE writes how many main made
// once it returns. Allocations before main (the libraries' own set-up) are
// never failed: no program can answer for them.

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_armed{false};
std::atomic<long> g_count{0};
long g_fail = 0;

using Main = int (*)(int, char **, char **);
Main g_main = nullptr;

void *Allocate(std::size_t size)
{
    if (g_armed.load(std::memory_order_relaxed)) {
        const long n = g_count.fetch_add(1, std::memory_order_relaxed) + 1;
        // As an allocation that finds no memory: the program's new handler,
        // when it has one, may make some (or throw itself).
        if (n == g_fail) {
            const std::new_handler handler = std::get_new_handler();
            if (!handler)
                throw std::bad_alloc();
            handler();
        }
    }
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void *AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    const std::size_t a = static_cast<std::size_t>(alignment);
    void *p = Allocate(0);
    std::free(p);
    if (void *q = std::aligned_alloc(a, (size + a - 1) / a * a))
        return q;
    throw std::bad_alloc();
}

int CountingMain(int argc, char **argv, char **envp)
{
    if (const char *n = std::getenv("KORVAX_FAIL_NEW"))
        g_fail = std::atol(n);
    g_armed = true;
    const int status = g_main(argc, argv, envp);
    g_armed = false;
    if (const char *to = std::getenv("KORVAX_COUNT_NEW_TO")) {
        if (std::FILE *out = std::fopen(to, "w")) {
            std::fprintf(out, "%ld\n", g_count.load());
            std::fclose(out);
        }
    }
    return status;
}

} // namespace

extern "C" int __libc_start_main(Main main, int argc, char **argv, void (*init)(), void (*fini)(),
                                 void (*rtldFini)(), void *stackEnd)
{
    using Start = int (*)(Main, int, char **, void (*)(), void (*)(), void (*)(), void *);
    const auto start = reinterpret_cast<Start>(dlsym(RTLD_NEXT, "__libc_start_main"));
    g_main = main;
    return start(CountingMain, argc, argv, init, fini, rtldFini, stackEnd);
}

void *operator new(std::size_t size) { return Allocate(size); }
void *operator new[](std::size_t size) { return Allocate(size); }
void *operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void *operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &t) noexcept { return operator new(size, t); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }
