// SPDX-License-Identifier: MIT
// libFuzzer target: the fast parse path against the generated parser on
// arbitrary bytes (see parsepath_harness.h for what is compared).
#include "fuzzmain.h"
#include "parsepath_harness.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    korvaxfuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return korvaxfuzz::FuzzOne("parse path fuzzer", korvaxfuzz::RunParsePathCase, data, size);
}
