// SPDX-License-Identifier: MIT
// Analyze end to end on small scripts: the order of files, loading once per
// mention, constant values across loads, self-loading files and rings,
// failures that keep what was loaded, and the constant table's walk.
#include "fixture.h"

#include <algorithm>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using strategytest::AnalyzeError;
using strategytest::FilesOf;
using strategytest::Printed;
using strategytest::StrategyTest;
using strategytest::ValuesOf;

// A file needs at least one command to parse (a file with just a comment is an error in
// FailuresKeepWhatWasLoaded), so this rule fills files whose content does not matter. It defines
// no constant and leaves the expected value lists alone.
const char *const kRule = "(defrule (true) => (do-nothing))\n";

// Every object the strategy's lists hold, each once (a loaded file is
// reached from every load of it).
std::size_t ObjectsHeld(const AI_CStrategy &strategy)
{
    // The count is compared with the arena's live objects. If the two are equal, no object is left
    // over in the arena that the lists cannot reach. The set is shared by the walks of all lists,
    // because the same file can be met from several of them.
    std::set<AI_CObject *> seen;
    for (const auto &entry : strategy.GetCommandLists())
        AI_WalkTree(entry.GetList(), [&](AI_CObject *pObject, int) {
            // insert().second is true just for an object not met before, so a repeated one gives 0
            // and is not entered again. This also ends the walk when a file loads itself.
            return seen.insert(pObject).second ? 1 : 0;
        });
    return seen.size();
}

// Builds strategies on the heap so that a test can destroy one at a chosen point. The looping
// tests call reset() on the strategy first and AI_DeleteConstants() after it, then start the next
// case with no constants from the last.
class Analyze : public StrategyTest {
protected:
    std::unique_ptr<AI_CStrategy> Make(const std::string &top,
                                       const AI_GameSettings &gs = AI_gsSettings)
    {
        return std::make_unique<AI_CStrategy>("Strategy", top.c_str(), gs);
    }
};

TEST_F(Analyze, OnlyTheTopLevelFileWithoutExtraFiles)
{
    std::string main = Write("main.per", kRule);
    // Written but named by no one: it must not turn up among the strategy's files merely because
    // it lies in the same directory.
    Write("other.per", kRule);
    auto s = Make(main);
    EXPECT_EQ(AnalyzeError(*s), "");
    EXPECT_EQ(FilesOf(*s), (std::vector<std::string>{main}));
    AI_CObjectList objects;
    s->GetObjects(objects);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0], s->CommandList(main.c_str()));
    EXPECT_EQ(objects[0]->GetDescription(), "command list: 1 commands");
}

TEST_F(Analyze, ExtraFilesComeFirstAndTheirConstantsHaveValues)
{
    std::string x = Write("x.per", "(defconst lim 50)\n");
    // lim2 is defined through lim and the rule in main.per uses lim2, so each file needs the one
    // before it. The script is accepted only if x, y and main are handled in that order.
    std::string y = Write("y.per", "(defconst lim2 lim)\n");
    std::string main = Write("main.per", "(defrule (game-time > lim2) => (do-nothing))\n");
    auto s = Make(main);
    s->AddFilename(x.c_str());
    s->AddFilename(y.c_str());
    EXPECT_EQ(AnalyzeError(*s), "");
    EXPECT_EQ(FilesOf(*s), (std::vector<std::string>{x, y, main}));
    EXPECT_EQ(ValuesOf(*s, "lim"), (std::vector<int>{50}));
    EXPECT_EQ(ValuesOf(*s, "lim2"), (std::vector<int>{50}));
}

