// SPDX-License-Identifier: MIT
// Analyses on the worker: positioned diagnostics, loaded files, project
// files, a stale request superseded, diagnostics cleared when fixed.

#include "fixture.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using namespace korvax::service;
using servicetest::ServiceTest;

TEST_F(ServiceTest, DiagnosticsMarkTheOffendingText)
{
    struct Case {
        const char *script;
        const char *code;
        const char *message;
    } cases[] = {
        {"(defrule (true)\n  => ([[trian]] militiaman))", "K007", "Unknown symbol: 'trian'."},
        {"(defrule (true) => ([[food-amount]] > 1))", "K004", nullptr},
        {"(defrule (player-valid [[9]]) => (resign))", "K009", nullptr},
        {"(defrule (true) => (resign))\n[[(]]defrule (true) => (resign)", "K001", nullptr},
        {"(defconst x [[99999999999]])", "K002", nullptr},
        {"(defrule (true) => (chat-to-all \"a\"))\n  [[$]]", "K000", nullptr},
    };
    for (const Case &c : cases) {
        auto a = servicetest::Annotate(c.script);
        m_service->Open(Path("main.per"), a.text, 1);
        m_service->WaitIdle();
        const auto diagnostics = m_service->Diagnostics(Path("main.per"));
        ASSERT_EQ(diagnostics.size(), 1u) << c.script;
        EXPECT_EQ(diagnostics[0].code, c.code) << c.script;
        EXPECT_EQ(diagnostics[0].range, a.ranges.at(0)) << c.script;
        EXPECT_EQ(diagnostics[0].file, Path("main.per"));
        if (c.message) {
            EXPECT_NE(diagnostics[0].message.find(c.message), std::string::npos)
                << diagnostics[0].message;
        }
    }
}

TEST_F(ServiceTest, EveryErrorOfTheStrategyIsReportedWithItsPlaceAndTheLoadsThatReachIt)
{
    const auto part = servicetest::Annotate("(defrule (true)\n  => ([[bogus]]))\n");
    Write("part.per", part.text);
    const auto a = Open("(load [[\"part\"]])\n(defrule ([[fod-amount]] > 1) => (resign))\n"
                        "(defrule (true) => ([[trein]]))\n");
    const auto inMain = m_service->Diagnostics(Path("main.per"));
    ASSERT_EQ(inMain.size(), 2u);
    EXPECT_EQ(inMain[0].range, a.ranges[1]);
    ASSERT_FALSE(inMain[0].suggestions.empty());
    EXPECT_EQ(inMain[0].suggestions[0], "food-amount");
    EXPECT_EQ(inMain[1].range, a.ranges[2]);
    EXPECT_EQ(inMain[1].suggestions, std::vector<std::string>{"train"});
    const auto inPart = m_service->Diagnostics(Path("part.per"));
    ASSERT_EQ(inPart.size(), 1u);
    EXPECT_EQ(inPart[0].code, "K007");
    EXPECT_EQ(inPart[0].range, part.ranges[0]);
    ASSERT_EQ(inPart[0].related.size(), 1u);
    EXPECT_EQ(inPart[0].related[0].location, (Location{Path("main.per"), a.ranges[0]}));
    EXPECT_EQ(PublishedFor("part.per").back().diagnostics.size(), 1u);
}

TEST_F(ServiceTest, ALoadThroughABackslashNamesTheFileItOpened)
{
#if !defined(_WIN32)
    std::filesystem::create_directory(Path("sub"));
    Write("sub/part.per", "(defrule (true) => (bogus))\n");
    Open("(load \"sub\\\\part\")\n");
    const auto inPart = m_service->Diagnostics(Path("sub/part.per"));
    ASSERT_EQ(inPart.size(), 1u);
    EXPECT_EQ(PublishedFor("sub/part.per").back().diagnostics.size(), 1u);
    auto b = Open("(load \"sub\\\\pa^rt\")\n");
    EXPECT_EQ(m_service->Definition(Path("main.per"), b.cursor),
              (std::vector<Location>{{Path("sub/part.per"), {}}}));
#endif
}

