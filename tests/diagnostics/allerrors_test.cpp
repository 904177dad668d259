// SPDX-License-Identifier: MIT
// Every error at once: where each error is placed, how the analysis goes
// on after it, what it leaves unreported, and that nothing wrong reaches
// the object model.

#include "fixture.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using diagnosticstest::DiagnosticsTest;
using diagnosticstest::Options;

// Analyses small scripts through the fixture and compares the diagnostics found, in order, with
// expected lines. Two tables of cases go through one helper: one for the errors themselves, one
// for errors that must not bring on others. The tests after them look at what the pretty-print
// shows once faulty commands are dropped, the error limit, agreement between stopping at the first
// error and going on, files that cannot be opened, the documentation of the codes and long chains
// of loads. OK_RULE is a rule without an error, for scripts that need one.
#define OK_RULE "(defrule (true) => (do-nothing))"

struct Case {
    const char *name;
    // A file may be given that nothing loads: late.per is there to show that its definition of G3
    // is not offered in a note.
    std::vector<std::pair<const char *, const char *>> files; // main.per first
    std::vector<std::string> expected;
};

// Arguments are judged before their number: goal with 1, 99999999999 and zz gives the bad integer,
// the unknown zz and then the wrong count. A refused constant keeps its name known, so the uses of
// a, b and c add no lines. In load-random with 70, 0 and 30 the zero is refused by itself, and the
// remaining 70 + 30 = 100 is refused as a sum; with 0, 101 and 30 only 30 remains and no sum is
// reported.
const Case kCases[] = {
    {"unknown names, wrong types and counts, each argument judged",
     {{"main.per", "(defrule (food-amont < 5) => (build hut))\n"
                   "(defrule (goal 41 40000) => (chat-local 5))\n"
                   "(defrule (food-amount) => (do-nothing 1))\n"}},
     {"main.per(1) 1:11-1:21 K007 Unknown symbol: 'food-amont'. ? food-amount, wood-amount",
      "main.per(1) 1:37-1:40 K007 Unknown symbol: 'hut'.",
      "main.per(2) 2:16-2:18 K009 Wrong parameter: '41'.",
      "main.per(2) 2:19-2:24 K009 Wrong parameter: '40000'.",
      "main.per(2) 2:41-2:42 K009 Wrong parameter: '5'.",
      "main.per(3) 3:10-3:23 K008 Wrong number of parameters for 'food-amount'.",
      "main.per(3) 3:27-3:41 K008 Wrong number of parameters for 'do-nothing'."}},
    {"a syntax error resumes at the next command, which is judged; the construct left "
     "open at the end",
     {{"main.per", "(defrule (true) => (do-nothing)\n"
                   "(defrule (true) => (bild house))\n"
                   "(defconst 5 6) (defrule (true) => (build house))\n"
                   "(defrule (true) => (do-nothing)"}},
     {"main.per(2) 2:2-2:9 K001 Parse error, Bison says: parse error, expecting `TOK_SYMBOL'.",
      "main.per(2) 2:21-2:25 K007 Unknown symbol: 'bild'. ? build",
      "main.per(3) 3:11-3:12 K001 Parse error, Bison says: parse error, expecting "
      "`TOK_SYMBOL'.",
      "main.per(4) 4:1-4:2 K001 Parse error, Bison says: parse error, expecting `'('' or "
      "`')''. | main.per 4:32-4:32 the file ends here"}},
    {"an invalid character skips the rest of its command; a bad integer is an argument "
     "that is not judged again",
     {{"main.per", "(defrule (true) => (chat-local \"a\" $$ x))\n"
                   "(defrule (goal 1 99999999999 zz) => (do-nothing))\n"
                   "(defrule (true) => (chat-local \"open\n\"))\n" OK_RULE "\n"}},
     {"main.per(1) 1:36-1:37 K000 Invalid character(s) encountered: '$'.",
      "main.per(2) 2:18-2:29 K002 Can't convert '99999999999' to an integer number.",
      "main.per(2) 2:30-2:32 K007 Unknown symbol: 'zz'.",
      "main.per(2) 2:10-2:33 K008 Wrong number of parameters for 'goal'.",
      "main.per(4) 4:1-4:1 K000 Invalid character(s) encountered: '\n'."}},
    {"constants: a refused one is known by name and its uses are not judged",
     {{"main.per", "(defconst a nothing)\n(defconst b 5000000000)\n"
                   "(defconst food-amount 1)\n(defconst c true)\n"
                   "(defrule (goal a b) => (set-goal c 1))\n"
                   "(defrule (goal a 1) => (build a))\n"}},
     {"main.per(1) 1:13-1:20 K007 Unknown symbol: 'nothing'.",
      "main.per(2) 2:13-2:23 K002 Can't convert '5000000000' to an integer number.",
      "main.per(3) 3:11-3:22 K012 Duplicate symbol: 'food-amount'.",
      "main.per(4) 4:13-4:17 K013 Non-const symbol in constant definition: 'true'."}},
    {"blocks: both branches are judged, a wrong define drops the block",
     {{"main.per", "#load-if-defined DEATH-MATCH\n(defrule (true) => (bad1))\n#else\n"
                   "(defrule (true) => (bad2))\n#end-if\n"
                   "#load-if-defined true " OK_RULE " #end-if\n"
                   "#load-if-defined NO-DEFINE (defrule (true) => (bad3)) #end-if\n"}},
     {"main.per(2) 2:21-2:25 K007 Unknown symbol: 'bad1'.",
      "main.per(4) 4:21-4:25 K007 Unknown symbol: 'bad2'.",
      "main.per(6) 6:18-6:22 K006 Define expected, found: 'true'.",
      "main.per(7) 7:18-7:27 K007 Unknown symbol: 'NO-DEFINE'.",
      "main.per(7) 7:48-7:52 K007 Unknown symbol: 'bad3'."}},
    {"load-random: each bad probability, and the total of the good ones",
     {{"main.per", "(load-random 0 \"a\" 101 \"b\" 30 \"c\")\n"
                   "(load-random 70 \"a\" 0 \"b\" 30 \"c\")\n"}},
     {"main.per(1) 1:14-1:15 K010 Invalid probability: 0.",
      "main.per(1) 1:20-1:23 K010 Invalid probability: 101.",
      "main.per(2) 2:21-2:22 K010 Invalid probability: 0.",
      "main.per(2) 2:1-2:34 K011 Invalid probability sum: 100."}},
    {"files: a missing one at its load, one loaded twice reported once",
     {{"main.per", "(load \"missing\")\n(load \"sub\")\n(load \"sub\")\n" OK_RULE "\n"},
      {"sub.per", "(defrule (true) => (bad))\n(load \"gone\")\n"}},
     {"main.per(1) 1:7-1:16 K015 missing.per: No such file or directory",
      "sub.per(1) 1:21-1:24 K007 Unknown symbol: 'bad'. | main.per 2:7-2:12 'sub.per' is "
      "loaded here",
      "sub.per(2) 2:7-2:13 K015 gone.per: No such file or directory | main.per 2:7-2:12 "
      "'sub.per' is loaded here"}},
    {"an unknown name that a file this one loads defines, directly or through another: "
     "noted where it is defined; one defined by a file this one does not load is not",
     {{"main.per", "(load \"defs\")\n(load \"mid\")\n(load \"other\")\n"
                   "(defrule (true) => (set-goal G1 1) (set-goal G2 1) (set-goal G3 1))\n"},
      {"defs.per", OK_RULE "\n(defconst G1 1)\n"},
      {"mid.per", "(load \"deep\")\n"},
      {"deep.per", "(defconst G2 2)\n"},
      {"other.per", "(defrule (true) => (set-goal G3 1))\n"},
      {"late.per", "(defconst G3 3)\n"}},
     {"main.per(4) 4:30-4:32 K007 Unknown symbol: 'G1'. | defs.per 2:11-2:13 'G1' is defined "
      "in 'defs.per' line 2, which is loaded at line 1 and read only after this file",
      "main.per(4) 4:46-4:48 K007 Unknown symbol: 'G2'. | deep.per 1:11-1:13 'G2' is defined "
      "in 'deep.per' line 1, which is loaded through 'mid.per' at line 2 and read only after "
      "this file",
      "main.per(4) 4:62-4:64 K007 Unknown symbol: 'G3'.",
      "other.per(1) 1:30-1:32 K007 Unknown symbol: 'G3'. | main.per 3:7-3:14 'other.per' is "
      "loaded here"}},
    {"a load name that an escape changed is noted where no file has it; a doubled "
     "backslash, a continued line and a name that opens are not",
     {{"main.per", "(load \"sub\\start\")\n(load \"a\\\\b\")\n(load \"no\\\nne\")\n"
                   "(load \"x\\\"y\")\n(load \"o\\k\")\n"},
      {"ok.per", OK_RULE "\n"}},
     {"main.per(1) 1:7-1:18 K015 substart.per: No such file or directory | main.per 1:7-1:18 a "
      "backslash in a string starts an escape; write `\\\\` for a folder",
      "main.per(2) 2:7-2:13 K015 a\\b.per: No such file or directory",
      "main.per(3) 3:7-4:4 K015 none.per: No such file or directory",
      "main.per(5) 5:7-5:13 K015 x\"y.per: No such file or directory | main.per 5:7-5:13 a "
      "backslash in a string starts an escape; write `\\\\` for a folder"}},
};