TEST_F(Analyze, AFileNamedSeveralTimesIsParsedOnceAndLoadedPerMention)
{
    // One row gives the extra files, the text of main.per, the values expected for five (one per
    // load of the defining file) and the number of distinct files in the strategy's table.
    struct Case {
        std::vector<const char *> extras;
        const char *mainText;
        std::vector<int> values;
        std::size_t files;
    };
    // The values count loads and the last number counts files. In the third row x.per is named
    // twice as an extra file and loaded twice by main.per, which gives four fives from one parsed
    // x.per; with main.per that makes two files.
    const Case cases[] = {
        // The same extra file twice.
        {{"x.per", "x.per"}, kRule, {5, 5}, 2},
        // An extra file also loaded by the top-level file.
        {{"x.per"}, "(load \"x\")\n", {5, 5}, 2},
        // Both, and loaded twice more.
        {{"x.per", "x.per"}, "(load \"x\")\n(load \"x\")\n", {5, 5, 5, 5}, 2},
        // An extra file that is the top-level file itself.
        {{"main.per"}, "(defconst five 5)\n", {5, 5}, 1},
    };
    for (const auto &c : cases) {
        std::string main = Write("main.per", c.mainText);
        // Written for each row, also the last, where nothing names it and the table must hold
        // main.per alone.
        Write("x.per", "(defconst five 5)\n");
        auto s = Make(main);
        for (const char *extra : c.extras)
            s->AddFilename(Path(extra).c_str());
        EXPECT_EQ(AnalyzeError(*s), "") << c.mainText;
        EXPECT_EQ(ValuesOf(*s, "five"), c.values) << c.mainText;
        EXPECT_EQ(s->GetCommandLists().size(), c.files) << c.mainText;
        s.reset();
        // Constant names are kept outside the strategy, where AI_Symbol finds them without one, so
        // destroying the strategy is not enough to forget five before the next row.
        AI_DeleteConstants();
    }
}

TEST_F(Analyze, ValuesAddedBeforeAnalyzeComeFirst)
{
    std::string main = Write("main.per", "(defconst lim 5)\n(defrule (game-time > lim) => (do-nothing))\n");
    auto s = Make(main);
    // The name is registered before the script is read, and the values are then added by id. The
    // defconst in main.per must accept the existing constant and append its 5 as the third value,
    // not report a duplicate.
    unsigned int id = AI_AddConstant("lim", 1);
    s->AddConstantValue(id, 1);
    s->AddConstantValue(id, 2);
    EXPECT_EQ(AnalyzeError(*s), "");
    EXPECT_EQ(ValuesOf(*s, "lim"), (std::vector<int>{1, 2, 5}));
    // The argument stands for the first value the strategy held.
    const AI_CCommandList *list = s->CommandList(main.c_str());
    ASSERT_NE(list, nullptr);
    // The closing parenthesis is part of the searched text, so a longer number that starts with 1
    // would not match. The file's own value 5 must not appear here, although the defconst stands
    // right before the rule.
    EXPECT_NE(Printed(*list).find("(game-time greater-than 1)"), std::string::npos);
}

TEST_F(Analyze, ConstantValuesFollowTheLoadOrder)
{
    Write("b.per", "(defconst c 10)\n");
    Write("d.per", "(load \"b\")\n(defconst c 20)\n");
    std::string main = Write("main.per",
                             "(defconst c 1)\n(load \"b\")\n(defconst c 2)\n(load \"d\")\n"
                             "(load \"b\")\n(defconst c 3)\n");
    auto s = Make(main);
    EXPECT_EQ(AnalyzeError(*s), "");
    // Step by step: main gives 1, b gives 10, main gives 2, d loads b for 10 and adds its own 20,
    // the last load of b gives 10 and main ends with 3. A file's values are added again on each
    // load, at the place of the load command.
    EXPECT_EQ(ValuesOf(*s, "c"), (std::vector<int>{1, 10, 2, 10, 20, 10, 3}));
    // The files stand in the order in which they were first reached. The later loads of b.per add
    // no entry.
    EXPECT_EQ(FilesOf(*s), (std::vector<std::string>{main, Path("b.per"), Path("d.per")}));
}

