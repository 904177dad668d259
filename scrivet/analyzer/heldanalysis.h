// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_HELDANALYSIS_H
#define SCRIVET_ANALYZER_HELDANALYSIS_H

#include "korvax/strategy/analysisrun.h"
#include "korvax/symbols/symbols.h"

#include <functional>
#include <vector>

// One run of the Analyze command as the editor's analysis worker makes it,
// on the worker's thread and without Qt: the vocabulary additions
// registered for the run (all or none: they were checked before the start,
// and one refused now, the tables having changed since, leaves all out),
// the run prepared (prepared() follows when the preparation refused
// nothing) and analysed, then handed over: handOver(run) returns when the
// user is done with the results, which the interface thread reads
// meanwhile without taking the library's lock. Then the run ends and the
// additions go. The library's lock is held throughout, so no other analysis
// (the language service's included) changes the tables in between.
void RunHeldAnalysis(AI_AnalysisRequest request, const std::vector<AI_VocabularyAddition> &vocabulary,
                     const std::function<void()> &prepared,
                     const std::function<void(AI_CAnalysisRun &)> &handOver);

#endif
