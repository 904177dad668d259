// SPDX-License-Identifier: MIT
// korvax-format as a process: its modes, exit statuses and messages, and
// that what it writes means what the original meant, as korvax-check sees
// both (--pretty-print and --tree).

#include "tests/checker/run.h"
#include "tests/support/scratchdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

using checkertest::Result;
using korvaxtest::ReadFile;
using korvaxtest::ScratchDir;

namespace {

// The build must define these three macros as path strings: the formatter and the checker to run,
// and the root of the source tree from which TheMeaningStays reads its sample scripts.
const std::string kFormat = KORVAX_FORMAT_PATH;
const std::string kCheck = KORVAX_CHECK_PATH;
const std::filesystem::path kSource = KORVAX_SOURCE_DIR;

// Starts the formatter as a process of its own and returns its exit status, standard output and
// standard error, so the tests judge what a caller of the tool sees. An empty cwd is the default,
// and the tests below pass full paths instead.
Result Format(const std::vector<std::string> &args, const std::string &cwd = {})
{
    return checkertest::Run(kFormat, args, cwd);
}

const char *const kUnformatted = "(defrule (true) => (x))\n";
const char *const kFormatted = "(defrule\n\t(true)\n=>\n\t(x)\n)\n";

// Two files give one stream, in the order of the arguments. The source must stay untouched,
// because without -i the result goes to standard output.
TEST(FormatTool, WritesTheFormattedTextToStandardOutput)
{
    ScratchDir dir;
    const std::string a = dir.Write("a.per", kUnformatted);
    const std::string b = dir.Write("b.per", "(defconst  x 1)\n");
    const Result r = Format({a, b});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(kFormatted) + "(defconst x 1)\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadFile(a), kUnformatted);
}

// Status 1 means that at least one file would change, and standard output names just those files,
// one path to a line. With the formatted file alone the status is 0 and nothing is printed.
TEST(FormatTool, CheckListsTheFilesThatWouldChange)
{
    ScratchDir dir;
    const std::string a = dir.Write("a.per", kUnformatted);
    const std::string b = dir.Write("b.per", kFormatted);
    Result r = Format({"--check", a, b});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, a + "\n");
    r = Format({"--check", b});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFile(a), kUnformatted);
}

