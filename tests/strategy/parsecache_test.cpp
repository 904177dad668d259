// SPDX-License-Identifier: MIT
// The parse cache: a series of edits analysed with one cache kept from run
// to run gives, at every step and in every mode, what a fresh analysis
// gives; and a file whose text and inputs stayed the same is not parsed
// again.
#include "fixture.h"

#include "korvax/strategy/analysisrun.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

namespace strategytest {
namespace {

// Open texts by the name the parser opens, shared as an editor's are.
class Texts : public AI_CSourceOverlay {
public:
    // The pointer leads into a buffer the map owns, so it holds only until Set gives that path
    // another text, unless someone also keeps the shared pointer from Share. Null means the path
    // has no open text; the steps below that change files on disk work on paths with none at that
    // moment.
    const std::string *Find(const std::string &nativePath) const override
    {
        auto it = m_texts.find(nativePath);
        return it == m_texts.end() ? nullptr : it->second.get();
    }
    // Gives the same buffer on every call until the next Set for that path, so a caller can tell
    // an untouched text by its buffer alone and keep it alive after the map has dropped it.
    std::shared_ptr<const std::string> Share(const std::string &nativePath) const override
    {
        auto it = m_texts.find(nativePath);
        return it == m_texts.end() ? nullptr : it->second;
    }
    void Set(const std::string &path, const std::string &text)
    {
        // A new buffer is made even when the text equals the old one. The counts in the second
        // test rest on this: setting "(defconst limit 5)" twice gives two buffers and costs one
        // more parse. A holder of the earlier buffer still sees the earlier text.
        m_texts[path] = std::make_shared<const std::string>(text);
    }

private:
    // Keyed by the path as Write returns it. The lookup is exact, so another spelling of the same
    // path finds nothing.
    std::map<std::string, std::shared_ptr<const std::string>> m_texts;
};

// Everything a run gives that a front end can see: how it ended, every
// diagnostic, and the strategy's files (each printed) and constants by name.
std::string Seen(const AI_AnalysisRequest &request)
{
    // The run stays alive to the end of the function, because the strategy read below is asked of
    // it.
    AI_CAnalysisRun run(request);
    const AI_AnalysisResult &r = run.Run();
    std::ostringstream out;
    // All fields go into one string, so a single comparison covers the whole outcome and a
    // mismatch shows which field differs.
    out << "success " << r.success << " failure " << static_cast<int>(r.failure) << " message " << r.message
        << " file " << r.file << " line " << r.line << " cause " << r.cause << " quoted " << r.quoted
        << " unread " << r.unreadFile << " constant " << r.constant << " files " << r.nFiles
        << " constants " << r.nConstants << '\n';
    for (const AI_Diagnostic &d : r.diagnostics) {
        out << d.file << ':' << d.line << ':' << d.range.start.line << '.' << d.range.start.column << '-'
            << d.range.end.line << '.' << d.range.end.column << ' ' << d.code << ' ' << d.severity << ' '
            << d.analyzerMessage << " |";
        for (const std::string &s : d.suggestions)
            out << ' ' << s;
        for (const AI_DiagnosticNote &n : d.related)
            out << " [" << n.location.file << ' ' << n.location.range.start.line << ' ' << n.message << ']';
        out << '\n';
    }
    // Without a strategy the text ends after the diagnostics, so a run that gives one never equals
    // a run that gives none.
    if (const AI_CStrategy *strategy = run.GetStrategy()) {
        // Files are printed in the table's walk order, so a cached run that registered them in
        // another order would differ too. An entry without a list prints as "-".
        for (const auto &entry : strategy->GetCommandLists())
            out << "file " << entry.GetName() << '\n' << (entry.GetList() ? Printed(*entry.GetList()) : "-") << '\n';
        // The constants table walks by the bucket of the id, not by name. Sorting by name through
        // a map keeps the text independent of the ids a run happened to give; the values of one
        // constant keep their own order.
        std::map<std::string, std::vector<int>> constants;
        for (const auto &entry : strategy->GetConstants())
            constants[AI_String(entry.GetID())] = entry.GetValues();
        for (const auto &[name, values] : constants) {
            out << "constant " << name;
            for (int v : values)
                out << ' ' << v;
            out << '\n';
        }
    }
    return out.str();
}

class ParseCacheTest : public StrategyTest {
protected:
    // Lets the files written so far settle, so that their stamps can tell
    // them from later texts (the file system's clock is coarse).
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }

