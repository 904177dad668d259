// SPDX-License-Identifier: MIT
// korvax-check with the language options of vocabulary files: each option
// off gives the built-in language's error, on it is accepted, and the tree
// and the pretty-print show what was read; the generated parser (every
// error) and files read side by side (--jobs) read it the same.
#include "run.h"

#include "tests/support/scratchdir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using checkertest::Result;

// Drives the korvax-check program on small scripts written to a scratch folder, and compares its
// exit status, its standard error and pieces of its standard output. A table of cases feeds one
// loop, which runs a script without its option, with it, and twice more in other modes whose
// output must equal that of the run with the option. Two further tests spell out the whole error
// text of one script each, for string constants and for loads read in place. The child works in
// the scratch folder, so scripts and expected messages use bare file names.
const std::string kChecker = KORVAX_CHECK_PATH;

struct Case {
    const char *name;
    // Pasted into the JSON text as it stands, so it has to be a complete object, braces included.
    const char *options; // the vocabulary file's "options" object
    std::vector<std::pair<const char *, const char *>> files; // main.per first
    // Compared with the whole of standard error once a newline is added, so no second message may
    // follow it.
    const char *off;     // the first error without the option
    const char *show;    // --tree or --pretty-print
    // Each string is searched for by itself, so their order is not checked; lines that must stand
    // next to each other share one string.
    std::vector<const char *> shown; // what that output holds with the option
};

const Case kCases[] = {
    {"a backslash in a load name separates folders",
     R"({"backslashLoadNames": true})",
     {{"main.per", "(load \"sub\\start\")\n(load \"sub\\\\deeper\\\\end\")\n"},
      {"sub/start.per", "(defconst S1 1)\n"},
      {"sub/deeper/end.per", "(defconst S2 2)\n"}},
     "substart.per: No such file or directory",
     "--tree",
     {"load command: sub\\start.per\n      command list: 1 commands\n        defconst command: S1 = 1",
      "load command: sub\\deeper\\end.per\n"}},
    {"a missing load is found when case is ignored, and the name found is shown",
     R"({"caseInsensitiveLoads": true})",
     {{"main.per", "(load \"gathering\")\n(load \"sub/Other\")\n"},
      {"Gathering.per", "(defconst G1 1)\n"},
      {"SUB/other.per", "(defconst G2 2)\n"}},
     "gathering.per: No such file or directory",
     "--pretty-print",
     {";gathering.per (read as Gathering.per)\n;sub/Other.per (read as SUB/other.per)\n",
      ";START gathering.per *", "(defconst G1 1)"}},
    {"string constants, usable where a string is, also through another constant",
     R"({"stringConstants": true})",
     {{"main.per", "(defconst greeting \"hello\")\n(defconst again greeting)\n"
                   "(defrule (true) => (chat-to-all greeting) (chat-local-to-self again))\n"}},
     "main.per(1): Parse error, Bison says: parse error, expecting `TOK_SYMBOL' or `TOK_INTEGER'.",
     "--tree",
     {"    defconst command: greeting = \"hello\"\n    defconst command: again = \"hello\"\n",
      "action: chat-to-all\n          expression list: 1 expressions\n            string: hello\n"}},
    {"string constants in the pretty-print: their commands and their texts",
     R"({"stringConstants": true})",
     {{"main.per", "(defconst n 1)\n(defconst greeting \"hello\")\n(defrule (true) => (chat-to-all greeting))\n"}},
     "main.per(2): Parse error, Bison says: parse error, expecting `TOK_SYMBOL' or `TOK_INTEGER'.",
     "--pretty-print",
     {";n = 1\n;greeting = \"hello\"\n", "\n(defconst greeting \"hello\")\n", "\t(chat-to-all \"hello\")\n"}},
    {"loads read where they stand: a loaded file's constants are known after its load, "
     "through a chain of loads and with the constants before the load known there",
     R"({"loadsInPlace": true})",
     {{"main.per", "(defconst base 3)\n(load \"values\")\n"
                   "(defrule (true) => (set-goal my-goal 1) (set-goal derived deep-goal))\n(load \"main\")\n"},
      {"values.per", "(defconst my-goal 5)\n(defconst derived base)\n(load \"deep\")\n"},
      {"deep.per", "(defconst deep-goal 7)\n"}},
     "main.per(3): Unknown symbol: 'my-goal'.",
     "--tree",
     {"        defconst command: derived = 3\n        load command: deep.per\n",
      "            integer: 5\n            integer: 1\n",
      "            integer: 3\n            integer: 7\n"}},
    {"loads read where they stand, in the order read",
     R"({"loadsInPlace": true})",
     {{"main.per", "(load \"values\")\n(defrule (true) => (set-goal my-goal 1))\n"},
      {"values.per", "(defconst my-goal 5)\n"}},
     "main.per(2): Unknown symbol: 'my-goal'.",
     "--pretty-print",
     {";Files:  ****************************************************************"
      "**\n;values.per\n;main.per\n"}},
    {"extra names after the block directives: defines that never hold",
     R"({"directiveSymbols": ["UP-EXTENSION", "DEATH-MATCH"]})",
     {{"main.per", "#load-if-defined UP-EXTENSION\n(defconst U 1)\n#else\n(defconst U 2)\n#end-if\n"
                   "#load-if-not-defined UP-EXTENSION\n(defconst V 3)\n#end-if\n"}},
     "main.per(1): Unknown symbol: 'UP-EXTENSION'.",
     "--tree",
     {"  command list: 2 commands\n    defconst command: U = 2\n    defconst command: V = 3\n"}},
};