TEST_F(ServiceTest, ADidYouMeanBecomesAQuickFix)
{
    auto a = Open("(defrule (true)\n  => ([[trein]] militiaman))");
    const auto fixes = m_service->QuickFixes(Path("main.per"), a.ranges[0]);
    ASSERT_FALSE(fixes.empty());
    EXPECT_EQ(fixes[0].newText, "train");
    EXPECT_EQ(fixes[0].range, a.ranges[0]);
    EXPECT_EQ(fixes[0].title, "Change to 'train'");
    EXPECT_TRUE(m_service->QuickFixes(Path("main.per"), Range{{0, 0}, {0, 3}}).empty());
}

TEST_F(ServiceTest, FixingTheErrorClearsItsDiagnostics)
{
    Open("(defrule (true) => (trein militiaman))");
    ASSERT_EQ(PublishedFor("main.per").back().diagnostics.size(), 1u);
    ASSERT_TRUE(m_service->Change(Path("main.per"), {{Range{{0, 20}, {0, 25}}, "train"}}, 2));
    m_service->WaitIdle();
    const auto published = PublishedFor("main.per");
    EXPECT_EQ(published.back().version, 2);
    EXPECT_TRUE(published.back().diagnostics.empty());
    EXPECT_TRUE(m_service->Diagnostics(Path("main.per")).empty());
}

TEST_F(ServiceTest, AnErrorInALoadedFileIsReportedThereAndTheUnsavedBufferCounts)
{
    Write("other.per", "(defrule (true) => (bogus))\n");
    Open("(load \"other\")\n");
    auto diagnostics = m_service->Diagnostics(Path("other.per"));
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].range, (Range{{0, 20}, {0, 25}}));
    EXPECT_TRUE(PublishedFor("main.per").back().diagnostics.empty());
    EXPECT_EQ(PublishedFor("other.per").back().version, -1);

    // The open buffer of the loaded file is what is analysed, not the disk.
    m_service->Open(Path("other.per"), "(defrule (true) => (resign))\n", 7);
    m_service->WaitIdle();
    EXPECT_TRUE(m_service->Diagnostics(Path("other.per")).empty());
    EXPECT_EQ(PublishedFor("other.per").back().version, 7);
    // Opened alone, a file that main loads is analysed as part of main.
    EXPECT_EQ(m_service->ProjectOf(Path("other.per")).topLevel, Path("main.per"));
}

// A file that a strategy loads belongs to it whatever the order the two are
// opened in: analysed before the strategy's first result exists, or alone
// before the strategy is opened, it is given to the strategy once the
// strategy's analysis reaches it, and its own results are replaced.
TEST_F(ServiceTest, ALoadedFileBelongsToItsStrategyWhateverTheOpeningOrder)
{
    const std::string strategy = "(defconst villager-target 30)\n(load \"economy\")\n";
    const std::string economy = "(defrule (civilian-population < villager-target) => (train villager))\n";
    for (const bool strategyFirst : {true, false}) {
        Start(strategyFirst ? 50 : 0);
        Write("strategy.per", strategy);
        Write("economy.per", economy);
        if (strategyFirst) {
            // Both wait out the delay: the loaded file is scheduled before
            // any result of the strategy exists.
            m_service->Open(Path("strategy.per"), strategy, 1);
            m_service->Open(Path("economy.per"), economy, 1);
        } else {
            m_service->Open(Path("economy.per"), economy, 1);
            m_service->WaitIdle();
            ASSERT_FALSE(m_service->Diagnostics(Path("economy.per")).empty());
            m_service->Open(Path("strategy.per"), strategy, 1);
        }
        m_service->WaitIdle();
        EXPECT_TRUE(m_service->Diagnostics(Path("economy.per")).empty()) << strategyFirst;
        EXPECT_TRUE(PublishedFor("economy.per").back().diagnostics.empty()) << strategyFirst;
        EXPECT_EQ(m_service->ProjectOf(Path("economy.per")).topLevel, Path("strategy.per"));
        // An edit of the loaded file keeps it in its strategy.
        m_service->Change(Path("economy.per"), {{std::nullopt, economy + "\n"}}, 2);
        m_service->WaitIdle();
        EXPECT_TRUE(m_service->Diagnostics(Path("economy.per")).empty()) << strategyFirst;
    }
}