TEST_F(Analyze, ASelfLoadingFileIsParsedOnceAndEnds)
{
    // One defconst and two loads of the file itself: each of the two load commands takes effect
    // once, and with the analysis's own load that makes three values of k.
    std::string main = Write("main.per", "(defconst k 1)\n(load \"main\")\n(load \"main\")\n");
    auto s = Make(main);
    EXPECT_EQ(AnalyzeError(*s), "");
    EXPECT_EQ(FilesOf(*s), (std::vector<std::string>{main}));
    // The analysis's load, then the first load inside (which reaches the
    // second, nested, before the outer list does).
    EXPECT_EQ(ValuesOf(*s, "k"), (std::vector<int>{1, 1, 1}));

    // The tree and the pretty-print end too.
    int objects = 0;
    // The callback gives up at 1000 objects, so a walk that would go round for ever fails the next
    // check and does not hang the test.
    AI_WalkTree(s.get(), [&](AI_CObject *, int) { return ++objects < 1000 ? 1 : 0; });
    EXPECT_LT(objects, 1000);
    std::string printed = Printed(*s);
    EXPECT_LT(printed.size(), 10000u);
    // The load is printed with a leading semicolon, which makes it a comment in the script
    // language, and with the full path of the file.
    EXPECT_NE(printed.find(";(load " + main + ")"), std::string::npos);
}

TEST_F(Analyze, ARingOfFilesIsParsedOnceEach)
{
    std::string a = Write("a.per", "(defconst ka 1)\n(load \"b\")\n");
    Write("b.per", "(defconst kb 2)\n(load \"c\")\n");
    Write("c.per", "(defconst kc 3)\n(load \"a\")\n");
    auto s = Make(a);
    EXPECT_EQ(AnalyzeError(*s), "");
    EXPECT_EQ(FilesOf(*s), (std::vector<std::string>{a, Path("b.per"), Path("c.per")}));
    // The analysis loads a, then a loads b, b loads c and c loads a again, which gives ka its
    // second value. The load of b inside that second pass has already taken effect, so kb and kc
    // get one value each.
    EXPECT_EQ(ValuesOf(*s, "ka"), (std::vector<int>{1, 1}));
    EXPECT_EQ(ValuesOf(*s, "kb"), (std::vector<int>{2}));
    EXPECT_EQ(ValuesOf(*s, "kc"), (std::vector<int>{3}));
    std::string printed = Printed(*s);
    EXPECT_LT(printed.size(), 20000u);
}

TEST_F(Analyze, TheSameFileUnderAnotherSpellingIsAnotherFile)
{
    // The two names differ in case alone and the texts are equal, so the expected values are the
    // same even where the file system treats both names as one file.
    Write("sub.per", "(defconst k 1)\n");
    Write("Sub.per", "(defconst k 1)\n");
    std::string main = Write("main.per", "(load \"sub\")\n(load \"Sub\")\n(load \"sub\")\n");
    auto s = Make(main);
    EXPECT_EQ(AnalyzeError(*s), "");
    EXPECT_EQ(FilesOf(*s),
              (std::vector<std::string>{main, Path("sub.per"), Path("Sub.per")}));
    // Three loads give three values, while the table holds two entries for the loaded files: the
    // third load finds the list of the first spelling.
    EXPECT_EQ(ValuesOf(*s, "k"), (std::vector<int>{1, 1, 1}));
}

