// SPDX-License-Identifier: MIT
// The first analysis of a program that registered no vocabulary registers
// the built-in one; a program's own vocabulary is kept. Each case runs in a
// child process of its own, which starts with empty tables.

#include "tests/support/scratchdir.h"

#include "korvax/korvax.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The outcome of analysing the script with a fresh strategy: 0 on success,
// else the parse exception's cause (or -1 for another exception).
int Analyze(const std::string &script)
{
    korvaxtest::ScratchDir dir;
    const std::string path = dir.Write("a.per", script);
    try {
        AI_CStrategy strategy("Strategy", path.c_str(), AI_gsSettings);
        strategy.Analyze();
        return 0;
    } catch (const AI_CParseException &e) {
        return e.GetCause();
    } catch (const CException &) {
        return -1;
    }
}

#define RULE "(defrule (true) => (do-nothing))"

// Each returns the child's exit status: 0 when everything held.

int AnalysisOverEmptyTables()
{
    if (AI_Symbol("true") != 0)
        return 2;
    // An extra constant (registered before the analysis, as the editor
    // does) is no vocabulary.
    AI_AddConstant("my-constant", 1);
    if (Analyze(RULE) != 0 || AI_IsFact(AI_Symbol("true")) == 0)
        return 3;
    // Only the first analysis registers: a program that empties the tables
    // afterwards gets what it asked for.
    AI_DeleteAll();
    return Analyze(RULE) == AI_CParseException::unknownSymbol ? 0 : 4;
}

int RunOverEmptyTables()
{
    korvaxtest::ScratchDir dir;
    AI_AnalysisRequest request;
    request.file = dir.Write("a.per", RULE);
    // "true" is a built-in symbol once the run has registered them.
    request.constants = {{"true", 1}};
    AI_CAnalysisRun run(request);
    return run.Analyze().failure == AI_AnalysisResult::Failure::RefusedConstant ? 0 : 2;
}

int AnalysisOverOwnVocabulary()
{
    AI_AddFact(300, "true", 0, 0, 0, 0, 0, 0);
    if (Analyze(RULE) != AI_CParseException::unknownSymbol)
        return 2;
    return AI_Symbol("do-nothing") == 0 ? 0 : 3;
}

int ServiceOverEmptyTables()
{
    const korvax::service::AI_CLanguageService service{korvax::service::ServiceOptions()};
    return AI_IsFact(AI_Symbol("true")) ? 0 : 2;
}

TEST(FirstAnalysis, RegistersTheBuiltInVocabularyWhenNoneIs)
{
    EXPECT_EXIT(std::exit(AnalysisOverEmptyTables()), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(RunOverEmptyTables()), ::testing::ExitedWithCode(0), "");
    // A language service copies the vocabulary when it is made.
    EXPECT_EXIT(std::exit(ServiceOverEmptyTables()), ::testing::ExitedWithCode(0), "");
}

TEST(FirstAnalysis, KeepsAVocabularyOfTheProgramsOwn)
{
    EXPECT_EXIT(std::exit(AnalysisOverOwnVocabulary()), ::testing::ExitedWithCode(0), "");
}

} // namespace