// A loaded file opened with a text of its own while its strategy's analysis
// waits is analysed alone, then taken over by the strategy, whose analysis
// read the disk's text: the strategy is analysed again with the open text.
TEST_F(ServiceTest, ALoadedFileOpenedAfterItsStrategyWasScheduledCountsWithItsOpenText)
{
    Start(50);
    Write("economy.per", "(defrule (true) => (do-nothing))\n");
    m_service->Open(Path("strategy.per"), "(load \"economy\")\n", 1);
    m_service->Open(Path("economy.per"), "(defrule (true) => (bogus))\n", 1);
    m_service->WaitIdle();
    EXPECT_EQ(m_service->ProjectOf(Path("economy.per")).topLevel, Path("strategy.per"));
    const auto diagnostics = m_service->Diagnostics(Path("economy.per"));
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].message.find("bogus"), std::string::npos);
    EXPECT_EQ(PublishedFor("economy.per").back().version, 1);
}

// A form that begins with a nested form has no head; the sweep for
// defconsts passes it by.
TEST_F(ServiceTest, AFormBeginningWithAFormIsPassedByWhereDefconstsAreSought)
{
    Open("((a) b)\n(defconst x 5)\n");
    const auto diagnostics = m_service->Diagnostics(Path("main.per"));
    ASSERT_FALSE(diagnostics.empty());
    EXPECT_EQ(diagnostics[0].range.start.line, 0);
}

TEST_F(ServiceTest, AMissingLoadedFileIsReportedAtItsLoad)
{
    auto a = Open("(defrule (true) => (resign))\n(load [[\"absent\"]])\n");
    const auto diagnostics = m_service->Diagnostics(Path("main.per"));
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].code, "K015");
    EXPECT_EQ(diagnostics[0].range, a.ranges[0]);
}

#ifndef _WIN32
// A loaded file that is a pipe is refused at its load; nothing in the
// service opens it, which would wait for a writer.
TEST_F(ServiceTest, ALoadedPipeIsReportedAtItsLoadWithoutBeingOpened)
{
    ASSERT_EQ(::mkfifo(Path("pipe.per").c_str(), 0600), 0);
    auto a = Open("(defrule (true) => (resign))\n(load [[\"pipe\"]])\n");
    const auto diagnostics = m_service->Diagnostics(Path("main.per"));
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].message.find("not a regular file"), std::string::npos)
        << diagnostics[0].message;
    EXPECT_EQ(diagnostics[0].range, a.ranges[0]);
}
#endif

// Each "/a" names the file once more under a longer name; the open text
// stands in for it only as far as the disk would open the name.
TEST_F(ServiceTest, AnOpenFileThatLoadsItselfUnderLongerNamesEndsAtTheNameLimit)
{
    Open("(load \"/a\")\n", "a.per");
    const auto diagnostics = m_service->Diagnostics(Path("a.per"));
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].code, "K015");
}

// The open text loads itself as "/a", which the analyzer reads again as
// dir//a.per: the same error twice, and the second time placed in the text
// on disk instead of the open one. It is reported once, in the open text.
TEST_F(ServiceTest, AnErrorOfAFileReadUnderTwoNamesIsReportedOnceInTheOpenText)
{
    auto a = Open("(load \"/a\")\n[[)]]\n", "a.per");
    const auto diagnostics = m_service->Diagnostics(Path("a.per"));
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].code, "K001");
    EXPECT_EQ(diagnostics[0].range, a.ranges[0]);
}