    // An analysis of the top-level file with the open texts, the same draws
    // every time.
    static AI_AnalysisRequest RequestFor(const std::string &top, const Texts &texts)
    {
        // The request holds only a pointer to the texts, so they must outlive it. In return, a
        // later Set is seen by the next run without building a new request. The fixed seed makes
        // load-random choose alike in a fresh run and a cached one.
        AI_AnalysisRequest request;
        request.file = top;
        request.seed = 1;
        request.overlay = &texts;
        return request;
    }
};

// Each step makes one edit and then analyses twice, first without a cache and then with the one
// kept since the first step. The fresh result is the expectation, so no step needs expected output
// of its own, and steps that end in an error are compared just like those that succeed.
TEST_F(ParseCacheTest, EverySeriesOfEditsGivesWhatAFreshAnalysisGives)
{
    struct Mode {
        const char *name;
        bool allErrors;
        bool keepOnFailure;
        bool allBranches;
    };
    const Mode modes[] = {
        {"first error", false, false, false},
        {"all errors, kept", true, true, false},
        {"all branches", true, true, true},
    };
    // The files are written anew for each mode, since the last steps of the series change
    // after.per, then remove own.per and write it back with other content.
    for (const Mode &mode : modes) {
        SCOPED_TRACE(mode.name);
        const std::string values = Write("values.per", "(defconst gather 3)\n(defconst late 1)\n");
        // This file depends on values.per for gather and defines late a second time, so what it
        // gives depends on what was loaded before it.
        const std::string uses = Write("uses.per", "(defrule (food-amount > gather) => (build house))\n"
                                                   "(defconst late 2)\n"
                                                   "(defrule (wood-amount < late) => (do-nothing))\n");
        // The game settings choose the branch: without DEATH-MATCH own gets a second definition,
        // 8; with it uses.per is loaded from here as well. The step with other game settings
        // switches between the two.
        const std::string own = Write("own.per", "(defconst own 7)\n(defrule (gold-amount >= own) => (do-nothing))\n"
                                                 "#load-if-defined DEATH-MATCH\n(load \"uses\")\n#else\n"
                                                 "(defconst own 8)\n#end-if\n");
        Write("late.per", "(defconst later 4)\n");
        Write("pick0.per", "(defconst pick 0)\n");
        // The draw decides whether pick is 0, or 1 with own.per loaded from here, ahead of its
        // load in main.per. A change of seed can thus change both a value and the load order.
        Write("pick1.per", "(defconst pick 1)\n(load \"own\")\n");
        const std::string after = Write("after.per", "(defrule (stone-amount == pick) => (do-nothing))\n");
        // after.per is loaded twice in one run, which also covers a file met again within the same
        // analysis.
        const std::string top = Write("main.per", "(load \"values\")\n(load \"uses\")\n"
                                                  "(load-random 50 \"pick0\" \"pick1\")\n(load \"own\")\n"
                                                  "(load \"after\")\n(load \"after\")\n");
        // A file just written is not kept by the cache until its stamp settles. Without this wait
        // the first steps would have little to take from the cache.
        Settle();

        Texts texts;
        // One cache serves the whole series of a mode, so an entry made in an early step can still
        // be offered many steps later, after its inputs changed and changed back.
        AI_CParseCache cache;
        AI_AnalysisRequest request = RequestFor(top, texts);
        request.allErrors = mode.allErrors;
        request.keepOnFailure = mode.keepOnFailure;
        request.allBranches = mode.allBranches;

        struct Step {
            const char *what;
            std::function<void()> edit;
        };
        // The edits capture by reference and add up: each starts from the texts, files and request
        // the earlier ones left. Moving or removing a step changes what the later ones test. For
        // example, bDeathmatch stays 1 while blocks are kept, and is reset only when they are
        // expanded again.
        const Step steps[] = {
            {"first analysis", [] {}},
            {"nothing changed", [] {}},
            {"an open text of one file", [&] { texts.Set(uses, "(defrule (food-amount > gather) => (build house))\n"
                                                               "(defconst late 2)\n(defconst more late)\n"); }},
            {"a constant another file uses changes its value", [&] { texts.Set(values, "(defconst gather 4)\n(defconst late 1)\n"); }},
            {"an error in the file that uses it", [&] { texts.Set(uses, "(defrule (food-amount > gather) => (build hous))\n"); }},
            {"the error mended", [&] { texts.Set(uses, "(defrule (food-amount > gather) => (build house))\n"); }},
            {"the constant it used is gone", [&] { texts.Set(values, "(defconst late 1)\n"); }},
            {"the constant is back", [&] { texts.Set(values, "(defconst gather 3)\n(defconst late 1)\n"); }},
            {"a file defines again a constant of an earlier one", [&] { texts.Set(uses, "(defrule (food-amount > gather) => (build house))\n(defconst late 2)\n"); }},
            {"the earlier one no longer defines it", [&] { texts.Set(values, "(defconst gather 3)\n"); }},
            {"a file defines early what a later file defines", [&] { texts.Set(values, "(defconst gather 3)\n(defconst own 1)\n"); }},
            {"a name defined by a file loaded after its use", [&] { texts.Set(uses, "(defrule (food-amount > later) => (build house))\n(load \"late\")\n"); }},
            {"a load name that an escape changed", [&] { texts.Set(after, "(defrule (stone-amount == pick) => (do-nothing))\n(load \"sub\\new\")\n"); }},
            {"the same again", [] {}},
            {"other game settings", [&] { request.settings.bDeathmatch = 1; }},
            {"blocks kept", [&] { request.expandBlocks = false; }},
            {"blocks expanded again", [&] { request.expandBlocks = true; request.settings.bDeathmatch = 0; }},
            {"an extra constant", [&] { request.constants = {{"pick", 9}, {"gather", 5}}; }},
            {"an extra constant refused", [&] { request.constants = {{"true", 1}}; }},
            {"no extra constants", [&] { request.constants.clear(); }},
            {"a value out of range refuses the constant", [&] { texts.Set(values, "(defconst gather 99999999999)\n"); }},
            {"the value mended", [&] { texts.Set(values, "(defconst gather 2)\n"); }},
            {"another draw", [&] { request.seed = 5; }},
            {"a file changed on disk", [&] { Write("after.per", "(defrule (stone-amount != pick) => (do-nothing))\n"); }},
            {"a file gone from disk", [&] { std::filesystem::remove(own); }},
            {"a file back on disk", [&] { Write("own.per", "(defconst own 3)\n"); }},
        };
        for (const Step &step : steps) {
            SCOPED_TRACE(step.what);
            // The edit runs once, before both analyses, so that they see the same state.
            step.edit();
            request.parseCache = nullptr;
            const std::string fresh = Seen(request);
            request.parseCache = &cache;
            EXPECT_EQ(Seen(request), fresh);
            // Between runs only the built-in vocabulary is registered.
            EXPECT_EQ(AI_Symbol("gather"), 0u);
        }
        // Guards the comparisons above: a cache that never reused anything would pass them all.
        EXPECT_GT(cache.GetTaken(), 0u);
    }
}

TEST_F(ParseCacheTest, AFileWhoseTextAndInputsStayedTheSameIsNotParsedAgain)
{
    // b.per uses limit from a.per while c.per uses no constant, so the counts below can tell a
    // file parsed for its own text from one parsed for a changed input.
    const std::string a = Write("a.per", "(defconst limit 5)\n(defrule (true) => (do-nothing))\n");
    Write("b.per", "(defrule (food-amount > limit) => (do-nothing))\n");
    Write("c.per", "(defrule (wood-amount > 1) => (do-nothing))\n");
    const std::string top = Write("main.per", "(load \"a\")\n(load \"b\")\n(load \"c\")\n");
    Settle();
    Texts texts;
    AI_CParseCache cache;
    AI_AnalysisRequest request = RequestFor(top, texts);
    request.parseCache = &cache;
    // ASSERT_TRUE returns from the lambda only; after a failed run the test goes on to the counts.
    auto run = [&] { ASSERT_TRUE(AI_CAnalysisRun(request).Run().success); };

    run();
    // main.per, a.per, b.per and c.per. GetCount is what the cache holds now, while GetParsed and
    // GetTaken add up over the runs.
    EXPECT_EQ(cache.GetCount(), 4u);
    EXPECT_EQ(cache.GetParsed(), 4u);
    run();
    EXPECT_EQ(cache.GetParsed(), 4u) << "nothing changed";
    EXPECT_EQ(cache.GetTaken(), 4u);

    // Another text for a file: it alone is parsed again, and so is a file
    // that used a constant whose value it changed. The same open text is
    // not parsed again; an equal one in another buffer is.
    texts.Set(a, "(defconst limit 5)\n");
    // The rule is gone from a.per but limit is still 5, so b.per's input is unchanged and only
    // a.per is parsed: 4 + 1 = 5.
    run();
    EXPECT_EQ(cache.GetParsed(), 5u);
    run();
    EXPECT_EQ(cache.GetParsed(), 5u);
    texts.Set(a, "(defconst limit 5)\n");
    run();
    EXPECT_EQ(cache.GetParsed(), 6u);
    texts.Set(a, "(defconst limit 6)\n");
    run();
    EXPECT_EQ(cache.GetParsed(), 8u) << "a, and b, which uses limit";
    // Settings count as an input of every file, even though none of these texts tests them: 8 + 4
    // = 12.
    request.settings.nStartAge = 1;
    run();
    EXPECT_EQ(cache.GetParsed(), 12u) << "other settings";

    // A file the strategy no longer loads is dropped; one just written is
    // not kept until its stamp settles.
    Write("main.per", "(load \"a\")\n(load \"c\")\n");
    // b.per is no longer loaded and goes; main.per is parsed for this run but is too new to keep.
    run();
    EXPECT_EQ(cache.GetCount(), 2u) << "a and c";
    Settle();
    run();
    EXPECT_EQ(cache.GetCount(), 3u) << "main.per too";

    // A file forgotten is parsed again.
    cache.Forget([&](const std::string &name) { return name == a; });
    EXPECT_EQ(cache.GetCount(), 2u);
    // Counted from here, the next run shows that only a.per is parsed again, while main.per and
    // c.per are taken.
    const std::size_t parsed = cache.GetParsed();
    run();
    EXPECT_EQ(cache.GetParsed(), parsed + 1);
}

} // namespace
} // namespace strategytest
