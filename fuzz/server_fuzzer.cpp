// SPDX-License-Identifier: MIT
// libFuzzer target: arbitrary bytes as a client's stream to the language
// server (see server_harness.h for what is checked).
#include "fuzzmain.h"
#include "server_harness.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    korvaxfuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return korvaxfuzz::FuzzOne("server fuzzer", korvaxfuzz::RunServerCase, data, size);
}
