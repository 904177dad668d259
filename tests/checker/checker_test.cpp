// SPDX-License-Identifier: MIT
// korvax-check end to end: options, exit statuses, what goes to standard
// output, standard error and the -o file, and damaged input.
#include "run.h"

#include "tests/support/scratchdir.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using checkertest::Result;

const std::string kChecker = KORVAX_CHECK_PATH;

// The settings block of the summary when no -s option is given. SummaryOfACorrectStrategy compares
// it byte for byte, so the order of the lines and the two leading spaces count.
const char *const kDefaultSettings =
    "Game settings:\n"
    "  Deathmatch: No\n"
    "  Regicide: No\n"
    "  Starting age: Dark Age\n"
    "  Starting resources: Medium\n"
    "  Map size: Small\n"
    "  Map type: Coastal\n"
    "  Victory type: Standard\n"
    "  Difficulty: Moderate\n"
    "  Population cap: 75\n"
    "  Civilization: Byzantine\n"
    "  Game speed locked: Yes\n"
    "  Teams locked: No\n";

// Reads in binary, so bytes such as carriage returns and NULs arrive unchanged. A file that cannot
// be opened gives an empty string and no error; the tests notice it because they compare with text
// that is not empty.
std::string ReadAll(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// GoogleTest builds a new fixture for each test, so each has a scratch directory of its own, and
// what one test writes is not seen by the next.
class Checker : public ::testing::Test {
protected:
    // Writing to the same name again replaces the text, which many tests use to run several
    // scripts in turn. The name may lead into a subfolder, which the tests create first.
    void Write(const std::string &name, const std::string &text) const
    {
        m_scratch.Write(name, text);
    }

    // Runs the checker inside the scratch directory.
    Result Check(const std::vector<std::string> &args) const
    {
        return checkertest::Run(kChecker, args, m_dir.string());
    }

    // The files of the scratch directory, sorted.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        // The folder is listed without its subfolders but with names that begin with a dot, so a
        // hidden temporary file left behind shows up too. The iterator's order is unspecified,
        // which is why the names are sorted before a test compares them.
        for (const auto &entry : std::filesystem::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay declared before m_dir: members are built in the order of their declaration, and
    // m_dir's initializer calls Dir() on this one.
    const korvaxtest::ScratchDir m_scratch{"korvax-checker-"};
    const std::filesystem::path m_dir = m_scratch.Dir();
};

// ---------------------------------------------------------------------------
// Help, version and usage errors
// ---------------------------------------------------------------------------

TEST_F(Checker, HelpAndVersion)
{
    Result help = Check({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // Only a sample of the help is checked, mostly option names and two setting names, so its
    // wording can change freely. The short form -h must still print exactly the same text.
    for (const char *word : {"FILE", "--extra-file", "--constant", "--setting", "--no-expand",
                             "--seed", "--pretty-print", "--pretty-print-file", "--tree",
                             "--output", "--version", "start-resources", "game-speed-locked"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    EXPECT_EQ(Check({"-h"}).out, help.out);

    Result version = Check({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "korvax-check 1.0.2\n");
    EXPECT_EQ(version.err, "");
}

// The script itself is correct, so exit status 2 can only come from the command line. Several
// cases name out.txt, and the listing at the end shows that a refused command line makes no file.
TEST_F(Checker, UsageErrorsExitWithTwoAndWriteNothingToStdout)
{
    Write("main.per", "(defrule (true) => (do-nothing))\n");
    // Some numbers lie just past a bound: 2147483648 is one more than the largest signed 32-bit
    // value, and 4294967296 is 2^32, one more than the largest unsigned one. Others differ from a
    // valid word only in case, such as GCC and Map-Size, or put together options that exclude each
    // other, such as json with --tree.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--format", "xml", "main.per"},
        {"--format", "GCC", "main.per"},
        {"--color", "sometimes", "main.per"},
        {"--max-errors", "0", "main.per"},
        {"--max-errors", "-3", "main.per"},
        {"--stdin-filename", "x.per", "main.per"},
        {"--stdin-filename", "", "-"},
        {"-", "-"},
        {"--tree", "-o", "out.txt", "main.per", "main.per"},
        {"--format", "json", "--tree", "main.per"},
        {"--no-such-option", "main.per"},
        {"-f"},
        {"-c", "novalue", "main.per"},
        {"-c", "=5", "main.per"},
        {"-c", "x=", "main.per"},
        {"-c", "x=12a", "main.per"},
        {"-c", "x=2147483648", "main.per"},
        {"-s", "map-size", "main.per"},
        {"-s", "mapsize=1", "main.per"},
        {"-s", "Map-Size=1", "main.per"},
        {"-s", "map-size=one", "main.per"},
        {"-s", "civ=99999999999", "main.per"},
        {"--seed", "x", "main.per"},
        {"--seed", "-1", "main.per"},
        {"--seed", "4294967296", "main.per"},
        {"--seed", "1", "--seed", "2", "main.per"},
        {"--jobs", "0", "main.per"},
        {"--jobs", "x", "main.per"},
        {"--jobs", "1025", "main.per"},
        {"-o", "out.txt", "main.per"}, // nothing to write there
        {"--tree", "-o", "", "main.per"},
    };
    for (const auto &args : cases) {
        Result r = Check(args);
        // The arguments joined into one line name the failing case in the output. For the first
        // case, with no arguments, the label is empty.
        std::string line;
        for (const auto &a : args)
            line += a + " ";
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_EQ(r.out, "") << line;
        EXPECT_NE(r.err, "") << line;
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"main.per"}));
}

// The valid constant mine=1 comes first, so the message has to pick out the second one. It repeats
// the name as typed, and the exit status is 2, that of a usage error, though the name looks well
// formed.
TEST_F(Checker, ABuiltInNameIsRefusedAsAConstant)
{
    Write("main.per", "(defrule (true) => (do-nothing))\n");
    const char *names[] = {"true", "SMALL-MAP", "villager", "do-nothing", "less-than"};
    for (const char *name : names) {
        Result r = Check({"-c", "mine=1", "-c", std::string(name) + "=5", "main.per"});
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_EQ(r.out, "") << name;
        EXPECT_EQ(r.err, std::string("Can't use the built-in symbol '") + name + "' as a constant.\n");
    }
}

// ---------------------------------------------------------------------------
// The summary
// ---------------------------------------------------------------------------

TEST_F(Checker, SummaryOfACorrectStrategy)
{
    // beta gets 7 and 8 from the command line and then 9 from the script, and stays one constant
    // with three values, so the count is 3 and not 5. Zeta stands before alpha because capitals
    // come first in byte order. b.per stands before main.per although main.per is read first.
    Write("main.per", "(defconst Zeta 1)\n(defconst alpha 2)\n(load \"b\")\n(defconst beta 9)\n");
    Write("b.per", "(defrule (true) => (do-nothing))\n");
    Result r = Check({"-c", "beta=7", "-c", "beta=8", "main.per"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, std::string("Top-level file: main.per\n") + kDefaultSettings +
                         "Expand conditional loading blocks: Yes\n"
                         "Overall statistics:\n"
                         "  Files: 2\n"
                         "  Constants: 3\n"
                         "Files:\n"
                         "  b.per\n"
                         "  main.per\n"
                         "Constants:\n"
                         "  Zeta = 1\n"
                         "  alpha = 2\n"
                         "  beta = 7, 8, 9\n");

    // Deleting everything before the exit changes nothing that is written,
    // after a success or an error.
    Result full = Check({"--full-teardown", "-c", "beta=7", "-c", "beta=8", "main.per"});
    EXPECT_EQ(full.status, 0) << full.err;
    EXPECT_EQ(full.out, r.out);
    // b.per now names an unknown action, so the two ways of ending are also compared after an
    // error, where the message on standard error must be the same.
    Write("b.per", "(defrule (true) => (no-such-action))\n");
    r = Check({"main.per"});
    full = Check({"--full-teardown", "main.per"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, r.err);
}

// The values are numbers of choices, not amounts: population-cap=7 prints 200 and map-size=5
// prints Giant. A number without a name, such as regicide=2 or start-resources=-1, is no error:
// its label is printed with nothing after it, and the exit status stays 0.
TEST_F(Checker, SettingsAndTheExpandSwitchInTheSummary)
{
    Write("main.per", "(defrule (true) => (do-nothing))\n");
    Result r = Check({"-s", "deathmatch=1", "-s", "regicide=2", "-s", "start-age=4", "-s",
                      "start-resources=-1", "-s", "map-size=5", "-s", "map-type=15", "-s",
                      "victory=4", "-s", "difficulty=0", "-s", "population-cap=7", "-s",
                      "game-speed-locked=0", "-s", "teams-locked=1", "-s", "civ=13",
                      "-s", "civ=14", "--no-expand", "main.per"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Top-level file: main.per\n"
                     "Game settings:\n"
                     "  Deathmatch: Yes\n"
                     "  Regicide:\n"
                     "  Starting age: Post-imperial Age\n"
                     "  Starting resources:\n"
                     "  Map size: Giant\n"
                     "  Map type: Scenario\n"
                     "  Victory type: Custom\n"
                     "  Difficulty: Easiest\n"
                     "  Population cap: 200\n"
                     "  Civilization:\n"
                     "  Game speed locked: No\n"
                     "  Teams locked: Yes\n"
                     "Expand conditional loading blocks: No\n"
                     "Overall statistics:\n"
                     "  Files: 1\n"
                     "  Constants: 0\n"
                     "Files:\n"
                     "  main.per\n"
                     "Constants:\n");
}

TEST_F(Checker, SettingsDecideTheBlocks)
{
    // The default map is Small, so GIANT-MAP is undefined and the #else branch gives 0. With
    // map-size=5 the first branch gives 1. With --no-expand both branches are read, in the order
    // of the file, which gives "1, 0".
    Write("main.per", "#load-if-defined GIANT-MAP\n(defconst big 1)\n#else\n(defconst big 0)\n#end-if\n");
    EXPECT_NE(Check({"main.per"}).out.find("  big = 0\n"), std::string::npos);
    EXPECT_NE(Check({"-s", "map-size=5", "main.per"}).out.find("  big = 1\n"), std::string::npos);
    EXPECT_NE(Check({"--no-expand", "main.per"}).out.find("  big = 1, 0\n"), std::string::npos);
}

TEST_F(Checker, ExtraFilesComeFirstInTheirOrder)
{
    Write("x.per", "(defconst order 1)\n");
    Write("y.per", "(defconst order 2)\n");
    Write("main.per", "(defconst order 3)\n");
    // y.per is given twice and read twice, so its value 2 appears before and after the 1 of x.per,
    // and the 3 of main.per comes last. The file count still has y.per once, which makes 3 files.
    Result r = Check({"-f", "y.per", "--extra-file", "x.per", "-f", "y.per", "main.per"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  order = 2, 1, 2, 3\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  Files: 3\n"), std::string::npos);
}

// The path is not tidied: "./sub//" stays as the folder part, and the loaded name b is put behind
// it, giving "./sub//b.per". Cleaning up the path would change the names in the summary.
TEST_F(Checker, TheTopLevelFileIsTakenExactlyAsGiven)
{
    std::filesystem::create_directory(m_dir / "sub");
    Write("sub/main.per", "(load \"b\")\n");
    Write("sub/b.per", "(defrule (true) => (do-nothing))\n");
    Result r = Check({"./sub//main.per"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Top-level file: ./sub//main.per\n"), std::string::npos);
    EXPECT_NE(r.out.find("  ./sub//b.per\n  ./sub//main.per\n"), std::string::npos) << r.out;
}

TEST_F(Checker, TheSeedMakesLoadRandomRepeatable)
{
    std::string options;
    // Nine choices of 11 add up to 99, within 100, so nearly every draw loads one of the files.
    // Each file gives pick its own number, so the values listed for pick in the summary record the
    // draws in order.
    for (int i = 0; i < 9; ++i) {
        const std::string n = std::to_string(i);
        Write("f" + n + ".per", "(defconst pick " + n + ")\n");
        options += " 11 \"f" + n + "\"";
    }
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "(load-random" + options + ")\n";
    Write("main.per", text);
    Result first = Check({"--seed", "7", "main.per"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Check({"--seed", "7", "main.per"}).out, first.out);
    // Two seeds may by chance give the same draws. With 20 draws of nine files that is very
    // unlikely, and up to four other seeds are tried, so one coincidence does not fail the test.
    // The loop stops at the first difference.
    bool differs = false;
    for (int seed = 8; seed < 12 && !differs; ++seed)
        differs = Check({"--seed", std::to_string(seed), "main.per"}).out != first.out;
    EXPECT_TRUE(differs);
}

// Files parsed side by side give what they give one after the other, in
// every mode: constants defined in one file and used in the next, one file
// redefining a constant another used, a load-random's draw, blocks, a file
// loaded twice, and errors in a file that is read after others.
TEST_F(Checker, TheNumberOfThreadsChangesNothing)
{
    // uses.per cannot be checked alone: gather comes from this file, and late has the value 1 here
    // until uses.per defines it again as 2 before its second rule. Files read side by side must
    // still see these values in load order.
    Write("values.per", "(defconst gather 3)\n(defconst late 1)\n");
    Write("uses.per", "(defrule (food-amount > gather) => (build house))\n(defconst late 2)\n"
                      "(defrule (wood-amount < late) => (do-nothing))\n");
    // own.per can load uses.per a second time, from inside a block, or define its own constant
    // again after using it, depending on the branch taken.
    Write("own.per", "(defconst own 7)\n(defrule (gold-amount >= own) => (do-nothing))\n"
                     "#load-if-defined DEATH-MATCH\n(load \"uses\")\n#else\n(defconst own 8)\n#end-if\n");
    // The draw between these two decides more than the value of pick, which after.per uses later:
    // pick1.per also loads own.per, so own.per is then loaded once more by main.per.
    Write("pick0.per", "(defconst pick 0)\n");
    Write("pick1.per", "(defconst pick 1)\n(load \"own\")\n");
    Write("after.per", "(defrule (stone-amount == pick) => (do-nothing))\n");
    const std::string top = "(load \"values\")\n(load \"uses\")\n(load-random 50 \"pick0\" \"pick1\")\n"
                            "(load \"own\")\n(load \"after\")\n";
    // These two are wrong in different ways: do-nothing takes no parameter, and nowhere is defined
    // in no file.
    Write("bad.per", "(defrule (true) => (do-nothing 1))\n");
    Write("unknown.per", "(defrule (food-amount > nowhere) => (do-nothing))\n");
    // Notes the all-errors output adds: a constant that a loaded file
    // defines, a load name an escape changed.
    Write("early.per", "(load \"late\")\n(defrule (food-amount > late-value) => (do-nothing))\n");
    Write("late.per", "(defconst late-value 4)\n");
    const std::vector<std::vector<std::string>> modes = {
        {"--tree"},
        {"--pretty-print"},
        {"--all-branches", "--tree"},
        {"--all-errors"},
        {"--all-errors", "--format", "gcc"},
        {"--format", "json"},
        {"--no-expand", "--tree"},
        {"-s", "deathmatch=1", "--tree"},
    };
    // The first round has a correct script, the second adds the files with errors at its end. With
    // 8 modes and 3 seeds in each round, and one reference run and two others for each pair, that
    // is 2 x 8 x 3 x 3 = 144 runs of the checker.
    for (const std::string &tail : {std::string(), std::string("(load \"bad\")\n(load \"unknown\")\n(load \"early\")\n(load \"late\")\n(load \"sub\\late\")\n")}) {
        Write("main.per", top + tail);
        for (const auto &mode : modes) {
            for (const char *seed : {"1", "2", "5"}) {
                std::vector<std::string> args = mode;
                args.insert(args.end(), {"--seed", seed, "main.per"});
                std::vector<std::string> one = args;
                // The run with one job is the reference. Its arguments differ from those of the
                // other runs only in the number after --jobs, so any difference in the results
                // comes from the number of threads.
                one.insert(one.begin(), {"--jobs", "1"});
                const Result sequential = Check(one);
                for (const char *jobs : {"2", "4"}) {
                    std::vector<std::string> many = args;
                    many.insert(many.begin(), {"--jobs", jobs});
                    const Result r = Check(many);
                    // Only the first word of the mode goes into the label, so the two modes that
                    // begin with --all-errors read the same in a failure.
                    const std::string what = mode[0] + " --seed " + seed + " --jobs " + jobs + (tail.empty() ? "" : " with errors");
                    EXPECT_EQ(r.status, sequential.status) << what;
                    EXPECT_EQ(r.out, sequential.out) << what;
                    EXPECT_EQ(r.err, sequential.err) << what;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------

TEST_F(Checker, AScriptErrorIsOneMessageOnStandardError)
{
    struct Case {
        const char *text;
        const char *message;
    };
    const Case cases[] = {
        {"(defrule (true) => (do-nothing)", "main.per(1): Parse error, Bison says: parse error, expecting `'('' or `')''."},
        {"\n\n(defrule (no-such-fact) => (do-nothing))\n", "main.per(3): Unknown symbol: 'no-such-fact'."},
        {"(defconst true 5)\n", "main.per(1): Duplicate symbol: 'true'."},
        {"", "main.per(1): Parse error, Bison says: parse error, expecting `'('' or `'#''."},
        {"(load \"b\")\n", "b.per(2): Wrong number of parameters for 'do-nothing'."},
    };
    Write("b.per", "(defrule (true)\n=> (do-nothing 5))\n");
    for (const auto &c : cases) {
        Write("main.per", c.text);
        // An output file is asked for in each case, so that the checks below can show that a
        // script error leaves none behind.
        Result r = Check({"--pretty-print", "-o", "out.per", "main.per"});
        EXPECT_EQ(r.status, 1) << c.text;
        EXPECT_EQ(r.out, "") << c.text;
        EXPECT_EQ(r.err, std::string(c.message) + "\n");
        EXPECT_FALSE(std::filesystem::exists(m_dir / "out.per")) << c.text;
    }
}

TEST_F(Checker, AFileThatCannotBeOpenedIsOneMessage)
{
    Write("main.per", "(load \"missing\")\n");
    // The file that cannot be opened is in turn the top-level file, a loaded file and an extra
    // file; the last case is a folder in place of a file. Each ends with status 1, as a script
    // error does, and not with 2.
    const std::vector<std::vector<std::string>> cases = {
        {"absent.per"}, {"main.per"}, {"-f", "nothere.per", "main.per"}, {"."}};
    for (const auto &args : cases) {
        Result r = Check(args);
        EXPECT_EQ(r.status, 1) << args.back();
        EXPECT_EQ(r.out, "");
        // This has to come before the next check, which would pass on empty text: find gives npos,
        // and size() - 1 wraps around to the same value. With text present, the next check says
        // that the only newline is the last character, so there is one line.
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

// Damaged input of every kind ends in success or one message, never a crash
// or a hang.
TEST_F(Checker, DamagedInputEndsInOneMessage)
{
    struct Case {
        std::string text;
        bool correct;
    };
    // The first text is built with an explicit length, since a plain C string would end at its
    // first NUL. 0x1A ends the input wherever it stands: after a whole rule the rest is ignored
    // and the script is correct, before the rule nothing is left and it is an error. The long
    // texts probe size and depth: a symbol of 200,000 letters is refused, while a chat string of
    // 300,000 is accepted.
    std::vector<Case> cases = {
        {std::string("\0\0\0(defrule", 10), false},
        {"\x1a(defrule (true) => (do-nothing))", false},
        {"(defrule (true) => (do-nothing))\x1a garbage", true}, // 0x1A ends the input
        {"(defrule (true) => (do-nothing))\r\n\r\n", true},
        {"(defrule (true) => (chat-to-all \"unterminated\n", false},
        {"(defconst x 99999999999999999999999)", false},
        {"(defconst x -2147483648)", false},
        {"#load-if-defined\n", false},
        {"#end-if", false},
        {"(load-random 60 \"a\" 40 \"b\")", false},
        {"(load-random 0 \"a\")", false},
        {"\xff\xfe\x00\x01", false},
        {std::string(100000, '('), false},
        {std::string(100000, ')'), false},
        {"(defrule " + std::string(200000, 'x') + ")", false},
        {"(defrule (true) => (chat-to-all \"" + std::string(300000, 'y') + "\"))", true},
    };
    // 20,000 open levels of "not" make the parser nest deeply before it reaches the end of the
    // text, which must give a message and not exhaust the stack.
    std::string deep = "(defrule ";
    for (int i = 0; i < 20000; ++i)
        deep += "(not ";
    cases.push_back({deep, false});
    // The same depth for blocks: none of the 20,000 has its #end-if, so the end of the file comes
    // with all of them open.
    std::string blocks;
    for (int i = 0; i < 20000; ++i)
        blocks += "#load-if-defined SMALL-MAP\n";
    cases.push_back({blocks, false});

    for (std::size_t i = 0; i < cases.size(); ++i) {
        Write("main.per", cases[i].text);
        Result r = Check({"main.per"});
        // A hang and a crash are checked apart from the exit status, so that a failure tells which
        // of the two happened.
        EXPECT_FALSE(r.timedOut) << i;
        EXPECT_EQ(r.signal, 0) << i;
        if (cases[i].correct) {
            EXPECT_EQ(r.status, 0) << i << ": " << r.err.substr(0, 200);
            EXPECT_EQ(r.err, "") << i;
            continue;
        }
        EXPECT_EQ(r.status, 1) << i << ": " << r.err.substr(0, 200);
        EXPECT_EQ(r.out, "") << i;
        ASSERT_FALSE(r.err.empty()) << i;
        EXPECT_EQ(r.err.back(), '\n') << i;
        // rfind with position 0 looks only at the start of the text, so this asks that the message
        // begins with the file name and the bracket before the line number.
        EXPECT_EQ(r.err.rfind("main.per(", 0), 0u) << i << ": " << r.err.substr(0, 200);
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"main.per"}));
}

TEST_F(Checker, MutatedScriptsEndInSuccessOrOneMessage)
{
    const std::string base = ReadAll(std::filesystem::path(KORVAX_SOURCE_DIR) / "examples" / "economy.per");
    ASSERT_FALSE(base.empty());
    // The seed is fixed and the C++ standard lays down the sequence of mt19937, so each run of the
    // test makes the same 60 scripts and a failure can be repeated. Using % in place of a standard
    // distribution keeps this true between libraries, whose distributions may differ.
    std::mt19937 rng(2024);
    const char alphabet[] = "()#\"=>;- \n\t0123456789abcdefxyz\x1a\r\x00\xff";
    for (int round = 0; round < 60; ++round) {
        std::string text = base;
        int edits = 1 + static_cast<int>(rng() % 8);
        // The text can become empty after enough erasing. The loop then stops, because the modulo
        // in the next line would divide by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            std::size_t at = rng() % text.size();
            switch (rng() % 3) {
            // sizeof counts the NUL that ends the literal, and the - 1 leaves it out. The \x00
            // written inside the literal remains one of the choices, so NUL bytes do get into the
            // scripts.
            case 0: text[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
            case 1: text.erase(at, 1 + rng() % 10); break;
            default: text.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]); break;
            }
        }
        Write("main.per", text);
        Result r = Check({"--seed", "1", "-c", "villager-target=30", "-c", "attack-group=5", "main.per"});
        EXPECT_EQ(r.signal, 0) << text;
        // A status other than 0 or 1 stops the test at once and prints the whole script, which is
        // otherwise lost when the next round writes main.per.
        ASSERT_TRUE(r.status == 0 || r.status == 1) << r.status << "\n" << text;
        if (r.status == 1) {
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err.rfind("main.per(", 0), 0u) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
}

// ---------------------------------------------------------------------------
// Pretty-print, tree and the -o file
// ---------------------------------------------------------------------------

TEST_F(Checker, PrettyPrintOfTheWholeStrategyMatchesTheGoldenFile)
{
    // The run takes place in the source tree, not in the scratch directory, and only prints, so
    // nothing there is changed. The comparison is byte for byte: a change to the printed layout
    // needs a new expected.pp.per.
    const std::filesystem::path golden =
        std::filesystem::path(KORVAX_SOURCE_DIR) / "tests" / "strategy" / "golden" / "constant-load-rule";
    Result r = checkertest::Run(kChecker, {"--pretty-print", "main.per"}, golden.string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, ReadAll(golden / "expected.pp.per"));
}

TEST_F(Checker, PrettyPrintOfOneFile)
{
    // main.per loads b.per, but only the text of b.per is printed. The expected text also fixes
    // the layout: a one-line constant, a rule spread over lines with tabs, and an empty line after
    // each command.
    Write("main.per", "(load \"b\")\n");
    Write("b.per", "(defconst k 3)\n(defrule (true) => (chat-to-all \"hi\"))\n");
    Result r = Check({"--pretty-print-file", "b.per", "main.per"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "(defconst k 3)\n\n(defrule\n\t(true)\n=>\n\t(chat-to-all \"hi\")\n)\n\n");

    // The name must be the registered one exactly.
    Result other = Check({"--pretty-print-file", "./b.per", "main.per"});
    // The strategy is correct, so the wrong name counts as a usage error with status 2, not as a
    // script error with status 1.
    EXPECT_EQ(other.status, 2);
    EXPECT_EQ(other.out, "");
    EXPECT_NE(other.err, "");
}

TEST_F(Checker, TreeOfASelfLoadingStrategyEnds)
{
    // Both files load main.per again, so a tree printed in full would never end. A file that is
    // already open further up is shown with its "command list: 3 commands" line only, without the
    // commands.
    Write("main.per", "(defconst k 1)\n(load \"main\")\n(load \"b\")\n");
    Write("b.per", "(load \"main\")\n(load-random 50 \"b\")\n(defrule (true) => (do-nothing))\n");
    Result r = Check({"--seed", "3", "--tree", "main.per"});
    EXPECT_EQ(r.status, 0) << r.err;
    // load-random chooses b (x from 0 to 50) or nothing; both trees end.
    const std::string common =
        "strategy: Strategy (main.per)\n"
        "  command list: 3 commands\n"
        "    defconst command: k = 1\n"
        "    load command: main.per\n"
        "      command list: 3 commands\n"
        "    load command: b.per\n"
        "      command list: 3 commands\n"
        "        load command: main.per\n"
        "          command list: 3 commands\n";
    // The last command of b.per, which follows the load-random in both expected trees. It stands
    // at the depth of the commands of b.per, not below the load-random.
    const std::string rule =
        "        defrule command\n"
        "          fact list: 1 CEs\n"
        "            fact: true\n"
        "          action list: 1 actions\n"
        "            action: do-nothing\n";
    // When b is drawn, b.per is already open above, so its command list is again one line without
    // contents. The test does not fix which of the two trees seed 3 gives.
    const std::string chose = common +
                              "        load random command: default ?, loaded b.per\n"
                              "          load options list: 1 load options\n"
                              "            load option: 50, b.per\n"
                              "          command list: 3 commands\n" + rule;
    const std::string none = common +
                             "        load random command: default ?, loaded ?\n"
                             "          load options list: 1 load options\n"
                             "            load option: 50, b.per\n" + rule;
    EXPECT_TRUE(r.out == chose || r.out == none) << r.out;
}

TEST_F(Checker, OutputFile)
{
    Write("main.per", "(defrule (true) => (do-nothing))\n");
    Result r = Check({"--tree", "-o", "tree.txt", "main.per"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    // The whole file is compared, so this also fixes the indentation of two spaces for each level
    // and the counts in the list lines.
    EXPECT_EQ(ReadAll(m_dir / "tree.txt"),
              "strategy: Strategy (main.per)\n"
              "  command list: 1 commands\n"
              "    defrule command\n"
              "      fact list: 1 CEs\n"
              "        fact: true\n"
              "      action list: 1 actions\n"
              "        action: do-nothing\n");

    // An existing file is replaced.
    Write("pp.per", std::string(10000, 'x'));
    // The old file holds 10,000 bytes, far more than the new text, so any part of it that survived
    // would show in the comparison below.
    r = Check({"--output", "pp.per", "--pretty-print-file", "main.per", "main.per"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadAll(m_dir / "pp.per"), "(defrule\n\t(true)\n=>\n\t(do-nothing)\n)\n\n");

    // The options write in a fixed order: pretty-print, one file, tree.
    r = Check({"--tree", "--pretty-print-file", "main.per", "--pretty-print", "main.per"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The options are given in the opposite order to the output. The whole print begins at 0, and
    // its ";END main.per" comes before the last "(defrule", which belongs to the single-file
    // print; the tree comes after that. rfind is needed because the whole print contains the same
    // rule earlier.
    EXPECT_EQ(r.out.find(";Strategy\n"), 0u);
    EXPECT_LT(r.out.find(";END main.per"), r.out.rfind("(defrule\n"));
    EXPECT_LT(r.out.rfind("(defrule\n"), r.out.find("strategy: Strategy (main.per)\n"));
}

// The first path has folders that do not exist, the second is itself a folder. Both give status 2,
// and one line that quotes the path as it was given.
TEST_F(Checker, AnOutputFileThatCannotBeWritten)
{
    Write("main.per", "(defrule (true) => (do-nothing))\n");
    std::filesystem::create_directory(m_dir / "adir");
    for (const char *path : {"no/such/dir/out.txt", "adir"}) {
        Result r = Check({"--tree", "-o", path, "main.per"});
        EXPECT_EQ(r.status, 2) << path;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(std::string("'") + path + "'"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // On Linux this device opens normally but refuses every write as if the disk were full, so the
    // error appears only when the output is written. Systems without it skip this part.
    if (std::filesystem::exists("/dev/full")) {
        Result r = Check({"--pretty-print", "-o", "/dev/full", "main.per"});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err, "");
    }
}

TEST_F(Checker, OutputThatWouldGrowWithoutBoundIsCutWithOneMessage)
{
    // Each file loads the next twice: printed in full, 2^39 copies of d39.
    const int kFiles = 40;
    // The loop ends at d38, which loads d39 twice; d39 itself is written after the loop and holds
    // just a constant. The files are tiny and each is read without trouble, so only the printing
    // grows.
    for (int i = 0; i + 1 < kFiles; ++i) {
        const std::string next = "d" + std::to_string(i + 1);
        Write("d" + std::to_string(i) + ".per",
              "(load \"" + next + "\")\n(load \"" + next + "\")\n");
    }
    Write("d" + std::to_string(kFiles - 1) + ".per", "(defconst leaf 1)\n");
    // The cap lowered to 1 MB, so that reaching it is quick. Standard
    // output gets the output up to the cap; a file is not replaced by a cut
    // copy, and a new one is not made.
    const char *const kMessage = "korvax-check: the output to %s would exceed 1 MB (files "
                                 "loaded from many places are written out at every load); %s\n";
    // Fills in the two parts that vary, the target and what became of it. The three outcomes
    // below, output cut, nothing written and file left alone, therefore share one wording.
    auto message = [kMessage](const char *target, const char *fate) {
        char text[512];
        std::snprintf(text, sizeof text, kMessage, target, fate);
        return std::string(text);
    };
    Write("old.txt", "kept");
    for (const char *option : {"--pretty-print", "--tree"}) {
        Result r = Check({option, "--output-limit-mb", "1", "d0.per"});
        EXPECT_EQ(r.status, 2) << option;
        EXPECT_EQ(r.err, message("standard output", "it was cut there"));
        // 1 << 20 is 1,048,576 bytes, the 1 MB of the option. The output may not pass it but must
        // come within 4,096 bytes of it, so stopping much too early fails as well.
        EXPECT_LE(r.out.size(), 1u << 20) << option;
        EXPECT_GT(r.out.size(), (1u << 20) - 4096) << option;

        r = Check({option, "--output-limit-mb", "1", "-o", "out.txt", "d0.per"});
        EXPECT_EQ(r.status, 2) << option;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, message("'out.txt'", "nothing was written"));
        EXPECT_FALSE(std::filesystem::exists(m_dir / "out.txt"));

        // The file already exists here, so the message ends differently from the one for a new
        // file, and the old content has to be whole.
        r = Check({option, "--output-limit-mb", "1", "-o", "old.txt", "d0.per"});
        EXPECT_EQ(r.err, message("'old.txt'", "the file was left as it was"));
        EXPECT_EQ(ReadAll(m_dir / "old.txt"), "kept");
    }
}

// ---------------------------------------------------------------------------
// The -o file is replaced only by a complete output
// ---------------------------------------------------------------------------

// In the child: writes past bytes fail with EFBIG instead of raising
// SIGXFSZ, which makes a write that fails part way through.
std::function<void()> FileSizeLimit(rlim_t bytes)
{
    // The limit is captured by value because the function is called after this one has returned.
    // An ignored signal and a resource limit both survive exec, so they still hold when the
    // checker has replaced the child. The limit applies to the size of each file written, not to
    // their sum.
    return [bytes] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

// A script of 1,500 constants (31 KB) whose pretty-print is 52 KB.
std::string ManyConstants()
{
    // The sizes matter to the callers, which set a limit of 40,000 bytes: the script, about 30,800
    // bytes, fits below it, while its pretty-print does not and fails part way.
    std::string text;
    for (int i = 1; i <= 1500; ++i)
        text += "(defconst c" + std::to_string(i) + " " + std::to_string(i) + ")\n";
    return text + "(defrule (true) => (do-nothing))\n";
}

TEST_F(Checker, TheOutputFileIsReplacedOnlyByACompleteOutput)
{
    const std::string script = ManyConstants();
    Write("s.per", script);
    // A mode that differs from the usual one for new files, so the later check can tell whether a
    // replaced script has kept its own.
    std::filesystem::permissions(m_dir / "s.per", std::filesystem::perms(0640));

    // Printing a script over itself, with the disk "full" part way through:
    // the script stays whole, and no temporary file is left behind.
    Result r = checkertest::Run(kChecker, {"--pretty-print", "-o", "s.per", "s.per"},
                                m_dir.string(), 120, FileSizeLimit(40000));
    // The script was read without error, so status 2 here stands for the failed output. The
    // message has to give both the system's reason and what became of the file.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err, "korvax-check: error writing 's.per': File too large; the file was left "
                     "as it was\n");
    EXPECT_EQ(ReadAll(m_dir / "s.per"), script);
    EXPECT_EQ(Files(), std::vector<std::string>{"s.per"});

    // A new file is not made at all.
    r = checkertest::Run(kChecker, {"--pretty-print", "-o", "new.per", "s.per"}, m_dir.string(),
                         120, FileSizeLimit(40000));
    // The listing would show a half-written new.per as well as a temporary file under any other
    // name.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(Files(), std::vector<std::string>{"s.per"});

    // Written whole, the copy replaces the script, keeps its mode, and is
    // itself a correct strategy with every constant.
    r = Check({"--pretty-print", "-o", "s.per", "s.per"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string printed = ReadAll(m_dir / "s.per");
    EXPECT_EQ(printed.find(";Strategy\n"), 0u);
    EXPECT_EQ(std::filesystem::status(m_dir / "s.per").permissions(),
              std::filesystem::perms(0640));
    EXPECT_EQ(Files(), std::vector<std::string>{"s.per"});
    // The printed text is read again as a script. The count of 1500 shows that no constant was
    // lost or written twice under another name.
    r = Check({"s.per"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  Constants: 1500\n"), std::string::npos) << r.out;

    // Through a link, the file it names is replaced and the link stays.
    std::filesystem::create_symlink("s.per", m_dir / "link.per");
    // This run reads s.per and writes to it through the link, so the script must be read
    // completely before the file is replaced. Afterwards s.per holds a tree and is no longer a
    // script, so no further run can use it.
    r = Check({"--tree", "-o", "link.per", "s.per"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "link.per"));
    EXPECT_EQ(ReadAll(m_dir / "s.per").find("strategy: Strategy (s.per)\n"), 0u);
}

TEST_F(Checker, InAFolderThatIsNotWritableTheFileIsWrittenInPlaceAndPutBackOnFailure)
{
    // The checker runs as a user who may write the file but not its folder
    // (as root, the user nobody, since root may write anywhere).
    const std::filesystem::path folder = m_dir / "locked";
    const std::filesystem::path cache = m_dir / "cache";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(cache);
    const std::string script = ManyConstants();
    // Written while the folder still has its normal mode; once it is set to 0555 below, an owner
    // who is not root could not create the file.
    Write("locked/s.per", script);
    using std::filesystem::perms;
    // The other user must be able to pass through the scratch directory, write into the cache and
    // write the script itself. Only the folder around the script stays closed to writing, which
    // rules out a temporary file beside it and a rename over it.
    std::filesystem::permissions(m_dir, perms(0755));
    std::filesystem::permissions(cache, perms(0777));
    std::filesystem::permissions(folder / "s.per", perms(0666));
    std::filesystem::permissions(folder, perms(0555));
    const std::string cacheHome = cache.string();
    // Builds the function that prepares the child before the checker starts. Groups and group id
    // are given up before the user id, because after setuid the process may no longer change them.
    // If a step fails, the child ends with 126, so the checker does not run as root. more may be
    // null and runs last, under the new user.
    auto asUser = [cacheHome](std::function<void()> more) {
        return [cacheHome, more] {
            setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
            if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 ||
                                  setuid(65534) != 0))
                _exit(126);
            if (more)
                more();
        };
    };
    // Lists files at any depth but leaves out folders, since the checker may create a folder in
    // the cache and keep it. An empty list means that no copy of the script is left.
    auto cacheEntries = [&cache] {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(cache))
            if (!entry.is_directory())
                names.push_back(entry.path().string());
        return names;
    };

    // A build inside a folder only its owner may enter (mktemp -d makes
    // such folders) leaves the checker out of that user's reach.
    if (checkertest::Run(kChecker, {"--version"}, folder.string(), 30, asUser(nullptr)).status ==
        127)
        GTEST_SKIP() << "the user nobody cannot run the checker where it was built";

    // The file is written in place here, so the original has to be put back after the failure, and
    // the message says so. The size limit is still in force then: the script of about 30,800 bytes
    // can be restored under the limit of 40,000.
    Result r = checkertest::Run(kChecker, {"--pretty-print", "-o", "s.per", "s.per"},
                                folder.string(), 120, asUser(FileSizeLimit(40000)));
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err, "korvax-check: error writing 's.per': File too large; the file was put "
                     "back as it was\n");
    EXPECT_EQ(ReadAll(folder / "s.per"), script);
    EXPECT_EQ(cacheEntries(), std::vector<std::string>{});

    // The same command without the size limit succeeds, although the folder is still closed. The
    // cache must be empty after a success too, not just after a failure.
    r = checkertest::Run(kChecker, {"--pretty-print", "-o", "s.per", "s.per"}, folder.string(),
                         120, asUser(nullptr));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadAll(folder / "s.per").find(";Strategy\n"), 0u);
    EXPECT_EQ(cacheEntries(), std::vector<std::string>{});

    // A new file cannot be made there.
    r = checkertest::Run(kChecker, {"--tree", "-o", "new.txt", "s.per"}, folder.string(), 120,
                         asUser(nullptr));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "korvax-check: Can't open output file 'new.txt': Permission denied\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "new.txt"));
    // Removing a file needs write permission on its folder, so the mode is opened again to let an
    // ordinary user clean up the scratch directory.
    std::filesystem::permissions(folder, perms(0755));
}

// -o through a link to a file yet to be made makes that file and keeps the
// link; a file with a second name is written in place for both; another
// user's writable file in a sticky folder, which no rename may replace, and
// a file whose rename is refused at the end are written in place too.
TEST_F(Checker, TheOutputFileKeepsLinksAndIsWrittenWhereARenameIsRefused)
{
    Write("s.per", "(defrule (true) => (do-nothing))\n");
    std::filesystem::create_directories(m_dir / "made");
    // chain.txt leads to made/target.txt in two steps, through direct.txt. The output has to
    // follow both links to the end, and must not put a file in the place of either.
    std::filesystem::create_symlink("made/target.txt", m_dir / "direct.txt");
    std::filesystem::create_symlink("direct.txt", m_dir / "chain.txt");
    for (const char *link : {"direct.txt", "chain.txt"}) {
        // Both links then point to nothing, in the second round as in the first. In the first
        // round there is no file to remove, which this call accepts without an error.
        std::filesystem::remove(m_dir / "made" / "target.txt");
        Result r = Check({"--tree", "-o", link, "s.per"});
        EXPECT_EQ(r.status, 0) << link << ": " << r.err;
        EXPECT_TRUE(std::filesystem::is_symlink(m_dir / link)) << link;
        EXPECT_EQ(ReadAll(m_dir / "made" / "target.txt").find("strategy: Strategy (s.per)\n"), 0u) << link;
    }

    Write("h.txt", "old\n");
    // Two names for one file: a rename onto h.txt would give that name a new file and leave "old"
    // under h2.txt. Equal contents afterwards show that the shared file was written.
    std::filesystem::create_hard_link(m_dir / "h.txt", m_dir / "h2.txt");
    Result r = Check({"--tree", "-o", "h.txt", "s.per"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadAll(m_dir / "h2.txt"), ReadAll(m_dir / "h.txt"));
    EXPECT_EQ(ReadAll(m_dir / "h2.txt").find("strategy: Strategy (s.per)\n"), 0u);

#if defined(KORVAX_REFUSED_RENAME)
    // A rename refused for another reason (a file mounted on its own, a
    // security rule) writes the file in place: the same file, the new text.
    Write("m.txt", "old\n");
    // The inode number tells the two ways of writing apart: writing in place keeps it, while a
    // rename would bring in another file with its own number.
    struct stat before;
    ASSERT_EQ(stat((m_dir / "m.txt").c_str(), &before), 0);
    const std::string cacheHome = (m_dir / "cache-m").string();
    // The variables are set in the child alone, so the preloaded library reaches the checker and
    // not the test program, whose own renames go on as usual.
    r = checkertest::Run(kChecker, {"--tree", "-o", "m.txt", "s.per"}, m_dir.string(), 60, [cacheHome] {
        setenv("LD_PRELOAD", KORVAX_REFUSED_RENAME, 1);
        setenv("KORVAX_REFUSE_RENAME_ONTO", "/m.txt", 1);
        setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadAll(m_dir / "m.txt").find("strategy: Strategy (s.per)\n"), 0u);
    struct stat after;
    ASSERT_EQ(stat((m_dir / "m.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Looks for a temporary file left beside the target after the refused rename, by the part of
    // its name that contains the target's name.
    for (const auto &entry : std::filesystem::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().filename().string().find(".m.txt."), std::string::npos) << entry.path();
    // The copy of the original kept meanwhile is gone.
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(cacheHome) / "korvax-check"));
#endif

    // Only root can become another user. This part stands last so that the checks above also run
    // for an ordinary user.
    if (getuid() != 0)
        GTEST_SKIP() << "another user is needed for the sticky folder";
    const std::filesystem::path sticky = m_dir / "sticky";
    std::filesystem::create_directories(sticky);
    Write("sticky/s.per", "(defrule (true) => (do-nothing))\n");
    Write("sticky/out.txt", "old\n");
    using std::filesystem::perms;
    std::filesystem::permissions(m_dir, perms(0755));
    // In a sticky folder everyone may create files, but only the owner of a file, of the folder,
    // or root may rename over it or delete it. out.txt belongs to root and has mode 0666, so
    // nobody can write into it but cannot replace it.
    std::filesystem::permissions(sticky, perms(01777));
    std::filesystem::permissions(sticky / "out.txt", perms(0666));
    std::filesystem::create_directories(m_dir / "cache");
    std::filesystem::permissions(m_dir / "cache", perms(0777));
    const std::string cache = (m_dir / "cache").string();
    // As in the test before, the user id comes last because the earlier calls need root's rights,
    // and a failure ends the child with 126 before the checker starts.
    const auto asNobody = [cache] {
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(126);
    };
    if (checkertest::Run(kChecker, {"--version"}, sticky.string(), 30, asNobody).status == 127)
        GTEST_SKIP() << "the user nobody cannot run the checker where it was built";
    r = checkertest::Run(kChecker, {"--tree", "-o", "out.txt", "s.per"}, sticky.string(), 120, asNobody);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadAll(sticky / "out.txt").find("strategy: Strategy (s.per)\n"), 0u);
}

// ---------------------------------------------------------------------------
// Control bytes from a script on a terminal
// ---------------------------------------------------------------------------

TEST_F(Checker, ControlBytesInAMessageAreEscapedOnATerminalOnly)
{
    // A load name that would clear the screen, ring the bell, go back to
    // the start of the line and use the one-byte CSI in its UTF-8 form; the
    // tab and the other UTF-8 letters are shown as they are.
    const std::string name = "a\x1b[2Jb\ac\rd\x7f\xc2\x9b" "e\t\xc3\xa9";
    // The literal of the name is split after \x9b because the following e would otherwise be read
    // as a further hex digit.
    Write("main.per", "(load \"" + name + "\")\n");

    Result onTerminal = checkertest::RunOnTerminal(kChecker, {"main.per"}, m_dir.string());
    EXPECT_EQ(onTerminal.status, 1);
    // Each control byte becomes \x and two lower-case digits, so the bell turns into \x07. The two
    // bytes C2 9B form one control character and are both escaped, while C3 A9 is a letter and
    // stays, as does the tab.
    EXPECT_NE(onTerminal.err.find("a\\x1b[2Jb\\x07c\\x0dd\\x7f\\xc2\\x9be\t\xc3\xa9.per"),
              std::string::npos)
        << onTerminal.err;
    EXPECT_EQ(onTerminal.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(onTerminal.err.find('\r'), std::string::npos);

    // On a pipe the bytes pass unchanged, so a program that reads the message gets the file's real
    // name.
    Result onPipe = Check({"main.per"});
    EXPECT_EQ(onPipe.status, 1);
    EXPECT_NE(onPipe.err.find(name + ".per"), std::string::npos) << onPipe.err;
    EXPECT_EQ(onPipe.err.find("\\x"), std::string::npos);

    // A usage error quotes the command line the same way.
    onTerminal = checkertest::RunOnTerminal(kChecker, {"--seed", "\x1b]0;x\a", "main.per"},
                                            m_dir.string());
    EXPECT_EQ(onTerminal.status, 2);
    EXPECT_NE(onTerminal.err.find("'\\x1b]0;x\\x07'"), std::string::npos) << onTerminal.err;
}

// One rule for all that reaches a terminal: the summary, the tree and the
// all-errors text escape a name's control bytes as the first-error message
// does (a pipe still gets the bytes).
TEST_F(Checker, EveryOutputOnATerminalEscapesControlBytes)
{
    const std::string name = "a\x1b]0;title\ab\x1b[2J\xc2\x9b";
    const std::string shown = "a\\x1b]0;title\\x07b\\x1b[2J\\xc2\\x9b";
    // The files exist under these names, so the loads succeed and the names reach the summary and
    // the tree, not just an error message. The -bad file has an unknown action, for the run with
    // --all-errors.
    Write(name + ".per", "(defrule (true) => (do-nothing))\n");
    Write(name + "-bad.per", "(defrule (true) => (bad))\n");
    Write("main.per", "(load \"" + name + "\")\n");
    Write("bad.per", "(load \"" + name + "-bad\")\n");
    const std::vector<std::vector<std::string>> runs = {
        {"main.per"}, {"--tree", "main.per"}, {"--all-errors", "bad.per", "main.per"}};
    for (const auto &args : runs) {
        SCOPED_TRACE(args.front());
        // With the last argument true, the summary and the tree, which otherwise go to standard
        // output, are looked for in err as well.
        const Result r = checkertest::RunOnTerminal(kChecker, args, m_dir.string(), true);
        EXPECT_NE(r.err.find(shown), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\a'), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("\xc2\x9b"), std::string::npos) << r.err;
    }
    const Result piped = Check({"main.per"});
    EXPECT_NE(piped.out.find(name + ".per"), std::string::npos) << piped.out;
}

// ---------------------------------------------------------------------------
// The bundled example
// ---------------------------------------------------------------------------

TEST_F(Checker, TheBundledExampleIsCorrect)
{
    // Running in the examples folder makes the example's files come out by their bare names in the
    // summary, as the list below expects them.
    const std::filesystem::path examples = std::filesystem::path(KORVAX_SOURCE_DIR) / "examples";
    Result r = checkertest::Run(kChecker, {"--seed", "1", "strategy.per"}, examples.string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("  Files: 3\n"), std::string::npos) << r.out;
    for (const char *file : {"  economy.per\n", "  military.per\n", "  strategy.per\n"})
        EXPECT_NE(r.out.find(file), std::string::npos) << file;
    // These runs check just the status and standard error: the example must stay correct with both
    // branches of its blocks, with other settings, with another seed and in both kinds of print.
    for (const auto &args : std::vector<std::vector<std::string>>{
             {"--no-expand", "strategy.per"}, {"-s", "deathmatch=1", "strategy.per"},
             {"--seed", "2", "--tree", "strategy.per"}, {"--pretty-print", "strategy.per"}}) {
        Result other = checkertest::Run(kChecker, args, examples.string());
        EXPECT_EQ(other.status, 0) << other.err;
    }
}

} // namespace

// Names in the project file start from its own folder, so "main.per" becomes ai/main.per although
// the checker runs one level up. The rule in part.per needs both other entries: map-size 5 defines
// GIANT-MAP and opens the block, and LIMIT gives the parameter its value.
TEST_F(Checker, AProjectFileNamesTheStrategyAndItsOptions)
{
    std::filesystem::create_directories(m_dir / "ai");
    Write("ai/main.per", "(load \"part\")\n");
    Write("ai/part.per", "#load-if-defined GIANT-MAP\n(defrule (player-valid LIMIT) => (do-nothing))\n#end-if\n");
    Write("ai/korvax.json", R"({"topLevel": "main.per", "constants": {"LIMIT": 3},
                               "settings": {"map-size": 5}, "expandBlocks": true})");
    Result r = Check({"--project", "ai/korvax.json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Top-level file: ai/main.per\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  Map size: Giant\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  LIMIT = 3\n"), std::string::npos) << r.out;

    // The command line comes after the project: its settings win, and a
    // FILE given names the top-level file.
    r = Check({"--project", "ai/korvax.json", "-s", "map-size=1", "ai/part.per"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Top-level file: ai/part.per\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  Map size: Small\n"), std::string::npos) << r.out;

    // Each text has one fault, and only a part of the message is compared. The value 4294967296 is
    // 2^32, which would become 0 if it were cut down to 32 bits, so the range has to be checked
    // before the conversion.
    struct Bad {
        const char *json;
        const char *message;
    } bad[] = {
        {"{", "not valid JSON"},
        {R"({"topLevel": 5})", "\"topLevel\" must be a non-empty string"},
        {R"({"settings": {"size": 1}})", "unknown setting \"size\""},
        {R"({"constants": {"A": 1.5}})", "must be a 32-bit integer"},
        // Above the signed 64-bit range: once taken as -1.
        {R"({"constants": {"A": 18446744073709551615}})", "must be a 32-bit integer"},
        {R"({"settings": {"civ": 4294967296}})", "must be a 32-bit integer"},
        {R"({"extra": []})", "unknown key \"extra\""},
        {R"({})", "names no topLevel file"},
    };
    for (const Bad &b : bad) {
        Write("ai/korvax.json", b.json);
        // The same file is rewritten for each case. A faulty project counts as a usage error, with
        // status 2 and nothing on standard output.
        r = Check({"--project", "ai/korvax.json"});
        EXPECT_EQ(r.status, 2) << b.json;
        EXPECT_NE(r.err.find(b.message), std::string::npos) << b.json << "\n" << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A device is refused, not read without end.
    r = Check({"--project", "/dev/zero"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("/dev/zero: not a regular file"), std::string::npos) << r.err;
    // A read that fails (here a file of the process's own memory whose
    // first read gives EIO) is a read error, not an empty document.
    r = Check({"--project", "/proc/self/mem"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("/proc/self/mem: cannot be read: " + std::string(std::strerror(EIO))),
              std::string::npos)
        << r.err;
}

TEST_F(Checker, ProjectFileNamesAreTakenAsTheyAre)
{
    // "-" is the file of that name beside the project file, never standard
    // input, whatever the project file's own name.
    Write("-", "(defconst DASH 1)\n");
    Write("korvax.json", R"({"topLevel": "-"})");
    Result r = Check({"--project", "korvax.json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Top-level file: ./-\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Constants: 1\n"), std::string::npos) << r.out;

    struct Bad {
        std::string json;
        std::string message;
    } bad[] = {
        {R"({"topLevel": "a.per\u0000.txt"})", "\"topLevel\" holds a NUL character"},
        {R"({"extraFiles": ["x\u0000"]})", "\"extraFiles\" entry holds a NUL character"},
        {R"({"constants": {"A\u0000B": 1}})", "a constant's name holds a NUL character"},
        {R"({"topLevel": "a.per", "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nests arrays and objects deeper than 64 levels"},
    };
    for (const Bad &b : bad) {
        Write("korvax.json", b.json);
        r = Check({"--project", "korvax.json"});
        // The label is cut to 60 characters, as the last text is over 200,000 long.
        EXPECT_EQ(r.status, 2) << b.json.substr(0, 60);
        EXPECT_NE(r.err.find(b.message), std::string::npos) << b.json.substr(0, 60) << "\n" << r.err;
    }
}

// Standard input that fails or pauses: a folder is a read error (exit 2);
// a pipe left not to block by whoever shares it is read to its real end,
// so the wrong second line is found.
TEST_F(Checker, StandardInputIsReadToItsRealEndOrReportedAsUnreadable)
{
    // The child puts an open folder in the place of standard input. The open succeeds and only the
    // read fails, with EISDIR, so the error must be told apart from an empty script.
    Result r = checkertest::Run(kChecker, {"-"}, m_dir.string(), 120, [] {
        const int folder = open("/", O_RDONLY);
        dup2(folder, 0);
    });
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("standard input cannot be read: " + std::string(std::strerror(EISDIR))),
              std::string::npos)
        << r.err;

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The first line alone is a correct script, so a checker that stopped at the pause would end
    // with status 0. The 300 ms make it likely that a read finds the pipe empty but still open,
    // and only the second line brings the error the test expects.
    std::thread writer([&] {
        const std::string first = "(defrule (true) => (do-nothing))\n";
        EXPECT_EQ(write(ends[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string second = "(defrule (true) => (no-such-action))\n";
        EXPECT_EQ(write(ends[1], second.data(), second.size()), static_cast<ssize_t>(second.size()));
        close(ends[1]);
    });
    r = checkertest::Run(kChecker, {"-"}, m_dir.string(), 120, [&] {
        dup2(ends[0], 0);
        // The child inherits the writing end too. If it stayed open there, the pipe would never
        // come to its end, even after the writer thread had closed its own copy, and the checker
        // would wait for more.
        close(ends[1]);
        fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    });
    writer.join();
    // The reading end stays open here until the writer is done. If the checker ended early and no
    // reader were left, the second write would raise SIGPIPE and end the whole test program.
    close(ends[0]);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.err.find("no-such-action"), std::string::npos) << r.err;
}