TEST_F(Analyze, FailuresKeepWhatWasLoaded)
{
    // error is null where just the start of the message is checked. registered and values describe
    // what must survive the failure, and topLevelListed tells whether GetObjects still returns the
    // top-level list.
    struct Case {
        std::vector<std::pair<const char *, const char *>> files; // name, text
        std::vector<const char *> extras;
        const char *error;                    // the message after the path
        std::vector<const char *> registered; // the files that stay
        std::vector<int> values;              // of k
        bool topLevelListed;
    };
    const Case cases[] = {
        // A load of a missing file fails after its file was parsed.
        {{{"main.per", "(defconst k 1)\n(load \"missing\")\n(defconst k 2)\n"}},
         {},
         nullptr,
         {"main.per"},
         {1},
         true},
        // A syntax error in the second extra file: the first stays loaded.
        {{{"x.per", "(defconst k 1)\n"}, {"y.per", "(defconst k 2)\n(defrule\n"}, {"main.per", kRule}},
         {"x.per", "y.per"},
         "y.per(3): Parse error, Bison says: parse error, expecting `'(''.",
         {"x.per"},
         {1},
         false},
        // An error in a loaded file: the files before it stay.
        {{{"main.per", "(defconst k 1)\n(load \"b\")\n"}, {"b.per", "(defconst k 2)\n(load \"c\")\n"},
          {"c.per", "\n\n(defrule (true) => (no-such-action))\n"}},
         {},
         "c.per(3): Unknown symbol: 'no-such-action'.",
         {"main.per", "b.per"},
         {1, 2},
         true},
        // An empty top-level file.
        {{{"main.per", "; nothing but a comment\n"}},
         {},
         "main.per(2): Parse error, Bison says: parse error, expecting `'('' or `'#''.",
         {},
         {},
         false},
    };
    for (const auto &c : cases) {
        for (const auto &[name, text] : c.files)
            Write(name, text);
        // The files are written first and the extra names are added before Analyze, as the extra
        // files are handled ahead of main.per. In the second row the failure in y.per therefore
        // means that main.per is not listed.
        auto s = Make(Path("main.per"));
        for (const char *extra : c.extras)
            s->AddFilename(Path(extra).c_str());
        std::string error = AnalyzeError(*s);
        // Messages start with the path of the file at fault, so Path puts the test directory in
        // front of the expected text. rfind with position 0 looks for a match at the very start
        // and gives 0 if there is one.
        if (c.error)
            EXPECT_EQ(error, Path(c.error)) << c.files[0].second;
        else
            EXPECT_EQ(error.rfind(Path("missing.per"), 0), 0u) << error;
        std::vector<std::string> registered;
        for (const char *name : c.registered)
            registered.push_back(Path(name));
        EXPECT_EQ(FilesOf(*s), registered) << c.files[0].second;
        EXPECT_EQ(ValuesOf(*s, "k"), c.values) << c.files[0].second;
        AI_CObjectList objects;
        s->GetObjects(objects);
        EXPECT_EQ(objects.size(), c.topLevelListed ? 1u : 0u) << c.files[0].second;
        // Nothing of the failed parse stays in the arena.
        EXPECT_EQ(s->GetObjectArena().GetLiveObjects(), ObjectsHeld(*s)) << c.files[0].second;
        s.reset(); // frees everything exactly once (the sanitizer build checks)
        AI_DeleteConstants();
        // The files go away after each row, so that a row cannot find one left by an earlier row.
        // The overload with an error code is used because it reports a failed removal without
        // throwing.
        std::error_code ignored;
        for (const auto &[name, text] : c.files)
            std::filesystem::remove(m_dir / name, ignored);
    }
}

