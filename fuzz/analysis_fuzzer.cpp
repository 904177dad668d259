// libFuzzer target: arbitrary bytes through the whole analysis (see
// harness.h for how a case is laid out and what is checked).
#include "harness.h"

#include "tests/support/vocabulary.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// One scratch directory per fuzzing process, removed when it exits.
korvaxtest::ScratchDir &Scratch()
{
    static korvaxtest::ScratchDir dir("korvax-fuzz-");
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    korvaxtest::RegisterVocabulary();
    Scratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string problem = korvaxfuzz::RunAnalysisCase(
        Scratch(), std::string_view(reinterpret_cast<const char *>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "analysis fuzzer: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
