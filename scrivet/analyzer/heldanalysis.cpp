// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/heldanalysis.h"

#include "korvax/base/statelock.h"

void RunHeldAnalysis(AI_AnalysisRequest request, const std::vector<AI_VocabularyAddition> &vocabulary,
                     const std::function<void()> &prepared,
                     const std::function<void(AI_CAnalysisRun &)> &handOver)
{
    const korvax::StateLock state;
    struct Additions
    {
        // Declared after the lock and before the run, so on leaving, even by an exception, the run
        // is destroyed first, then the additions go, and the lock is released last.
        ~Additions() { AI_RemoveVocabularies(); }
    } additions;
    for (const AI_VocabularyAddition &addition : vocabulary) {
        AI_VocabularyError error;
        if (!AI_AddVocabulary(addition, error)) {
            AI_RemoveVocabularies();
            break;
        }
    }
    // The run holds the library's lock from here until it ends.
    AI_CAnalysisRun run(std::move(request));
    // A refused preparation skips only the prepared() call; Analyze and handOver follow either
    // way.
    if (run.Prepare().success)
        prepared();
    run.Analyze();
    handOver(run);
    run.End();
}
