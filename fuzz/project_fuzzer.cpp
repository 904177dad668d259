// SPDX-License-Identifier: MIT
// libFuzzer target: arbitrary bytes as a project file, read alone and by
// the language service (see project_harness.h for what is checked).
#include "fuzzmain.h"
#include "project_harness.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    korvaxfuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return korvaxfuzz::FuzzOne("project fuzzer", korvaxfuzz::RunProjectCase, data, size);
}