// Each case's files written, main.per analysed, the files removed.
class CasesTest : public DiagnosticsTest {
protected:
    template <std::size_t N>
    void ExpectEach(const Case (&cases)[N])
    {
        for (const Case &c : cases) {
            for (const auto &[name, text] : c.files)
                Write(name, text);
            // Without Options the analysis goes on after each error. EXPECT lets a mismatch pass
            // on to the removal below and to the next case.
            EXPECT_EQ(Described(Analyze("main.per")), c.expected) << c.name;
            // The cases of a table share one folder, and several expect a load to fail; a file
            // left by an earlier case could be found instead.
            for (const auto &[name, text] : c.files)
                std::filesystem::remove(Path(name));
        }
    }
};

TEST_F(CasesTest, EveryErrorOfAScriptInTheOrderMet)
{
    ExpectEach(kCases);
}

// A defconst cut short by a syntax or lexical error still makes its name a
// constant, and an error inside a conditional block leaves the rest of the
// block to be read: neither is followed by errors of its own making.
const Case kNoCascade[] = {
    {"a string constant, refused: its uses are not judged",
     {{"main.per", "(defconst s \"text\")\n(defrule (true) => (set-goal s 2))\n"}},
     {"main.per(1) 1:13-1:19 K001 Parse error, Bison says: parse error, expecting "
      "`TOK_SYMBOL' or `TOK_INTEGER'."}},
    {"the same in a block: the block's later constants are still defined",
     {{"main.per", "#load-if-defined DEATH-MATCH\n(defconst s \"text\")\n(defconst n 5)\n"
                   "(defrule (goal n 1) => (set-goal s 2))\n#end-if\n"
                   "(defrule (goal n 1) => (set-goal s 2))\n(defrule (true) => (bad))\n"}},
     {"main.per(2) 2:13-2:19 K001 Parse error, Bison says: parse error, expecting "
      "`TOK_SYMBOL' or `TOK_INTEGER'.",
      "main.per(7) 7:21-7:24 K007 Unknown symbol: 'bad'."}},
    {"every way of cutting a defconst short, in a block",
     {{"main.per", "#load-if-defined DEATH-MATCH\n(defconst a)\n(defconst b 1 2)\n"
                   "(defconst c $)\n(defconst d (x))\n(defconst e \"open\n)\n#end-if\n"
                   "(defrule (goal a b) => (set-goal c d))\n(defrule (goal e 1) => (do-nothing))\n"}},
     {"main.per(2) 2:12-2:13 K001 Parse error, Bison says: parse error, expecting "
      "`TOK_SYMBOL' or `TOK_INTEGER'.",
      "main.per(3) 3:15-3:16 K001 Parse error, Bison says: parse error, expecting `')''.",
      "main.per(4) 4:13-4:14 K000 Invalid character(s) encountered: '$'.",
      "main.per(5) 5:13-5:14 K001 Parse error, Bison says: parse error, expecting "
      "`TOK_SYMBOL' or `TOK_INTEGER'.",
      "main.per(7) 7:1-7:1 K000 Invalid character(s) encountered: '\n'."}},
    {"a syntax error in one branch: the rest of it and the other branch are read",
     {{"main.per", "#load-if-defined DEATH-MATCH\n(defrule (true) oops)\n(defconst n 5)\n"
                   "#else\n(defrule (true) => (x))\n#end-if\n"
                   "(defrule (goal n 1) => (do-nothing))\n"}},
     {"main.per(2) 2:17-2:21 K001 Parse error, Bison says: parse error, expecting "
      "`TOK_ARROW' or `'(''.",
      "main.per(5) 5:21-5:22 K007 Unknown symbol: 'x'."}},
    {"nested blocks: an error in the inner one, both go on",
     {{"main.per", "#load-if-not-defined DEATH-MATCH\n#load-if-defined REGICIDE\n"
                   "(defrule (true) => (do-nothing)\n(defconst q 1)\n#end-if\n"
                   "(defconst r 2)\n#end-if\n(defrule (goal q r) => (do-nothing))\n"}},
     {"main.per(4) 4:2-4:10 K001 Parse error, Bison says: parse error, expecting "
      "`TOK_SYMBOL'."}},
    {"a lexical error in a block, and a second #else, each passed over",
     {{"main.per", "#load-if-defined DEATH-MATCH\n(defrule (true) => (chat-local \"a\" $$ x))\n"
                   "(defconst n 5)\n#else\n(defconst m 1)\n#else\n(defconst k 2)\n#end-if\n"
                   "(defrule (goal n m) => (set-goal k 1))\n"}},
     {"main.per(2) 2:36-2:37 K000 Invalid character(s) encountered: '$'.",
      "main.per(6) 6:2-6:6 K001 Parse error, Bison says: parse error, expecting "
      "`TOK_D_END_IF'."}},
    {"an empty block, then the file goes on",
     {{"main.per", "#load-if-defined DEATH-MATCH\n#end-if\n(defrule (true) => (bad))\n"}},
     {"main.per(2) 2:2-2:8 K001 Parse error, Bison says: parse error, expecting "
      "`TOK_D_LOAD_IF_DEFINED' or `TOK_D_LOAD_IF_NOT_DEFINED'.",
      "main.per(3) 3:21-3:24 K007 Unknown symbol: 'bad'."}},
    {"a block left open after an error inside it is reported where it opens",
     {{"main.per", "#load-if-defined DEATH-MATCH (defrule oops) (defconst n 5)\n"
                   "(defrule (goal n 1) => (do-nothing))\n"}},
     {"main.per(1) 1:39-1:43 K001 Parse error, Bison says: parse error, expecting `'(''.",
      "main.per(3) 1:1-1:17 K001 Parse error, Bison says: parse error, expecting `'('' or "
      "`'#''. | main.per 3:1-3:1 the file ends here"}},
};