TEST(FormatTool, DiffIsUnified)
{
    ScratchDir dir;
    const std::string a = dir.Write("a.per", "(defconst x 1)\n(defconst  y 2)\n(defconst z 3)\n");
    // Without --check, a difference is no failure: the status stays 0 although the second line
    // changes.
    Result r = Format({"--diff", a});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "--- " + a + "\n+++ " + a + " (formatted)\n@@ -1,3 +1,3 @@\n (defconst x 1)\n"
                     "-(defconst  y 2)\n+(defconst y 2)\n (defconst z 3)\n");
    // It applies with patch.
    const std::string patch = dir.Write("a.diff", r.out);
    // The file to patch is named as an operand, so patch does not have to work it out from the
    // header, where the new name carries the suffix " (formatted)".
    const Result applied = checkertest::Run("/usr/bin/patch", {"-s", a, patch});
    ASSERT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(ReadFile(a), "(defconst x 1)\n(defconst y 2)\n(defconst z 3)\n");
    // This text has no newline at its end and is otherwise formatted. The missing newline alone
    // counts as no change, for --diff and for --check.
    r = Format({"--diff", "--check", dir.Write("b.per", "(defconst x 1)")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST(FormatTool, InPlaceRewritesOnlyWhatChangesAndKeepsTheMode)
{
    ScratchDir dir;
    const std::string a = dir.Write("a.per", kUnformatted);
    const std::string b = dir.Write("b.per", kFormatted);
    // 0640 differs from the 0644 that a new file usually gets, so a rewrite that forgot to carry
    // the mode over would show.
    ASSERT_EQ(chmod(a.c_str(), 0640), 0);
    struct stat before{};
    // The inode number is taken before the run: replacing b.per by a new file would give it
    // another one.
    ASSERT_EQ(stat(b.c_str(), &before), 0);
    const Result r = Format({"-i", a, b});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFile(a), kFormatted);
    struct stat st{};
    ASSERT_EQ(stat(a.c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and keeps the permissions with the setuid,
    // setgid and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    struct stat after{};
    ASSERT_EQ(stat(b.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // not rewritten
}

TEST(FormatTool, StandardInput)
{
    ScratchDir dir;
    const std::string a = dir.Write("a.per", kUnformatted);
    // With sh -c, the first argument after the command text becomes $0 and the next $1, so the
    // shell runs the formatter with the script as its standard input. The quotes keep paths with
    // spaces whole.
    Result r = checkertest::Run("/bin/sh", {"-c", "\"$0\" - < \"$1\"", kFormat, a});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kFormatted);
    // Standard input has no name of its own, so the error must carry the one given by
    // --stdin-filename. The rule has no action after the arrow, hence the complaint that a
    // parenthesis was expected.
    r = checkertest::Run("/bin/sh", {"-c", "\"$0\" --stdin-filename named.per - < \"$1\"", kFormat,
                        dir.Write("bad.per", "(defrule (true) =>)")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "named.per(1): Parse error, Bison says: parse error, expecting `'(''.\n");
}

TEST(FormatTool, RangeFormatsTheCommandsOnTheLines)
{
    ScratchDir dir;
    const std::string a = dir.Write("a.per", "(defconst  a 1)\n(defconst  b 2)\n(defconst  c 3)\n");
    // The range 2:2 covers the second command alone. The whole file is still written, with the
    // double spaces of the first and third commands kept.
    const Result r = Format({"--range", "2:2", a});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "(defconst  a 1)\n(defconst b 2)\n(defconst  c 3)\n");
}

// A script that does not parse is left as it is, and its error is the one
// korvax-check gives.
TEST(FormatTool, ASyntaxErrorIsReportedAsTheCheckerDoes)
{
    ScratchDir dir;
    // The cases are a rule that is never closed, a stray $ in an action, and a file with nothing
    // but a comment, which is an error as well.
    for (const char *text : {"(defrule (true)\n=> (x)\n(defconst a 1)", "(defrule (nonsense) => (x $))",
                             "; nothing\n"}) {
        const std::string a = dir.Write("a.per", text);
        const Result r = Format({"-i", a});
        EXPECT_EQ(r.status, 2) << text;
        EXPECT_EQ(ReadFile(a), text);
        // With --all-errors the checker may print more than the formatter does, so the formatter's
        // message need only occur somewhere in its output. An empty message would be found in any
        // text, which is why it is ruled out first.
        const Result check = checkertest::Run(kCheck, {"--all-errors", a});
        ASSERT_FALSE(r.err.empty());
        EXPECT_NE(check.err.find(r.err), std::string::npos) << r.err << "\nchecker:\n" << check.err;
    }
}

TEST(FormatTool, UsageAndFileErrors)
{
    ScratchDir dir;
    const std::string a = dir.Write("a.per", kFormatted);
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "korvax-format: FILE is required\n"},
        {{"--range", "3:2", a}, "korvax-format: --range: '3:2' is not FIRST:LAST, two line numbers "
                                "from 1, FIRST <= LAST\n"},
        {{"--range", "0:2", a}, "korvax-format: --range: '0:2' is not FIRST:LAST, two line numbers "
                                "from 1, FIRST <= LAST\n"},
        {{"-i", "--check", a}, "korvax-format: -i rewrites the files: it goes with neither --check "
                               "nor --diff\n"},
        {{"-i", "-"}, "korvax-format: -i: standard input (-) has no file to rewrite\n"},
    };
    for (const auto &[args, message] : cases) {
        const Result r = Format(args);
        EXPECT_EQ(r.status, 2);
        // Just the start of the output is compared, so further text may follow the message.
        EXPECT_EQ(r.err.substr(0, message.size()), message);
    }
    Result r = Format({dir.Path("missing.per")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "korvax-format: can't read '" + dir.Path("missing.per") +
                         "': No such file or directory\n");
    r = Format({dir.Dir().string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "korvax-format: can't read '" + dir.Dir().string() + "': is a folder\n");
}

TEST(FormatTool, TheProjectFileSetsTheStyle)
{
    // The project file lies one folder above the script, so the formatter has to look upwards from
    // sub/ to find it. A blankLines of 0 removes the empty line between the commands.
    ScratchDir dir;
    dir.Write("korvax.json", R"({"format": {"indent": 2, "blankLines": 0}})");
    const std::string a = dir.Write("sub/a.per", "(defconst a 1)\n\n(defrule (true) => (x))\n");
    Result r = Format({a});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "(defconst a 1)\n(defrule\n  (true)\n=>\n  (x)\n)\n");
    // Each run is a new process and reads the project file afresh. The value "tabs" is refused,
    // since the word is "tab".
    dir.Write("korvax.json", R"({"format": {"indent": "tabs"}})");
    r = Format({a});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("\"indent\" must be \"tab\" or a number of spaces from 1 to 16"), std::string::npos)
        << r.err;
}

// The typed operands of the project's vocabulary files are formatted; a
// syntax error after one is the checker's, as read with them.
TEST(FormatTool, TheProjectsTypedOperands)
{
    ScratchDir dir;
    // Without a vocabulary the colon in g:5 is an invalid character. Once v.json declares g as a
    // typed operand, the same file parses and gets one space after the colon.
    const std::string a = dir.Write("a.per", "(defrule (goal g:5 1) => (x))\n");
    Result r = Format({a});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Invalid character(s) encountered: ':'."), std::string::npos) << r.err;
    dir.Write("v.json", R"({"options": {"typedOperands": [{"word": "g", "type": "AI_ptGoalId"}]}})");
    dir.Write("korvax.json", R"({"topLevel": "a.per", "vocabulary": ["v.json"]})");
    r = Format({a});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "(defrule\n\t(goal g: 5 1)\n=>\n\t(x)\n)\n");
    // A quoted string cannot follow the typed operand g:, and the expected error names the two
    // tokens that can.
    dir.Write("a.per", "(defrule (goal g: \"x\" 1) => (x))\n");
    r = Format({a});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("a.per(1): Parse error, Bison says: parse error, expecting `TOK_SYMBOL' or "
                         "`TOK_INTEGER'."),
              std::string::npos)
        << r.err;
}

