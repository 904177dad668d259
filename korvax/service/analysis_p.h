// SPDX-License-Identifier: MIT
#ifndef KORVAX_SERVICE_ANALYSIS_P_H
#define KORVAX_SERVICE_ANALYSIS_P_H

// One analysis of a strategy and what the features need of it (analysis.cpp).
// Not part of the library's interface.

#include "korvax/service/textindex_p.h"
#include "korvax/service/vocabulary_p.h"

#include "korvax/base/platform.h"
#include "korvax/parser/parser.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvax::service {

using korvax::FileStamp;

// Native path -> the open text that stands in for the file.
using Overlay = std::map<std::string, SharedText>;

// What the analyses of one strategy keep for the next: the parse results,
// and each file's defconsts with where they stand, by the text they were
// found in (the same open text, or the disk's file of that stamp). Used by
// one analysis at a time.
struct StrategyCache {
    struct Definitions {
        // The open text they were found in, not kept alive; or the disk's
        // file of that stamp.
        bool open = false;
        std::weak_ptr<const std::string> text;
        FileStamp stamp;
        std::vector<std::pair<std::string, Range>> defconsts; // name, where
    };
    AI_CParseCache parses;
    std::map<std::string, Definitions> definitions; // by file
};

struct AnalysisInput {
    std::string topLevel;
    Project project;
    Overlay overlay;
    // What the strategy's earlier analyses kept, renewed by this one (the
    // analysis's result is the same); null: none. The parse results are
    // left unused when the project has vocabulary files, which are
    // registered anew for each analysis.
    StrategyCache *cache = nullptr;
};

struct ConstantFacts {
    std::vector<int> values;          // as the strategy received them
    std::vector<Location> definitions; // each defconst of the name
};

struct AnalysisResult {
    std::vector<Diagnostic> diagnostics;
    std::vector<std::string> files; // every file the analysis read
    std::map<std::string, ConstantFacts> constants;
    // The vocabulary with the project's files added; null when it has none.
    std::shared_ptr<const Vocabulary> vocabulary;
};

// An analysis stops after this many errors: a file that is no script at all
// would give one for nearly every byte.
inline constexpr std::size_t kMaxDiagnostics = 1000;

// One analysis of the strategy, every error as a diagnostic. Holds the
// StateLock for the time it uses the process-wide tables; registers
// the project's vocabulary files for that time (a refused one is a
// diagnostic on it, and left out).
AnalysisResult Analyze(const AnalysisInput &input);

// The text of a file as an analysis reads it: the overlay's, else the disk's;
// empty when it cannot be read.
SharedText ReadSource(const std::string &file, const Overlay &overlay);

} // namespace korvax::service

#endif