TEST_F(ServiceTest, AProjectFileNamesTheStrategy)
{
    Write("ai/korvax.json", "");
    Write("ai/top.per", "(load \"part\")\n");
    Project given;
    given.topLevel = "top.per";
    given.constants = {{"LIMIT", 5}};
    given.settings.nMapSize = 4;
    Start(0, [&](const std::string &, std::string &) { return std::optional<Project>(given); });
    // The part uses a constant the project supplies, and a block its
    // settings decide keeps a missing file from being loaded.
    m_service->Open(Path("ai/part.per"),
                    "(defrule (player-valid LIMIT) => (resign))\n"
                    "#load-if-not-defined LARGE-MAP\n(load \"absent\")\n#end-if\n",
                    1);
    m_service->WaitIdle();
    EXPECT_TRUE(m_service->Diagnostics(Path("ai/part.per")).empty());
    EXPECT_TRUE(m_service->Diagnostics(Path("ai/top.per")).empty());
    const Project p = m_service->ProjectOf(Path("ai/part.per"));
    EXPECT_EQ(p.topLevel, Path("ai/top.per"));
    EXPECT_EQ(p.file, Path("ai/korvax.json"));

    Start(0, [](const std::string &, std::string &error) {
        error = "bad project";
        return std::optional<Project>();
    });
    m_service->Open(Path("ai/part.per"), "", 1);
    m_service->WaitIdle();
    const auto onProject = m_service->Diagnostics(Path("ai/korvax.json"));
    ASSERT_EQ(onProject.size(), 1u);
    EXPECT_EQ(onProject[0].message, "bad project");
}

TEST_F(ServiceTest, ANewerEditSupersedesAStaleAnalysis)
{
    Start(150);
    m_service->Open(Path("main.per"), "(defrule (true) => (bad1))", 1);
    for (int v = 2; v <= 6; ++v)
        m_service->Change(Path("main.per"), {{std::nullopt, "(defrule (true) => (bad" + std::to_string(v) + "))"}}, v);
    m_service->WaitIdle();
    // Only the newest text was analysed within the debounce; its result is
    // the last published.
    const auto published = PublishedFor("main.per");
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published.size(), 1u);
    EXPECT_EQ(published.back().version, 6);
    ASSERT_EQ(published.back().diagnostics.size(), 1u);
    EXPECT_NE(published.back().diagnostics[0].message.find("bad6"), std::string::npos);

    // Without a wait, an analysis that is running when an edit arrives is
    // not published: versions only ever grow.
    Start(0);
    m_service->Open(Path("main.per"), "(defrule (true) => (resign))", 1);
    for (int v = 2; v <= 40; ++v)
        m_service->Change(Path("main.per"), {{Range{{0, 0}, {0, 0}}, " "}}, v);
    m_service->WaitIdle();
    const auto fast = PublishedFor("main.per");
    ASSERT_FALSE(fast.empty());
    EXPECT_EQ(fast.back().version, 40);
    for (std::size_t i = 1; i < fast.size(); ++i)
        EXPECT_LT(fast[i - 1].version, fast[i].version);
}

