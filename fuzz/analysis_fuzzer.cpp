// SPDX-License-Identifier: MIT
// libFuzzer target: arbitrary bytes through the whole analysis (see
// harness.h for how a case is laid out and what is checked).
#include "fuzzmain.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    korvaxfuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return korvaxfuzz::FuzzOne("analysis fuzzer", korvaxfuzz::RunAnalysisCase, data, size);
}