TEST_F(CasesTest, NoCascadeAfterARefusedConstantOrAnErrorInABlock)
{
    ExpectEach(kNoCascade);
}

// The block keeps the commands around the one an error abandoned, in both
// ways of loading it.
TEST_F(DiagnosticsTest, ABlockKeepsItsOtherCommandsAfterASyntaxError)
{
    Write("main.per", "#load-if-not-defined DEATH-MATCH\n(defconst n 5)\n(defrule (true) oops)\n"
                      "(defrule (goal n 1) => (do-nothing))\n#end-if\n");
    const char *const kRule = "(defrule\n\t(goal 5 1)\n=>\n\t(do-nothing)\n)\n\n";
    std::string printed;
    Options o;
    o.pPrinted = &printed;
    EXPECT_EQ(Analyze("main.per", o).size(), 1u);
    // DEATH-MATCH is not defined here, so the block holds, and its commands are printed without
    // the directives around them; n shows as its value, 5.
    EXPECT_EQ(printed, std::string("(defconst n 5)\n\n") + kRule);
    o.allBranches = true;
    // With allBranches the block is kept as a block and its directive printed; the abandoned rule
    // must be missing from this output too.
    EXPECT_EQ(Analyze("main.per", o).size(), 1u);
    EXPECT_NE(printed.find("#load-if-not-defined DEATH-MATCH"), std::string::npos) << printed;
    EXPECT_NE(printed.find("(defconst n 5)"), std::string::npos) << printed;
    EXPECT_NE(printed.find("(goal 5 1)"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("oops"), std::string::npos) << printed;

    // A second #else: what follows it is the other branch, what stood
    // between the two is dropped.
    Write("main.per", "#load-if-defined DEATH-MATCH\n(defconst a 1)\n#else\n(defconst b 2)\n"
                      "#else\n(defconst c 3)\n#end-if\n");
    // Set back so that just the branch that holds is printed: DEATH-MATCH is undefined, so that is
    // the #else side.
    o.allBranches = false;
    EXPECT_EQ(Analyze("main.per", o).size(), 1u);
    // b, between the two #else lines, is gone without an error of its own; the single diagnostic
    // is for the second #else.
    EXPECT_EQ(printed, "(defconst c 3)\n\n");
}

TEST_F(DiagnosticsTest, NothingWrongReachesTheModel)
{
    Write("main.per", "(defconst a 1)\n(defrule (goal 99 1) => (do-nothing))\n"
                      "(defrule (true) => (do-nothing) (bad))\n(defconst a no)\n"
                      "(load-random 0 \"x\")\n(defrule (true) => (set-goal a 2)\n"
                      "(defrule (true) => (set-goal a 3))\n");
    std::string printed;
    Options o;
    o.pPrinted = &printed;
    // Five leaves no room for a report that x.per is missing: a file whose probability is refused
    // is not reported as well.
    EXPECT_EQ(Analyze("main.per", o).size(), 5u);
    EXPECT_EQ(printed, "(defconst a 1)\n\n(defrule\n\t(true)\n=>\n\t(set-goal 1 3)\n)\n\n");
}

TEST_F(DiagnosticsTest, TheFirstErrorAloneAndTheLimit)
{
    Write("main.per", "(defrule (true) => (a1))\n(defrule (true) => (a2))\n"
                      "(defrule (true) => (a3))\n");
    Options first;
    first.allErrors = false;
    std::string error;
    const auto one = Analyze("main.per", first, &error);
    ASSERT_EQ(one.size(), 1u);
    // The text given back through error and the diagnostic's own message must be the same; both
    // carry the full path, where Described shows the bare name.
    EXPECT_EQ(one[0].analyzerMessage, error);
    EXPECT_EQ(error, Path("main.per") + "(1): Unknown symbol: 'a1'.");

    Options limited;
    // Three errors are there to be found; the list ends after two, with no entry to say that it
    // was cut.
    limited.maxErrors = 2;
    EXPECT_EQ(Described(Analyze("main.per", limited)),
              (std::vector<std::string>{"main.per(1) 1:21-1:23 K007 Unknown symbol: 'a1'.",
                                        "main.per(2) 2:21-2:23 K007 Unknown symbol: 'a2'."}));
}

// The parse that stops at the first error keeps less account of the tokens
// than the one that goes on: its one diagnostic, range, suggestions and
// notes included, is the first that the other finds.
TEST_F(DiagnosticsTest, TheFirstErrorIsTheSameInBothModes)
{
    // Each script needs at least one error, and the empty one counts: a file without a command is
    // an error itself. The scripts left open put the range and the note to the test, the misspelt
    // names the suggestions.
    const char *const kScripts[] = {
        // Left open at the end: a rule, a block (with and without a
        // construct open inside it), a block after closed parentheses.
        "(defrule (true) => (do-nothing)",
        "#load-if-defined DEATH-MATCH " OK_RULE "\n",
        "#load-if-defined DEATH-MATCH (defrule (true) =>",
        OK_RULE " #load-if-not-defined DEATH-MATCH " OK_RULE " #else " OK_RULE " #",
        "(defrule (true) => (do-nothing)))",
        "(defrule (true) => (chat-local \"open",
        "",
        // An unknown name in each place, each with its own suggestions.
        "(defrule (food-amont < 5) => (do-nothing))",
        OK_RULE "\n(defrule (true) => (bild house))",
        "(defrule (food-amount < fod-amount) => (do-nothing))",
        "(defconst a food-amont)",
        "#load-if-defined DEATH-MATCHH " OK_RULE " #end-if",
        // Errors the parse goes on from inside a block.
        "#load-if-defined DEATH-MATCH (defconst s \"x\") (defconst n 5) #end-if",
        "#load-if-defined DEATH-MATCH (defconst a) #else (defrule (true) => (x)) #end-if",
        "#load-if-defined DEATH-MATCH " OK_RULE " #else " OK_RULE " #else " OK_RULE " #end-if",
    };
    Options first;
    first.allErrors = false;
    for (const char *script : kScripts) {
        Write("main.per", script);
        const std::vector<std::string> all = Described(Analyze("main.per"));
        const std::vector<std::string> one = Described(Analyze("main.per", first));
        // front() below needs an element, and a script without errors would compare nothing.
        ASSERT_FALSE(all.empty()) << script;
        EXPECT_EQ(one, std::vector<std::string>{all.front()}) << script;
    }
}

TEST_F(DiagnosticsTest, FilesThatCannotBeOpenedAndTheAnalysisGoesOn)
{
    Write("main.per", "(defrule (true) => (bad))\n");
    Options o;
    // main.per is an extra file here, and the file asked for, absent.per, does not exist. The
    // extra files are read before it in the order given, and neither missing file keeps main.per
    // from being judged.
    o.extraFiles = {"nowhere.per", "main.per"};
    const auto found = Analyze("absent.per", o);
    EXPECT_EQ(Described(found),
              (std::vector<std::string>{
                  "nowhere.per(0) 0:0-0:0 K015 nowhere.per: No such file or directory",
                  "main.per(1) 1:21-1:24 K007 Unknown symbol: 'bad'.",
                  "absent.per(0) 0:0-0:0 K015 absent.per: No such file or directory"}));
}

} // namespace

