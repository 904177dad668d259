// SPDX-License-Identifier: MIT
// The analysis run: what each way out reports, and that every way out
// leaves the symbol table holding only the built-in vocabulary.
#include "fixture.h"

#include "korvax/strategy/analysisrun.h"

#include <algorithm>
#include <new>
#include <vector>

namespace strategytest {
namespace {

using Failure = AI_AnalysisResult::Failure;

// Fixes the seed at 1 so that runs repeat, and leaves the other options at their defaults for a
// test to change.
class AnalysisRunTest : public StrategyTest {
protected:
    AI_AnalysisRequest Request(const std::string &file) const
    {
        AI_AnalysisRequest request;
        request.file = file;
        request.seed = 1;
        return request;
    }
};

TEST_F(AnalysisRunTest, ASuccessfulRunKeepsTheStrategyUntilItEnds)
{
    AI_AnalysisRequest request = Request(Write("top.per", "(defconst b 2)\n"));
    // Extra files go ahead of the top-level file: extra.per comes first in the strategy's list
    // below, although the request names top.per first.
    request.extraFiles = {Write("extra.per", "(defconst a 1)\n")};
    // A name given twice is no error and keeps both values, 7 and then 8.
    request.constants = {{"x", 7}, {"x", 8}};
    request.expandBlocks = false;
    {
        // The inner block ends the run by destroying it, so the checks after the block see what it
        // leaves behind. The strategy is reached through the run and is therefore used in here.
        AI_CAnalysisRun run(request);
        const AI_AnalysisResult &result = run.Run();
        ASSERT_TRUE(result.success);
        EXPECT_EQ(result.failure, Failure::None);
        ASSERT_NE(run.GetStrategy(), nullptr);
        EXPECT_EQ(FilesOf(*run.GetStrategy()),
                  (std::vector<std::string>{Path("extra.per"), Path("top.per")}));
        EXPECT_EQ(ValuesOf(*run.GetStrategy(), "x"), (std::vector<int>{7, 8}));
        EXPECT_EQ(AI_CParser::IsExpandBlocks(), 0);
    }
    EXPECT_EQ(AI_Symbol("x"), 0u);
    EXPECT_EQ(AI_Symbol("a"), 0u);
    EXPECT_NE(AI_Symbol("true"), 0u);
}

// A front end that shows no suggestions asks for none; the diagnostics are
// otherwise the same.
TEST_F(AnalysisRunTest, SuggestionsOnlyWhenAskedFor)
{
    AI_AnalysisRequest request = Request(Write("top.per", "(defrule (food-amont < 5) => (bild))\n"));
    request.allErrors = true;
    // Index 0 holds the run with suggestions, index 1 the one without. The lists are copied out
    // because each run ends with its round of the loop.
    std::vector<AI_Diagnostic> found[2];
    for (const bool bSuggestions : {true, false}) {
        request.suggestions = bSuggestions;
        AI_CAnalysisRun run(request);
        found[bSuggestions ? 0 : 1] = run.Run().diagnostics;
    }
    ASSERT_EQ(found[0].size(), 2u);
    ASSERT_EQ(found[1].size(), 2u);
    EXPECT_EQ(found[0][0].suggestions, (std::vector<std::string>{"food-amount", "wood-amount"}));
    EXPECT_EQ(found[0][1].suggestions, (std::vector<std::string>{"build"}));
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(found[1][i].suggestions.empty());
        EXPECT_EQ(found[1][i].message, found[0][i].message);
        EXPECT_EQ(found[1][i].range, found[0][i].range);
    }
}

TEST_F(AnalysisRunTest, EveryFailureEndsTheRunAtOnceWithItsMessage)
{
    struct Case {
        const char *name;
        std::string script; // empty: the top-level file does not exist
        Failure failure;
        int line;
    };
    const Case cases[] = {
        {"syntax", "(defconst c 1)\n\n(defrule\n", Failure::ParseError, 4},
        {"missing", "", Failure::FileError, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file =
            c.script.empty() ? Path("absent.per") : Write("bad.per", c.script);
        AI_CAnalysisRun run(Request(file));
        run.Run();
        const AI_AnalysisResult &result = run.GetResult();
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(run.GetStrategy(), nullptr);
        EXPECT_EQ(AI_Symbol("c"), 0u);

        // The same text the exception itself gives.
        AI_CStrategy strategy("Strategy", file.c_str(), AI_gsSettings);
        EXPECT_EQ(result.message, AnalyzeError(strategy));
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.file, c.line ? file : std::string());
        // The direct analysis above has no run to clean up after it, so its constants would
        // otherwise still be defined in the next case.
        AI_DeleteConstants();
    }
}

TEST_F(AnalysisRunTest, ABuiltInNameAsAnExtraConstantRefusesTheRunBeforeAnyParse)
{
    // The script does not parse either, so RefusedConstant instead of ParseError shows that the
    // constants are checked first.
    AI_AnalysisRequest request = Request(Write("top.per", "(defrule\n"));
    // fresh is acceptable and comes before the refused name, yet it must not be left in the table
    // either.
    request.constants = {{"fresh", 1}, {"true", 2}, {"also-true", 3}};
    AI_CAnalysisRun run(request);
    const AI_AnalysisResult &result = run.Prepare();
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.failure, Failure::RefusedConstant);
    EXPECT_EQ(result.constant, "true");
    EXPECT_EQ(run.GetStrategy(), nullptr);
    EXPECT_EQ(AI_Symbol("fresh"), 0u);
    // A refused run stays refused.
    EXPECT_EQ(run.Analyze().failure, Failure::RefusedConstant);
}

