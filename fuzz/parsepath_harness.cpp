// SPDX-License-Identifier: MIT
#include "parsepath_harness.h"

#include "diagnosticmodes.h"
#include "harness.h"

#include "korvax/korvax.h"
#include "korvax/parser/context_p.h"

#include <algorithm>
#include <vector>
#include <string>

namespace korvaxfuzz {

namespace {

struct Outcome {
    AI_AnalysisResult result;
    // The pretty-print and the results tree of a success.
    std::string shown;
    // The files the fast path gave up on, and of those the ones it could not
    // read for their nesting.
    unsigned long nDeclined = 0;
    unsigned long nTooDeep = 0;
};

Outcome Analyse(const AI_AnalysisRequest &request, bool bFast)
{
    struct Path {
        explicit Path(bool bFast) { AI_bFastParseEnabled = bFast; }
        ~Path() { AI_bFastParseEnabled = true; }
    } path(bFast);
    const AI_FastParseCounts before = AI_fastParseCounts;
    Outcome outcome;
    AI_CAnalysisRun run(request);
    outcome.result = run.Run();
    outcome.shown = ShownResults(run, outcome.result);
    run.End();
    outcome.nDeclined = AI_fastParseCounts.nDeclined - before.nDeclined;
    outcome.nTooDeep = AI_fastParseCounts.nTooDeep - before.nTooDeep;
    return outcome;
}

// The same result and objects; "" when they are.
std::string CompareResults(const Outcome &generated, const Outcome &fast)
{
    const AI_AnalysisResult &a = generated.result;
    const AI_AnalysisResult &b = fast.result;
    if (a.success != b.success)
        return a.success ? "the fast path fails where the generated parser succeeds: " + b.message
                         : "the fast path succeeds where the generated parser fails: " + a.message;
    if (a.message != b.message || a.file != b.file || a.line != b.line || a.cause != b.cause
        || a.quoted != b.quoted || a.failure != b.failure)
        return "the fast path's result '" + b.message + "' is not '" + a.message + "'";
    if (a.diagnostics != b.diagnostics) {
        if (a.diagnostics.size() != b.diagnostics.size() || a.diagnostics.empty())
            return "the fast path gives " + std::to_string(b.diagnostics.size())
                   + " diagnostics, the generated parser " + std::to_string(a.diagnostics.size());
        return "the fast path's diagnostic '" + b.diagnostics[0].analyzerMessage + "' ("
               + ShowRange(b.diagnostics[0].range) + ") is not '" + a.diagnostics[0].analyzerMessage
               + "' (" + ShowRange(a.diagnostics[0].range) + ")";
    }
    if (a.nFiles != b.nFiles || a.nConstants != b.nConstants)
        return "the fast path's counts differ";
    if (generated.shown != fast.shown)
        return "the fast path builds other objects than the generated parser";
    return {};
}

std::string Compare(const Outcome &generated, const Outcome &fast)
{
    if (std::string problem = CompareResults(generated, fast); !problem.empty())
        return problem;
    const AI_AnalysisResult &a = generated.result;
    if (a.success && fast.nDeclined != fast.nTooDeep)
        return "the fast path gave up on a file without errors";
    if (a.failure == AI_AnalysisResult::Failure::ParseError && fast.nDeclined == 0)
        return "the fast path found no error where the generated parser did: " + a.message;
    return {};
}

// The language options half the cases are read with: typed operands,
// numbers for unit and building symbols, defconsts over parameter symbols'
// and facts' names, string constants, loads read where they stand,
// backslashes in load names as folder separators and loads found when case
// is ignored.
AI_LanguageOptions FuzzLanguageOptions()
{
    AI_LanguageOptions options;
    options.operandPrefixes = {{"c", AI_ptValue}, {"g", AI_ptGoalId}, {"s", AI_ptStrategicNumber}};
    options.symbolNumbers = {{AI_ptUnit, 0, 1999}, {AI_ptBuilding, 0, 1999}};
    options.bDefconstOverParams = options.bDefconstOverFacts = true;
    options.bStringConstants = options.bLoadsInPlace = true;
    options.bBackslashLoadNames = options.bCaseInsensitiveLoads = true;
    return options;
}

} // namespace

std::string RunParsePathCase(const korvaxtest::ScratchDir &dir, std::string_view input)
{
    korvaxtest::RegisterVocabulary();
    const auto [textA, textB] = SplitCase(input);
    const CaseFiles files{dir.Write("a.per", textA), textA, dir.Write("b.per", textB), textB};
    AI_AnalysisRequest request = CheckerRequest(files, Hash(input));
    if ((Hash(input) >> 30) & 1)
        request.languageOptions = FuzzLanguageOptions();
    const std::size_t maxErrors = request.maxErrors;
    for (bool allBranches : {false, true}) {
        request.allBranches = allBranches;
        request.allErrors = false;
        request.jobs = 1;
        const Outcome generated = Analyse(request, false);
        const Outcome fast = Analyse(request, true);
        const std::string mode = allBranches ? "every branch: " : "";
        if (std::string problem = Compare(generated, fast); !problem.empty())
            return mode + problem;
        // Files parsed side by side, in both error modes, against the
        // files parsed one after the other.
        for (bool allErrors : {false, true}) {
            request.allErrors = allErrors;
            request.maxErrors = allErrors ? maxErrors : 0;
            request.jobs = 1;
            const Outcome one = allErrors ? Analyse(request, true) : fast;
            request.jobs = 3;
            const Outcome sideBySide = Analyse(request, true);
            if (std::string problem = CompareResults(one, sideBySide); !problem.empty())
                return mode + (allErrors ? "all errors, " : "") + "three threads: " + problem;
        }
    }
    return {};
}

} // namespace korvaxfuzz