TEST_F(Analyze, TheTreesLiveInTheStrategysArenaUntilTheListsAreDeleted)
{
    // A dropped branch, a nested block and every kind of object.
    std::string main = Write("main.per",
                             "#load-if-defined DEATH-MATCH\n(defconst m 1)\n#else\n"
                             "#load-if-not-defined REGICIDE\n(load \"part\")\n#end-if\n#end-if\n"
                             "(load-random 20 \"part\" \"part\")\n"
                             "(defrule (or (true) (not (false))) => (chat-to-all \"hi\"))\n");
    Write("part.per", "(defconst k 1)\n(defrule (cheats-enabled) => (build house))\n");
    auto s = Make(main);
    korvax::ObjectArena &arena = s->GetObjectArena();
    std::vector<std::string> printed;
    // The second round works on the same strategy after its lists were deleted, which shows that
    // the arena can be filled again once it has been emptied.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(AnalyzeError(*s), "");
        printed.push_back(Printed(*s->CommandList(main.c_str())));
        EXPECT_EQ(arena.GetLiveObjects(), ObjectsHeld(*s));
        // A lower bound on the size of the trees, so that the equality above is not met by an
        // almost empty arena.
        EXPECT_GT(arena.GetLiveObjects(), 20u);
        // Here the callback returns 1 for every object, with no set of visited ones. The walk
        // still ends because part.per loads nothing; the shared list is just checked more than
        // once.
        for (const auto &entry : s->GetCommandLists())
            AI_WalkTree(entry.GetList(), [&](AI_CObject *pObject, int) {
                EXPECT_EQ(pObject->GetArenaId(), arena.GetId()) << pObject->GetDescription();
                return 1;
            });
        s->DeleteCommandLists();
        EXPECT_EQ(arena.GetLiveObjects(), 0u);
        // The memory itself must be given back too, not kept for the next analysis.
        EXPECT_EQ(arena.GetReservedBytes(), 0u);
        AI_DeleteConstants();
    }
    EXPECT_EQ(printed[1], printed[0]); // the next analysis builds the same trees
}

TEST_F(Analyze, AMissingTopLevelFileLeavesTheStrategyEmpty)
{
    auto s = Make(Path("absent.per"));
    std::string error = AnalyzeError(*s);
    // The message must begin with the path of the absent file. The rest of its wording is left
    // open.
    EXPECT_EQ(error.rfind(Path("absent.per"), 0), 0u) << error;
    EXPECT_TRUE(s->GetCommandLists().empty());
    AI_CObjectList objects;
    s->GetObjects(objects);
    EXPECT_TRUE(objects.empty());
}

TEST_F(Analyze, RunningAgainParsesNothingAndLoadsAgain)
{
    std::string main = Write("main.per", "(defconst k 4)\n");
    auto s = Make(main);
    EXPECT_EQ(AnalyzeError(*s), "");
    AI_CCommandList *list = s->CommandList(main.c_str());
    std::filesystem::remove(main); // not read again
    EXPECT_EQ(AnalyzeError(*s), "");
    // The same pointer shows that the list of the first run was kept. Its load still adds the
    // value once more, hence 4 twice below.
    EXPECT_EQ(s->CommandList(main.c_str()), list);
    EXPECT_EQ(ValuesOf(*s, "k"), (std::vector<int>{4, 4}));
}

TEST_F(Analyze, BlocksFollowTheStrategysSettings)
{
    std::string main = Write("main.per",
                             "#load-if-defined SMALL-MAP\n(defconst m 1)\n#else\n(defconst m 2)\n"
                             "#end-if\n");
    struct Case {
        int mapSize;
        int expand;
        std::vector<int> values;
    };
    // With expansion on, just the branch that fits the map size is loaded: size 1 defines
    // SMALL-MAP and gives 1, size 3 gives 2. With expansion off, the constants of both branches
    // are loaded in the order of the text, whatever the size.
    const Case cases[] = {{1, 1, {1}}, {3, 1, {2}}, {1, 0, {1, 2}}, {3, 0, {1, 2}}};
    for (const auto &c : cases) {
        // A copy, so the shared default settings stay as they are for the other tests.
        AI_GameSettings gs = AI_gsSettings;
        gs.nMapSize = c.mapSize;
        // The switch belongs to the parser class and not to a strategy, so each row sets it anew
        // before its analysis.
        AI_CParser::EnableExpandBlocks(c.expand);
        auto s = Make(main, gs);
        EXPECT_EQ(AnalyzeError(*s), "");
        EXPECT_EQ(ValuesOf(*s, "m"), c.values) << c.mapSize << " " << c.expand;
        s.reset();
        AI_DeleteConstants();
    }
}

