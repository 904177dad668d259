// SPDX-License-Identifier: MIT
#include "fuzzmain.h"

#include <cstdio>
#include <cstdlib>

namespace korvaxfuzz {

namespace {

korvaxtest::ScratchDir &Scratch()
{
    // Made on the first call and destroyed at normal process exit; the cases that need a directory
    // share this one.
    static korvaxtest::ScratchDir dir("korvax-fuzz-");
    return dir;
}

int Verdict(const char *target, const std::string &problem)
{
    if (!problem.empty()) {
        // The abort is what libFuzzer records as a crash, so the message has to be printed before
        // it.
        std::fprintf(stderr, "%s: %s\n", target, problem.c_str());
        std::abort();
    }
    return 0;
}

std::string_view Bytes(const std::uint8_t *data, std::size_t size)
{
    // The view borrows libFuzzer's buffer and must not be kept past the call.
    return std::string_view(reinterpret_cast<const char *>(data), size);
}

} // namespace

void PrepareProcess()
{
    korvaxtest::RegisterVocabulary();
    Scratch();
}

int FuzzOne(const char *target, ScratchCase run, const std::uint8_t *data, std::size_t size)
{
    return Verdict(target, run(Scratch(), Bytes(data, size)));
}

int FuzzOne(const char *target, PlainCase run, const std::uint8_t *data, std::size_t size)
{
    return Verdict(target, run(Bytes(data, size)));
}

} // namespace korvaxfuzz
