// SPDX-License-Identifier: MIT
// libFuzzer target: the formatter on arbitrary bytes, against the analysis
// (see format_harness.h for what is checked).
#include "format_harness.h"
#include "fuzzmain.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    korvaxfuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return korvaxfuzz::FuzzOne("format fuzzer", korvaxfuzz::RunFormatCase, data, size);
}