TEST_F(AnalysisRunTest, TheSeedDecidesWhatALoadRandomLoads)
{
    for (int i = 0; i < 4; ++i)
        Write("part" + std::to_string(i) + ".per", "(defconst p" + std::to_string(i) + " 1)\n");
    const std::string top =
        Write("top.per", "(load-random 25 \"part0\" 25 \"part1\" 25 \"part2\" \"part3\")\n");
    auto loaded = [&](unsigned int seed) {
        AI_AnalysisRequest request = Request(top);
        request.seed = seed;
        AI_CAnalysisRun run(request);
        EXPECT_TRUE(run.Run().success) << run.GetResult().message;
        return FilesOf(*run.GetStrategy());
    };
    EXPECT_EQ(loaded(5), loaded(5));
    std::vector<std::vector<std::string>> seen;
    for (unsigned int seed = 0; seed < 32; ++seed)
        seen.push_back(loaded(seed));
    // unique drops only neighbouring duplicates, so the lists are sorted first. What is left
    // counts the different outcomes of 32 seeds; more than one shows that the seed has a say,
    // without tying the test to a certain draw.
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1);
}

TEST_F(AnalysisRunTest, AKeptFailureLeavesWhatTheAnalysisReachedUntilTheRunEnds)
{
    struct Case {
        const char *name;
        std::string loaded; // empty: the loaded file does not exist
        Failure failure;
        int cause;
        const char *quoted;
    };
    // In the first case b is defined before the unknown trian stops the analysis. In the second
    // there is no parse exception, so cause is -1 and nothing is quoted.
    const Case cases[] = {
        {"script error", "(defconst b 2)\n(defrule (true) => (trian))\n", Failure::ParseError,
         AI_CParseException::unknownSymbol, "trian"},
        {"missing file", "", Failure::FileError, -1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves its loaded.per on disk; without the removal the second would find
        // it.
        std::filesystem::remove(Path("loaded.per"));
        if (!c.loaded.empty())
            Write("loaded.per", c.loaded);
        AI_AnalysisRequest request = Request(Write("top.per", "(defconst a 1)\n(load \"loaded\")\n"));
        request.keepOnFailure = true;
        AI_CAnalysisRun run(request);
        const AI_AnalysisResult &result = run.Run();
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.cause, c.cause);
        EXPECT_EQ(result.quoted, c.quoted);
        EXPECT_EQ(result.unreadFile, c.loaded.empty() ? Path("loaded.per") : std::string());
        ASSERT_NE(run.GetStrategy(), nullptr);
        // loaded.per is not in the list even in the case where it was read as far as its second
        // line.
        EXPECT_EQ(FilesOf(*run.GetStrategy()), std::vector<std::string>{Path("top.per")});
        EXPECT_EQ(ValuesOf(*run.GetStrategy(), "a"), std::vector<int>{1});
        // A kept failure stays where it stopped.
        EXPECT_EQ(run.Analyze().failure, c.failure);
        // Ends the run while the object still exists; a kept failure holds its strategy and
        // constants until then.
        run.End();
        EXPECT_EQ(run.GetStrategy(), nullptr);
        EXPECT_EQ(AI_Symbol("a"), 0u);
        EXPECT_EQ(AI_Symbol("b"), 0u);
    }
}