namespace {

// Every code is documented under its heading, with the name the library
// gives it.
TEST(DiagnosticCodes, EachIsDocumented)
{
    std::ifstream in(std::string(KORVAX_TEST_DATA) + "/../docs/diagnostics.md");
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function called doc instead of a string.
    const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty; stopping here gives one failure instead of one
    // for every code.
    ASSERT_FALSE(doc.empty());
    for (int code = 0; code < AI_dcCount; ++code) {
        // The line break is part of the search, so a heading whose name merely begins with this
        // one does not count.
        const std::string heading =
            std::string("### ") + AI_DiagnosticCodeText(code) + " " + AI_DiagnosticName(code) + "\n";
        EXPECT_NE(doc.find(heading), std::string::npos) << heading;
    }
    EXPECT_STREQ(AI_DiagnosticCodeText(AI_dcCount), "K???");
}

} // namespace

namespace {

// Twenty loads deep: the fifteen innermost loads are named, then the
// outermost, which says how many lie between.
TEST_F(DiagnosticsTest, ALongChainOfLoadsKeepsItsInnermostLoadsAndTheOutermost)
{
    // main.per loads l0, and each of l0 to l18 loads the next, which makes 20 loads; the one error
    // stands in l19.
    Write("main.per", "(load \"l0\")\n");
    for (int i = 0; i < 20; ++i)
        Write("l" + std::to_string(i) + ".per",
              i < 19 ? "(load \"l" + std::to_string(i + 1) + "\")\n" : "(defrule (true) => (bad))\n");
    const std::vector<AI_Diagnostic> diagnostics = Analyze("main.per");
    ASSERT_EQ(diagnostics.size(), 1u);
    const std::vector<AI_DiagnosticNote> &notes = diagnostics[0].related;
    // The fifteen innermost loads and the outermost make 16 notes. ASSERT stops the test here
    // because the indexes below need them.
    ASSERT_EQ(notes.size(), 16u);
    // Notes run from the inside out: l19 is loaded by l18, the first note, and notes[14] is 14
    // files further out, so l4.
    EXPECT_EQ(notes.front().location.file, Path("l18.per"));
    EXPECT_EQ(notes[14].location.file, Path("l4.per"));
    EXPECT_EQ(notes.back().location.file, Path("main.per"));
    // Of the 20 loads 15 + 1 are named, so 4 are left out: those in l3, l2, l1 and l0.
    EXPECT_NE(notes.back().message.find("is loaded here (through 4 more loads, left out)"),
              std::string::npos)
        << notes.back().message;
}

} // namespace