// The service keeps each strategy's parse results and defconsts from one
// analysis to the next; at every step of a series of edits (open texts and
// files on disk, a project file's settings) what it reports is what a
// fresh service reports for the same texts.
TEST_F(ServiceTest, AnalysesAfterEditsReportWhatAFreshServiceReports)
{
    const std::string mainText = "(load \"blocks\")\n(load \"values\")\n(load \"uses\")\n";
    Write("main.per", mainText);
    Write("values.per", "(defconst gather 3)\n(defconst late 1)\n");
    Write("uses.per", "(defrule (food-amount > gather) => (build house))\n(defconst late 2)\n");
    Write("blocks.per", "#load-if-defined DEATH-MATCH\n(defconst mode 1)\n#else\n(defconst mode 2)\n#end-if\n"
                        "(defrule (wood-amount < mode) => (do-nothing))\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(150)); // the stamps settle
    const std::vector<std::string> files = {"main.per", "values.per", "uses.per", "blocks.per"};
    std::map<std::string, std::string> open = {{"main.per", mainText}};
    m_service->Open(Path("main.per"), mainText, 1);
    int version = 1;

    auto compare = [&](const std::string &what) {
        m_service->WaitIdle();
        korvax::service::ServiceOptions options;
        options.debounceMilliseconds = 0;
        AI_CLanguageService fresh(std::move(options));
        for (const auto &[name, text] : open)
            fresh.Open(Path(name), text, 1);
        fresh.WaitIdle();
        for (const std::string &name : files) {
            const auto kept = m_service->Diagnostics(Path(name));
            const auto anew = fresh.Diagnostics(Path(name));
            ASSERT_EQ(kept.size(), anew.size()) << what << ": " << name;
            for (std::size_t i = 0; i < kept.size(); ++i) {
                EXPECT_EQ(kept[i].range, anew[i].range) << what;
                EXPECT_EQ(kept[i].code, anew[i].code) << what;
                EXPECT_EQ(kept[i].message, anew[i].message) << what;
            }
        }
        // Where the constants are defined, as definition finds them: in an
        // open file and in one on disk.
        for (const auto &[name, constant] : {std::pair<std::string, std::string>{"uses.per", "gather"}, {"uses.per", "mode"}}) {
            const std::string text = open.count(name) ? open[name] : "";
            const std::size_t at = text.find(constant);
            if (at == std::string::npos)
                continue;
            const Position p{static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')),
                             static_cast<int>(at - text.rfind('\n', at) - 1)};
            const auto found = m_service->Definition(Path(name), p);
            if (constant == "mode") { // always defined, in a file on disk
                EXPECT_FALSE(found.empty()) << what;
            }
            EXPECT_EQ(found, fresh.Definition(Path(name), p)) << what << ": " << constant;
        }
    };
    auto edit = [&](const std::string &name, const std::string &text) {
        if (open.count(name)) {
            m_service->Change(Path(name), {{std::nullopt, text}}, ++version);
        } else {
            m_service->Open(Path(name), text, ++version);
        }
        open[name] = text;
    };

    compare("opened");
    edit("uses.per", "(defrule (food-amount > gather) => (build house))\n(defconst late 2)\n");
    compare("a loaded file opened");
    edit("values.per", "(defconst gather 4)\n(defconst late 1)\n(defconst gather 5)\n");
    compare("a constant's value changed");
    edit("uses.per", "(defrule (food-amount > gather) => (build hous))\n");
    compare("an error");
    edit("values.per", "(defconst late 1)\n");
    compare("a constant gone");
    edit("values.per", "(defconst gather 99999999999)\n");
    compare("a constant refused");
    edit("uses.per", "(defrule (food-amount > gather) => (build house))\n(defrule (wood-amount > mode) => (do-nothing))\n");
    edit("values.per", "(defconst gather 3)\n");
    compare("both mended");
    Write("blocks.per", "(defconst mode 3)\n(defrule (wood-amount < mode) => (do-nothing))\n");
    m_service->Reanalyze(Path("main.per"));
    compare("a file changed on disk");
    Project deathmatch;
    deathmatch.settings.bDeathmatch = 1;
    Write("blocks.per", "#load-if-defined DEATH-MATCH\n(defconst mode 1)\n#else\n(defconst mode 2)\n#end-if\n");
    m_service->SetDefaults(deathmatch);
    m_service->WaitIdle();
    // The fresh service has the same defaults.
    korvax::service::ServiceOptions options;
    options.defaults = deathmatch;
    AI_CLanguageService fresh(std::move(options));
    for (const auto &[name, text] : open)
        fresh.Open(Path(name), text, 1);
    fresh.WaitIdle();
    EXPECT_EQ(m_service->Diagnostics(Path("blocks.per")).size(), fresh.Diagnostics(Path("blocks.per")).size());
    m_service->Close(Path("uses.per"));
    open.erase("uses.per");
    m_service->SetDefaults(Project());
    compare("a loaded file closed");
}

} // namespace