// One text standing in for one file.
class OneTextOverlay : public AI_CSourceOverlay {
public:
    // The name is made native because Find is given native paths and compares them as they are.
    OneTextOverlay(const std::string &file, std::string text)
        : m_file(korvax::NativePath(file)), m_text(std::move(text))
    {
    }
    // Gives a pointer to the member itself, so the overlay has to live as long as a run reads from
    // it. Null means that it has no text for the path.
    const std::string *Find(const std::string &nativePath) const override
    {
        return nativePath == m_file ? &m_text : nullptr;
    }

private:
    std::string m_file;
    std::string m_text;
};

TEST_F(AnalysisRunTest, AnOverlayStandsInForTheFilesItHolds)
{
    // The file on disk holds an unclosed rule, so the run can only succeed if it reads the
    // overlay's text instead.
    const std::string top = Write("top.per", "(defrule\n");
    const OneTextOverlay overlay(top, "(defconst from-buffer 5)\n");
    AI_AnalysisRequest request = Request(top);
    request.overlay = &overlay;
    AI_CAnalysisRun run(request);
    ASSERT_TRUE(run.Run().success) << run.GetResult().message;
    EXPECT_EQ(ValuesOf(*run.GetStrategy(), "from-buffer"), std::vector<int>{5});
}

// The overlay's text is scanned where it lies: an integer that does not fit
// is quoted alone, not with the text after it.
TEST_F(AnalysisRunTest, AnIntegerThatDoesNotFitInAnOverlaysTextIsQuotedAlone)
{
    const std::string top = Write("top.per", "(defconst on-disk 1)\n");
    // 4294967296 is 2 to the 32nd, one more than 32 unsigned bits can hold. A parenthesis and a
    // further line follow it, which must not show up inside the quotes.
    const OneTextOverlay overlay(top, "(defconst big 4294967296)\n(defconst after 1)\n");
    AI_AnalysisRequest request = Request(top);
    request.overlay = &overlay;
    AI_CAnalysisRun run(request);
    ASSERT_FALSE(run.Run().success);
    EXPECT_NE(run.GetResult().message.find("Can't convert '4294967296' to an integer number."),
              std::string::npos)
        << run.GetResult().message;
}

TEST_F(AnalysisRunTest, WithoutSeedingTheGeneratorGoesOnWhereItStood)
{
    Write("part.per", "");
    const std::string top = Write("top.per", "(load-random 50 \"part\")\n");
    // The second draw after seeding with s.
    auto secondDraw = [](unsigned int s) {
        korvax::RandomSeed(s);
        korvax::RandomDraw();
        return korvax::RandomDraw();
    };
    for (bool seeding : {false, true}) {
        SCOPED_TRACE(seeding ? "seeded" : "not seeded");
        korvax::RandomSeed(11);
        AI_AnalysisRequest request = Request(top);
        request.seed = 3;
        request.seedGenerator = seeding;
        AI_CAnalysisRun run(request);
        ASSERT_TRUE(run.Run().success) << run.GetResult().message;
        // Taken before secondDraw, which seeds the generator anew. The run's one load-random uses
        // up the first draw, so this is the second: after seed 3 if the run seeded, and otherwise
        // after the 11 set above.
        const int next = korvax::RandomDraw();
        EXPECT_EQ(next, secondDraw(seeding ? 3 : 11));
    }
}

} // namespace
} // namespace strategytest

