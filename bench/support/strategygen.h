// SPDX-License-Identifier: MIT
#ifndef KORVAX_BENCH_SUPPORT_STRATEGYGEN_H
#define KORVAX_BENCH_SUPPORT_STRATEGYGEN_H

// A generated strategy of many files for the whole-analysis benchmarks,
// made of scripts from GenerateScript (scriptgen.h).

#include "support/scriptgen.h"
#include "tests/support/scratchdir.h"

#include <cstddef>
#include <string>
#include <vector>

namespace scriptgen {

struct GeneratedStrategy {
    std::string topLevel;           // the top-level file's path
    std::vector<std::string> files; // every file written, the top-level file first
    std::size_t bytes = 0;          // the size of all files together
};

// Writes into dir (which must exist) a top-level file "main.per" that loads
// nFiles files "part-<n>.per" of about nMinBytes / nFiles bytes each, so
// that the whole strategy has at least nMinBytes bytes. Now and then a part
// loads another part, and the top-level file ends with load-random commands
// over parts; every file is correct under the default game settings, and
// each is parsed once by an analysis. The same seed gives the same files.
// The built-in vocabulary must be registered. size: the parts' rules
// (scriptgen.h).
GeneratedStrategy WriteStrategy(const std::string &dir, std::size_t nMinBytes, int nFiles,
                                unsigned int nSeed = 1, RuleSize size = RuleSize::mixed);

// A generated strategy in a scratch directory of its own, written with the
// built-in vocabulary registered; the directory goes with the object.
struct ScratchStrategy {
    ScratchStrategy(const std::string &prefix, std::size_t nMinBytes, int nFiles);

    const korvaxtest::ScratchDir scratch;
    GeneratedStrategy files;
};

} // namespace scriptgen

#endif
