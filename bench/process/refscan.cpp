// SPDX-License-Identifier: MIT
// refscan FILE...: the reference scan of the whole-process benchmark, the
// flex scanner of bench/support over every file; prints the number of
// tokens in all files together.
#include "support/referencescan.h"

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    long tokens = 0;
    try {
        for (int i = 1; i < argc; ++i)
            tokens += refscan::ScanTokens(argv[i]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    std::printf("%ld\n", tokens);
    return 0;
}