TEST(FormatTool, VerboseSaysWhichLineEndWasKept)
{
    ScratchDir dir;
    // Two lines end in CR LF and one in LF, so CR LF wins by two to one. The commands are already
    // formatted, so the last line end alone makes --check return 1.
    const std::string a = dir.Write("a.per", "(defconst a 1)\r\n(defconst b 2)\r\n(defconst c 3)\n");
    const Result r = Format({"--verbose", "--check", a});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, a + ": mixed LF and CR LF line ends; CR LF, the majority, is written\n" + a +
                         ": formatted\n");
}

// What korvax-check makes of the formatted text is what it makes of the
// original: the same pretty-print and the same tree.
TEST(FormatTool, TheMeaningStays)
{
    ScratchDir dir;
    for (const char *name : {"economy.per", "military.per", "strategy.per"})
        dir.Write(name, ReadFile(kSource / "examples" / name));
    // Both long names hold the text of economy.per. The same neighbours are copied next to the
    // formatted script below, so that u.per is the one file that differs between the two folders.
    for (const char *name : {"military-extra-long-file-name.per", "economy-extra-long-file-name.per"})
        dir.Write(name, ReadFile(kSource / "examples" / "economy.per"));
    const std::string original = dir.Write("u.per", ReadFile(kSource / "tests/format/unformatted.per"));
    const Result formatted = Format({original});
    ASSERT_EQ(formatted.status, 0) << formatted.err;
    const std::string copy = dir.Write("copy/u.per", formatted.out);
    for (const char *name : {"economy.per", "military.per", "military-extra-long-file-name.per",
                             "economy-extra-long-file-name.per"})
        dir.Write(std::string("copy/") + name, ReadFile(dir.Path(name)));
    for (const std::vector<std::string> &mode :
         {std::vector<std::string>{"--pretty-print"}, {"--tree"}, {"--pretty-print", "-s", "deathmatch=1"},
          {"--tree", "--all-branches", "--no-expand"}}) {
        std::vector<std::string> args = mode;
        // The fixed seed makes random choices come out alike in both runs. The relative name, with
        // the folder set as working directory, keeps differing paths out of the output.
        args.insert(args.end(), {"--seed", "7", "u.per"});
        const Result a = checkertest::Run(kCheck, args, dir.Dir().string());
        const Result b = checkertest::Run(kCheck, args, dir.Path("copy"));
        ASSERT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(a.out, b.out);
        // Two empty outputs would also be equal, so the comparison counts only if there is
        // something to compare.
        EXPECT_FALSE(a.out.empty());
    }
}

} // namespace
