// SPDX-License-Identifier: MIT
// libFuzzer target: arbitrary scripts through the language service's
// features at positions taken from the input (see service_harness.h for
// what is checked).
#include "fuzzmain.h"
#include "service_harness.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    korvaxfuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return korvaxfuzz::FuzzOne("service fuzzer", korvaxfuzz::RunServiceCase, data, size);
}