TEST_F(Analyze, LoadRandomDrawsFromTheProcessGenerator)
{
    Write("a.per", "(defconst pick 1)\n");
    Write("b.per", "(defconst pick 2)\n");
    Write("d.per", "(defconst pick 3)\n");
    std::string main = Write("main.per", "(load-random 50 \"a\" 30 \"b\" \"d\")\n");
    struct Case {
        int draw;
        int pick;
    };
    // x = trunc(r / 32767 * 100): 0-50 the first option, 51-80 the second.
    const Case cases[] = {{0, 1}, {16383, 1}, {16711, 1}, {17039, 2}, {26541, 2}, {26542, 3}, {32767, 3}};
    for (const auto &c : cases) {
        // Static, so that the lambda can read the draw without capturing anything. Each row
        // assigns it again, since an initializer would run just once.
        static int draw;
        draw = c.draw;
        korvax::SetRandomSource([] { return draw; });
        auto s = Make(main);
        EXPECT_EQ(AnalyzeError(*s), "");
        EXPECT_EQ(ValuesOf(*s, "pick"), (std::vector<int>{c.pick})) << c.draw;
        // main.per and the one file drawn: the options not chosen get no entry in the table.
        EXPECT_EQ(s->GetCommandLists().size(), 2u);
        s.reset();
        AI_DeleteConstants();
    }
}

TEST_F(Analyze, ConstantTableWalksInBucketOrderOfFirstValues)
{
    // Editor constants first, then 60 script constants in load order spread
    // over two files: every entry is inserted when its id gets its first
    // value.
    std::string b;
    for (int i = 0; i < 30; ++i)
        b += "(defconst b" + std::to_string(i) + " " + std::to_string(i) + ")\n";
    Write("b.per", b);
    std::string text;
    for (int i = 0; i < 15; ++i)
        text += "(defconst m" + std::to_string(i) + " " + std::to_string(i) + ")\n";
    text += "(load \"b\")\n";
    for (int i = 15; i < 30; ++i)
        text += "(defconst m" + std::to_string(i) + " " + std::to_string(i) + ")\n";
    std::string main = Write("main.per", text);

    auto s = Make(main);
    // The ids in the order of their first values: the three added by hand, m0 to m14, all of b.per
    // at the place of its load, then m15 to m29. The ids are looked up by name, so nothing is
    // assumed about the order in which they were given out.
    std::vector<unsigned int> insertion;
    for (const char *name : {"e0", "e1", "e2"}) {
        unsigned int id = AI_AddConstant(name, 7);
        s->AddConstantValue(id, 7);
        insertion.push_back(id);
    }
    EXPECT_EQ(AnalyzeError(*s), "");
    for (int i = 0; i < 15; ++i)
        insertion.push_back(AI_Symbol(("m" + std::to_string(i)).c_str()));
    for (int i = 0; i < 30; ++i)
        insertion.push_back(AI_Symbol(("b" + std::to_string(i)).c_str()));
    for (int i = 15; i < 30; ++i)
        insertion.push_back(AI_Symbol(("m" + std::to_string(i)).c_str()));

    // Rebuilds the expected walk: 16 neighbouring ids share a bucket, the buckets are walked from
    // 0 to 16, and push_front puts the newest entry of a bucket first.
    std::list<unsigned int> buckets[17];
    for (unsigned int id : insertion)
        buckets[(id >> 4) % 17].push_front(id);
    std::vector<unsigned int> expected;
    for (const auto &bucket : buckets)
        expected.insert(expected.end(), bucket.begin(), bucket.end());
    std::vector<unsigned int> walk;
    for (const auto &entry : s->GetConstants())
        walk.push_back(entry.GetID());
    EXPECT_EQ(walk, expected);
    // 3 added by hand, 30 from main.per and 30 from b.per.
    EXPECT_EQ(s->GetConstants().GetCount(), 63);
    int used = 0;
    for (const auto &bucket : buckets)
        used += bucket.empty() ? 0 : 1;
    // Neighbouring ids fall into blocks of 16, so 63 of them touch at least four blocks. The check
    // makes sure that the order across buckets was tested as well as the order inside one.
    EXPECT_GE(used, 4);
}

} // namespace