namespace strategytest {
namespace {

// With a receiver the diagnostics go to it while the analysis runs, the
// same ones in the same order as a run that keeps them, and the result
// still tells the first and how many there were. An unknown name that a
// loaded file defines later gains a note then: it waits for it, with those
// after it, unless the receiver shows no notes.
TEST_F(AnalysisRunTest, EachDiagnosticIsHandedOnWhileTheAnalysisRuns)
{
    // later is used here and defined by sub.per, which is loaded twice; gone does not exist, and
    // the last rule is left open. One run thus meets unknown names, a missing file and a syntax
    // error.
    const std::string file = Write("main.per", "(defrule (true) => (chat-to-all))\n(load \"sub\")\n"
                                               "(load \"sub\")\n(load \"gone\")\n"
                                               "(defrule (goal later 1) => (do-nothing))\n"
                                               "(defrule (true)\n");
    Write("sub.per", "(defrule (true) => (a2))\n(defrule (true) => (a2))\n(defconst later 3)\n");
    AI_AnalysisRequest kept = Request(file);
    kept.allErrors = true;
    AI_CAnalysisRun keptRun(kept);
    const AI_AnalysisResult expected = keptRun.Run();
    ASSERT_EQ(expected.diagnostics.size(), 6u);
    EXPECT_EQ(expected.nDiagnostics, 6u);
    ASSERT_EQ(expected.diagnostics[1].related.size(), 1u); // the definition's note
    // What a receiver sees if it gets the diagnostic for later before the definition in sub.per is
    // read: the same list, with the note of entry 1 taken out.
    std::vector<AI_Diagnostic> withoutNote = expected.diagnostics;
    withoutNote[1].related.clear();

    struct Case {
        bool atOnce;
        std::size_t maxErrors;
        std::size_t handed;
    };
    // A maxErrors of 0 sets no limit and all 6 are handed on; 3 stops after the third.
    for (const Case c : {Case{false, 0, 6}, Case{true, 0, 6}, Case{false, 3, 3}, Case{true, 3, 3}}) {
        SCOPED_TRACE(std::to_string(c.atOnce) + " " + std::to_string(c.maxErrors));
        AI_AnalysisRequest request = kept;
        request.maxErrors = c.maxErrors;
        request.onDiagnosticAtOnce = c.atOnce;
        std::vector<AI_Diagnostic> handed;
        std::vector<int> filesRead; // how far the analysis was at each
        // The receiver needs the run, but the run is built from the request that holds the
        // receiver, so the pointer is filled in after construction and before Run.
        const AI_CAnalysisRun *pRun = nullptr;
        request.onDiagnostic = [&](const AI_Diagnostic &d) {
            handed.push_back(d);
            filesRead.push_back(pRun->GetStrategy()->GetCommandLists().GetCount());
        };
        AI_CAnalysisRun streamed(request);
        pRun = &streamed;
        const AI_AnalysisResult &result = streamed.Run();
        EXPECT_TRUE(result.diagnostics.empty());
        EXPECT_EQ(result.nDiagnostics, c.handed);
        // Three end the analysis before the definition is read.
        const std::vector<AI_Diagnostic> &all =
            c.atOnce || c.maxErrors ? withoutNote : expected.diagnostics;
        // With a limit of 3 this compares the first three of the six, in order. Only the case
        // {false, 0, 6} expects the note.
        EXPECT_EQ(handed, std::vector<AI_Diagnostic>(all.begin(), all.begin() + c.handed));
        // The first came while the top-level file was parsed.
        ASSERT_EQ(filesRead.size(), c.handed);
        // The strategy had no command list yet when the first diagnostic arrived, so it was not
        // held back until the loads were done.
        EXPECT_EQ(filesRead.front(), 0);
        // These four tell of the first diagnostic, so neither a limit nor handing on at once
        // changes them.
        EXPECT_EQ(result.failure, expected.failure);
        EXPECT_EQ(result.message, expected.message);
        EXPECT_EQ(result.line, expected.line);
        EXPECT_EQ(result.file, expected.file);
    }
}

// What the receiver throws ends the analysis as the analysis' own faults.
TEST_F(AnalysisRunTest, AReceiverThatRunsOutOfMemoryEndsTheRun)
{
    AI_AnalysisRequest request = Request(Write("main.per", "(defrule (true) => (a1))\n"));
    request.allErrors = true;
    // Called for the unknown a1. The run turns the exception into a result rather than letting it
    // reach the caller, and still cleans up.
    request.onDiagnostic = [](const AI_Diagnostic &) { throw std::bad_alloc(); };
    AI_CAnalysisRun run(request);
    EXPECT_EQ(run.Run().failure, Failure::OutOfMemory);
    EXPECT_EQ(run.GetStrategy(), nullptr);
    EXPECT_EQ(AI_Symbol("a1"), 0u);
}

} // namespace
} // namespace strategytest