// Takes every row through four runs; the checks are EXPECTs, so one failing row does not hide the
// others.
TEST(LanguageOptions, EachIsRefusedOffAndReadAsWrittenOn)
{
    for (const Case &c : kCases) {
        const korvaxtest::ScratchDir dir("korvax-option-");
        for (const auto &[name, text] : c.files)
            dir.Write(name, text);
        // v.json lies in the folder during the run without the option too, but is not named there,
        // so its mere presence must change nothing.
        dir.Write("v.json", std::string("{\"options\": ") + c.options + "}");
        const std::string at = dir.Dir().string();
        auto run = [&](std::vector<std::string> args) {
            args.insert(args.begin(), "--no-project");
            args.push_back("main.per");
            return checkertest::Run(kChecker, args, at);
        };
        const Result off = run({});
        // Status 1 means errors in the script; a refused vocabulary file gives 2, as
        // vocabulary_test.cpp expects.
        EXPECT_EQ(off.status, 1) << c.name;
        EXPECT_EQ(off.err, std::string(c.off) + "\n") << c.name;

        const Result on = run({"--vocabulary", "v.json", c.show});
        EXPECT_EQ(on.status, 0) << c.name << ": " << on.err;
        for (const char *text : c.shown)
            EXPECT_NE(on.out.find(text), std::string::npos) << c.name << ": " << text << "\n" << on.out;
        // Every error collected (the generated parser reads every file), and
        // the files read on three threads: the same.
        for (const std::vector<std::string> &mode :
             {std::vector<std::string>{"--all-errors"}, {"--jobs", "3"}}) {
            std::vector<std::string> args = {"--vocabulary", "v.json", c.show};
            // The mode goes in front of the shared options: for --jobs the child gets --no-project
            // --jobs 3 --vocabulary v.json, then the row's show option and main.per.
            args.insert(args.begin(), mode.begin(), mode.end());
            const Result same = run(args);
            EXPECT_EQ(same.status, 0) << c.name << " " << mode[0] << ": " << same.err;
            // The whole output is compared here, so a change in the order of the files between the
            // modes fails too.
            EXPECT_EQ(same.out, on.out) << c.name << " " << mode[0];
        }
    }
}

// What string constants refuse, every error collected: a constant is a
// number's or a text's for the whole analysis, and a text is judged where it
// is used as a string is.
TEST(LanguageOptions, StringConstantsAreJudgedWhereUsed)
{
    const korvaxtest::ScratchDir dir("korvax-option-");
    dir.Write("v.json", R"({"options": {"stringConstants": true}})");
    dir.Write("main.per", "(defconst greeting \"hello\")\n(defconst n 1)\n(defconst greeting 2)\n"
                          "(defconst n \"one\")\n(defrule (true) => (set-goal greeting 1))\n"
                          "(defconst true \"x\")\n");
    const Result r = checkertest::Run(
        kChecker, {"--no-project", "--vocabulary", "v.json", "--all-errors", "main.per"}, dir.Dir().string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "main.per(3): Duplicate symbol: 'greeting'.\n"
                     "main.per(4): Duplicate symbol: 'n'.\n"
                     "main.per(5): Wrong parameter: 'hello'.\n"
                     "main.per(6): Duplicate symbol: 'true'.\n"
                     "4 errors (4 distinct)\n");
}

// What loads read where they stand leave as they were: a load inside a
// block is read after its file (the note says so); a loaded file's errors
// come where it is read, and a missing one is reported at its load.
TEST(LanguageOptions, LoadsReadWhereTheyStandReportWhereTheyAreRead)
{
    const korvaxtest::ScratchDir dir("korvax-option-");
    dir.Write("v.json", R"({"options": {"loadsInPlace": true}})");
    dir.Write("main.per", "(defrule (true) => (set-goal g1 1))\n"
                          "(load \"bad\")\n(load \"missing\")\n(defrule (true) => (set-goal g1 1))\n"
                          "#load-if-not-defined DEATH-MATCH\n(load \"inblock\")\n#end-if\n"
                          "(defrule (true) => (set-goal g2 1))\n");
    dir.Write("bad.per", "(defconst g1 1)\n(defrule (true) => (nothing))\n");
    dir.Write("inblock.per", "(defconst g2 2)\n");
    auto run = [&](const char *format) {
        return checkertest::Run(kChecker,
                                {"--no-project", "--vocabulary", "v.json", "--format", format, "main.per"},
                                dir.Dir().string());
    };
    Result r = run("text");
    EXPECT_EQ(r.status, 1);
    // The text format stops at the first error here, while gcc below lists all four with otherwise
    // the same options.
    EXPECT_EQ(r.err, "main.per(1): Unknown symbol: 'g1'.\n");
    r = run("gcc");
    EXPECT_EQ(r.err, "main.per:1:30: error: Unknown symbol: 'g1'. [K007]\n"
                     "bad.per:1:11: note: 'g1' is defined in 'bad.per' line 1, which is loaded at "
                     "line 2, after this use\n"
                     "bad.per:2:21: error: Unknown symbol: 'nothing'. [K007]\n"
                     "main.per:2:7: note: 'bad.per' is loaded here\n"
                     "main.per:8:30: error: Unknown symbol: 'g2'. [K007]\n"
                     "inblock.per:1:11: note: 'g2' is defined in 'inblock.per' line 1, which is "
                     "loaded at line 6 and read only after this file\n"
                     "main.per:3:7: error: missing.per: No such file or directory [K015]\n"
                     "4 errors (4 distinct)\n");
}

} // namespace
