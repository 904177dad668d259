// SPDX-License-Identifier: MIT
// korvax-check's diagnostic formats end to end: the same errors in every
// format, documents parsed back, standard input, several files, colour and
// the limits of --max-errors and --all-branches.
#include "run.h"

#include "tests/support/scratchdir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using checkertest::Result;
using nlohmann::json;

// Runs the built checker as a separate process on small scripts and compares its exit status,
// standard output and standard error with literal text or with parsed JSON. The fixture writes
// main.per and sub.per before each test body, so the tests that use main.per see one set of five
// errors and differ mainly in their options. Statuses are part of what is checked: 0 for a correct
// strategy, 1 for errors in a script, 2 for a command line that is refused. Expected positions are
// worked out by hand from the script literals, so a change to a script moves the columns in the
// tests that read it.
const std::string kChecker = KORVAX_CHECK_PATH;

// googletest builds a new fixture object for each test, so every test has its own ScratchDir
// object and writes its scripts again.
class Formats : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three errors in main.per, one in a file it loads, one file missing.
        Write("main.per", "(defrule (Food-amount > 5) => (do-nothing))\n"
                          "(defrule (true) => (chat-local \"a\x01\" 1))\n"
                          "(load \"sub\")\n(load \"gone\")\n"
                          "(defrule (true) => (do-nothing)");
        // The byte e9 followed by a quote is not valid UTF-8, which makes this a Latin-1 script.
        // It shows which formats pass the byte through and which convert it to c3 a9.
        Write("sub.per", "(defrule (true) => (build \"h\xe9\"))\n");
    }
    // Writing a name again replaces its text; the project tests rely on this to run the same path
    // first without and then with an error.
    void Write(const std::string &name, const std::string &text) const
    {
        m_scratch.Write(name, text);
    }

    // Runs in the scratch directory, so scripts are named by relative paths and the expected
    // output holds no temporary path. Arguments travel as a list, so a name with a space or a line
    // break stays one argument.
    Result Check(const std::vector<std::string> &args) const
    {
        return checkertest::Run(kChecker, args, m_dir.string());
    }

    // The checker with standard input read from the file named input.
    Result CheckWithInput(const std::string &input, std::vector<std::string> args) const
    {
        // The shell takes the first word after the command string as $0 and the others as $@, so
        // the checker's path goes third and its own arguments follow unchanged. The input name is
        // pasted into the command unquoted and must be free of spaces and shell characters. With
        // exec the checker takes the shell's place, so the status returned is its own.
        args.insert(args.begin(), {"-c", "exec \"$0\" \"$@\" < " + input, kChecker});
        return checkertest::Run("/bin/sh", args, m_dir.string());
    }

    // Must be declared before m_dir: members are initialised in declaration order, and m_dir is
    // read from this one.
    const korvaxtest::ScratchDir m_scratch{"korvax-formats-"};
    const std::filesystem::path m_dir = m_scratch.Dir();
};

const char *const kGcc =
    "main.per:1:11: error: Unknown symbol: 'Food-amount'. [K007]\n"
    "main.per:1:11: note: did you mean 'food-amount'?\n"
    "main.per:1:11: note: did you mean 'wood-amount'?\n"
    "main.per:2:20: error: Wrong number of parameters for 'chat-local'. [K008]\n"
    "main.per:5:1: error: Parse error, Bison says: parse error, expecting `'('' or `')''. "
    "[K001]\n"
    "main.per:5:32: note: the file ends here\n"
    "sub.per:1:27: error: Wrong parameter: 'h\xe9'. [K009]\n"
    "main.per:3:7: note: 'sub.per' is loaded here\n"
    "main.per:4:7: error: gone.per: No such file or directory [K015]\n"
    "5 errors (5 distinct)\n";

// Text and gcc leave standard output empty when there are errors; everything goes to standard
// error.
TEST_F(Formats, TextAndGccOnStandardError)
{
    // Without --all-errors the text format stops after the first error and writes no count.
    Result first = Check({"main.per"});
    EXPECT_EQ(first.status, 1);
    EXPECT_EQ(first.out, "");
    EXPECT_EQ(first.err, "main.per(1): Unknown symbol: 'Food-amount'.\n");

    Result all = Check({"--all-errors", "main.per"});
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.out, "");
    EXPECT_EQ(all.err, "main.per(1): Unknown symbol: 'Food-amount'.\n"
                       "main.per(2): Wrong number of parameters for 'chat-local'.\n"
                       "main.per(5): Parse error, Bison says: parse error, expecting `'('' or "
                       "`')''.\n"
                       "sub.per(1): Wrong parameter: 'h\xe9'.\n"
                       "main.per(4): gone.per: No such file or directory\n"
                       "5 errors (5 distinct)\n");

    // The gcc format lists every error without being given --all-errors.
    Result gcc = Check({"--format", "gcc", "main.per"});
    EXPECT_EQ(gcc.status, 1);
    EXPECT_EQ(gcc.out, "");
    EXPECT_EQ(gcc.err, kGcc);
    EXPECT_EQ(Check({"--format", "gcc", "--color", "never", "main.per"}).err, kGcc);
}

// Colour codes are matched as fragments, since only the marked words change and the plain text is
// already compared in full through kGcc.
TEST_F(Formats, GccColoursOnlyWhenAsked)
{
    Result always = Check({"--format", "gcc", "--color", "always", "main.per"});
    EXPECT_NE(always.err.find("\033[1;31merror:\033[0m"), std::string::npos) << always.err;
    // The suggested name has a colour of its own inside the quotes, so the fragment ends at the
    // name and says nothing of the reset that follows.
    EXPECT_NE(always.err.find("\033[1;36mnote:\033[0m did you mean '\033[1;32mfood-amount"),
              std::string::npos)
        << always.err;
    // Standard error is a pipe here: auto never colours.
    EXPECT_EQ(Check({"--format", "gcc", "--color", "auto", "main.per"}).err, kGcc);
}

// Annotations are workflow commands, which GitHub reads from the output one per line. Hence the
// suggestions are joined to the message with %0A instead of standing on lines of their own, and
// neither the load note nor a closing count appears.
TEST_F(Formats, GithubAnnotations)
{
    Result r = Check({"--format", "github", "main.per"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    // End columns are exclusive: 'Food-amount' starts at 11 and has 11 characters, giving 22. K008
    // covers the whole command from its parenthesis, 20 to 39. The Latin-1 byte of sub.per arrives
    // as UTF-8.
    EXPECT_EQ(r.out,
              "::error file=main.per,line=1,col=11,endLine=1,endColumn=22,title=K007 "
              "unknown-symbol::Unknown symbol: 'Food-amount'.%0Adid you mean 'food-amount'?"
              "%0Adid you mean 'wood-amount'?\n"
              "::error file=main.per,line=2,col=20,endLine=2,endColumn=39,title=K008 "
              "wrong-parameter-count::Wrong number of parameters for 'chat-local'.\n"
              "::error file=main.per,line=5,col=1,endLine=5,endColumn=2,title=K001 "
              "syntax-error::Parse error, Bison says: parse error, expecting `'('' or `')''.\n"
              "::error file=sub.per,line=1,col=27,endLine=1,endColumn=31,title=K009 "
              "wrong-parameter::Wrong parameter: 'h\xc3\xa9'.\n"
              "::error file=main.per,line=4,col=7,endLine=4,endColumn=13,title=K015 "
              "cannot-open-file::gone.per: No such file or directory\n");
}

// The script holds a terminal control sequence. Text repeats the byte as it is, while gcc and
// github write it as the four visible characters \x1b.
TEST_F(Formats, ControlBytesAreEscapedOutsideText)
{
    Write("ctl.per", "(defrule (true) => (build \"\x1b[2J\"))\n");
    EXPECT_EQ(Check({"--all-errors", "ctl.per"}).err,
              "ctl.per(1): Wrong parameter: '\x1b[2J'.\n1 error (1 distinct)\n");
    EXPECT_EQ(Check({"--format", "gcc", "ctl.per"}).err,
              "ctl.per:1:27: error: Wrong parameter: '\\x1b[2J'. [K009]\n1 error (1 distinct)\n");
    EXPECT_NE(Check({"--format", "github", "ctl.per"}).out.find("'\\x1b[2J'"),
              std::string::npos);
    Result r = Check({"--format", "json", "ctl.per"});
    // The raw byte must not occur in the document, yet parsing has to give it back: the JSON
    // string escapes it and loses nothing.
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(json::parse(r.out)["files"][0]["diagnostics"][0]["message"],
              "Wrong parameter: '\x1b[2J'.");
}

// One wrong file among several makes the status 1, although good.per has its own entry marked
// correct. Entries follow the order of the command line.
TEST_F(Formats, JsonParsesBackWithEveryField)
{
    Write("good.per", "(defconst one 1)\n(defrule (true) => (do-nothing))\n");
    Result r = Check({"--format", "json", "main.per", "good.per"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    const json document = json::parse(r.out);
    EXPECT_EQ(document["version"], 1);
    ASSERT_EQ(document["files"].size(), 2u);

    const json &bad = document["files"][0];
    EXPECT_EQ(bad["file"], "main.per");
    EXPECT_EQ(bad["correct"], false);
    // Two files were read, main.per and sub.per; gone.per could not be opened and is not counted.
    EXPECT_EQ(bad["summary"], json::parse(R"({"files": 2, "constants": 0})"));
    ASSERT_EQ(bad["diagnostics"].size(), 5u);
    // Compared as a whole object, so a member added, dropped or renamed fails here and not only a
    // changed value.
    EXPECT_EQ(bad["diagnostics"][0], json::parse(R"({
        "file": "main.per", "line": 1,
        "range": {"line": 1, "column": 11, "endLine": 1, "endColumn": 22},
        "severity": "error", "code": "K007", "name": "unknown-symbol",
        "message": "Unknown symbol: 'Food-amount'.",
        "analyzerMessage": "main.per(1): Unknown symbol: 'Food-amount'.",
        "suggestions": ["food-amount", "wood-amount"],
        "related": []})"));
    // Latin-1 bytes of the script arrive as their characters.
    EXPECT_EQ(bad["diagnostics"][3]["message"], "Wrong parameter: 'h\xc3\xa9'.");
    // The related range covers the quoted name in the load command: "sub" with its quotes is five
    // characters from column 7, so it ends at 12.
    EXPECT_EQ(bad["diagnostics"][3]["related"], json::parse(R"([{"file": "main.per",
        "range": {"line": 3, "column": 7, "endLine": 3, "endColumn": 12},
        "message": "'sub.per' is loaded here"}])"));
    EXPECT_EQ(bad["diagnostics"][4]["code"], "K015");

    const json &good = document["files"][1];
    EXPECT_EQ(good["correct"], true);
    EXPECT_EQ(good["summary"], json::parse(R"({"files": 1, "constants": 1})"));
    EXPECT_TRUE(good["diagnostics"].empty());

    Result correct = Check({"--format", "json", "good.per"});
    EXPECT_EQ(correct.status, 0);
    EXPECT_EQ(json::parse(correct.out)["files"][0]["correct"], true);
}

// Checks by hand the parts of SARIF that its readers depend on; the document is not run through a
// schema validator.
TEST_F(Formats, SarifHasWhatTheSchemaRequires)
{
    Result r = Check({"--format", "sarif", "main.per"});
    EXPECT_EQ(r.status, 1);
    const json log = json::parse(r.out);
    EXPECT_EQ(log["version"], "2.1.0");
    ASSERT_EQ(log["runs"].size(), 1u);
    const json &run = log["runs"][0];
    const json &driver = run["tool"]["driver"];
    EXPECT_EQ(driver["name"], "korvax-check");
    // One rule for each code from K000 to K016, whether or not the run reported it, so a new code
    // changes this number.
    ASSERT_EQ(driver["rules"].size(), 17u);
    for (std::size_t i = 0; i < driver["rules"].size(); ++i) {
        EXPECT_TRUE(driver["rules"][i]["id"].is_string());
        EXPECT_TRUE(driver["rules"][i]["shortDescription"]["text"].is_string());
    }
    ASSERT_EQ(run["results"].size(), 5u);
    for (const json &result : run["results"]) {
        ASSERT_TRUE(result["message"]["text"].is_string()) << result;
        // A result names its rule twice, by id and by position in the rules array. Both must lead
        // to the same rule, or a reader would show the wrong description.
        const int index = result["ruleIndex"];
        EXPECT_EQ(driver["rules"][static_cast<std::size_t>(index)]["id"], result["ruleId"]);
        const json &location = result["locations"][0]["physicalLocation"];
        EXPECT_TRUE(location["artifactLocation"]["uri"].is_string()) << result;
        EXPECT_GE(location["region"]["startLine"], 1) << result;
        // Errors without suggestions may have no fixes member, and indexing a const json with an
        // absent key is not allowed, so value() supplies an empty array instead.
        for (const json &fix : result.value("fixes", json::array())) {
            EXPECT_TRUE(fix["artifactChanges"][0]["artifactLocation"]["uri"].is_string());
            // A fix replaces exactly the range the error marks, so applying it leaves the text
            // around the name alone.
            EXPECT_EQ(fix["artifactChanges"][0]["replacements"][0]["deletedRegion"],
                      location["region"]);
        }
    }
    const json &first = run["results"][0];
    EXPECT_EQ(first["ruleId"], "K007");
    // One fix for each suggestion, in the same order as the gcc notes: food-amount, then
    // wood-amount.
    EXPECT_EQ(first["fixes"].size(), 2u);
    EXPECT_EQ(first["fixes"][0]["artifactChanges"][0]["replacements"][0]["insertedContent"]
                   ["text"],
              "food-amount");
    EXPECT_EQ(run["results"][3]["relatedLocations"][0]["message"]["text"],
              "'sub.per' is loaded here");

    // Names become URI references.
    Write("a b%.per", "(defrule (true) => (x))\n");
    // The space becomes %20 and the percent sign %25; left bare, the percent sign would read as
    // the start of an escape.
    const json spaced = json::parse(Check({"--format", "sarif", "a b%.per"}).out);
    EXPECT_EQ(spaced["runs"][0]["results"][0]["locations"][0]["physicalLocation"]
                    ["artifactLocation"]["uri"],
              "a%20b%25.per");
}

TEST_F(Formats, StandardInputNamedAndLoadingBesideItsName)
{
    std::filesystem::create_directory(m_dir / "dir");
    Write("dir/part.per", "(defrule (true) => (bad))\n");
    Write("input.txt", "(load \"part\")\n(defrule (true) => (worse))\n");
    Result r = CheckWithInput("input.txt", {"--format", "gcc", "--stdin-filename",
                                            "dir/main.per", "-"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "dir/main.per:2:21: error: Unknown symbol: 'worse'. [K007]\n"
                     "dir/part.per:1:21: error: Unknown symbol: 'bad'. [K007]\n"
                     "dir/main.per:1:7: note: 'dir/part.per' is loaded here\n"
                     "2 errors (2 distinct)\n");

    Write("ok.txt", "(defrule (true) => (do-nothing))\n");
    // With no name given, the summary calls the input <stdin>.
    Result ok = CheckWithInput("ok.txt", {"-"});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.out.find("Top-level file: <stdin>\n"), std::string::npos) << ok.out;
}

// Each FILE starts from a fresh state. b.per does not see the constant of the a.per before it, and
// the second a.per does not find x already defined.
TEST_F(Formats, SeveralFilesEachItsOwnStrategy)
{
    Write("a.per", "(defconst x 1)\n(defrule (true) => (do-nothing))\n");
    Write("b.per", "(defrule (goal x 1) => (do-nothing))\n");
    // x is a.per's constant only: b.per does not know it.
    Result r = Check({"a.per", "b.per", "a.per"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "b.per(1): Unknown symbol: 'x'.\n");
    const std::string summary = Check({"a.per"}).out;
    // The correct files write their summaries to standard output and b.per adds nothing there.
    // Comparing with a run of a.per alone keeps the summary's wording out of this test.
    EXPECT_EQ(r.out, summary + summary);
    EXPECT_EQ(Check({"a.per", "a.per"}).status, 0);
}

// The first main.per alone reaches the limit of 2, so its other three errors and the whole second
// FILE stay silent. The closing line counts the errors written, not those the scripts hold. The
// two notes of the first error do not use up the limit.
TEST_F(Formats, MaxErrorsCountsAcrossFiles)
{
    Result r = Check({"--format", "gcc", "--max-errors", "2", "main.per", "main.per"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "main.per:1:11: error: Unknown symbol: 'Food-amount'. [K007]\n"
                     "main.per:1:11: note: did you mean 'food-amount'?\n"
                     "main.per:1:11: note: did you mean 'wood-amount'?\n"
                                      "main.per:2:20: error: Wrong number of parameters for 'chat-local'. "
                     "[K008]\n"
                     "2 errors (2 distinct)\n");
}

// The default text mode reports one error per FILE: --max-errors counts
// them across the FILEs too, and the FILEs after the limit are not read.
TEST_F(Formats, MaxErrorsCountsTheFirstErrorOfEachFile)
{
    Write("a.per", "(defrule (true) => (bad-a))\n");
    Write("b.per", "(defrule (true) => (bad-b))\n");
    Write("c.per", "(defrule (true) => (bad-c))\n");
    // Each file would give one error, so a.per and b.per make the two and c.per is not reported.
    Result r = Check({"--max-errors", "2", "a.per", "b.per", "c.per"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "a.per(1): Unknown symbol: 'bad-a'.\nb.per(1): Unknown symbol: 'bad-b'.\n");
    r = Check({"--max-errors", "1", "a.per", "b.per", "c.per"});
    EXPECT_EQ(r.err, "a.per(1): Unknown symbol: 'bad-a'.\n");
}

// The draw takes good.per for 45 in 100, bad.per for 45, and the last name for the remaining 10,
// so a run passes 55 times in 100.
TEST_F(Formats, AllBranchesDoesNotDependOnTheDraw)
{
    Write("lr.per", "(load-random 45 \"good\" 45 \"bad\" \"good\")\n");
    Write("good.per", "(defrule (true) => (do-nothing))\n");
    Write("bad.per", "(defrule (true) => (bad))\n");
    bool passed = false, failed = false;
    // Ten fixed seeds must show both outcomes; otherwise the runs with --all-branches would prove
    // nothing. If the random generator changes, this range may need other seeds.
    for (int seed = 1; seed <= 10; ++seed) {
        const std::string s = std::to_string(seed);
        const int status = Check({"--seed", s, "lr.per"}).status;
        passed = passed || status == 0;
        failed = failed || status == 1;
        // bad.per is read for every seed, and its one error comes out the same each time.
        Result all = Check({"--seed", s, "--all-branches", "lr.per"});
        EXPECT_EQ(all.status, 1) << s;
        EXPECT_EQ(all.err, "bad.per(1): Unknown symbol: 'bad'.\n") << s;
    }
    EXPECT_TRUE(passed && failed) << "the draw alone should decide without --all-branches";
}

// The number in the heading and the place of the mark are counted differently. 'trian' starts at
// byte 25, but the mark line has a tab and 22 spaces, 23 columns, because the two bytes of the
// accented letter take one place on screen.
TEST_F(Formats, TtyQuotesTheLineAndMarksTheRange)
{
    // A tab stays a tab under the line; a two-byte character is one column.
    Write("t.per", "(defrule (true)\n\t=> (chat-to-all \"\xc3\xa9\") (trian 1))\n(load \"gone\")\n");
    Result r = Check({"--format", "tty", "t.per"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The mark is a caret and then tildes, as wide as the range: five for trian, six for "gone"
    // with its quotes.
    EXPECT_EQ(r.err, "t.per:2:25: error: Unknown symbol: 'trian'. [K007]\n"
                     "   2 | \t=> (chat-to-all \"\xc3\xa9\") (trian 1))\n"
                     "     | \t                      ^~~~~\n"
                     "t.per:2:25: note: did you mean 'train'?\n"
                     "t.per:3:7: error: gone.per: No such file or directory [K015]\n"
                     "   3 | (load \"gone\")\n"
                     "     |       ^~~~~~\n"
                     "2 errors (2 distinct)\n");
    // gcc stays without excerpts.
    EXPECT_EQ(Check({"--format", "gcc", "t.per"}).err,
              "t.per:2:25: error: Unknown symbol: 'trian'. [K007]\n"
              "t.per:2:25: note: did you mean 'train'?\n"
              "t.per:3:7: error: gone.per: No such file or directory [K015]\n"
              "2 errors (2 distinct)\n");
}

// Whatever separator the load uses, each format must name the file with slashes, so that editors
// and GitHub can find it.
TEST_F(Formats, ALoadThroughABackslashIsNamedWithSlashes)
{
    std::filesystem::create_directory(m_dir / "dir");
    Write("dir/part.per", "(defrule (true) => (bad))\n");
    // The four backslashes of this literal are two in the script.
    Write("b.per", "(load \"dir\\\\part\")\n");
    // The places; the messages quote the load as it is written.
    const struct {
        const char *format;
        // Which stream to search: gcc and tty report on standard error, the other three on
        // standard output.
        bool toStdout;
        // The json and sarif places are searched in the raw text, so they also depend on the
        // single space the writer puts after a colon.
        const char *place;
    } formats[] = {{"gcc", false, "\ndir/part.per:1:21: error"},
                   {"tty", false, "\ndir/part.per:1:21: error"},
                   {"github", true, "::error file=dir/part.per,"},
                   {"json", true, "\"file\": \"dir/part.per\""},
                   {"sarif", true, "\"uri\": \"dir/part.per\""}};
    for (const auto &f : formats) {
        Result r = Check({"--format", f.format, "b.per"});
        // The added line break lets a place that begins with one match on the first line too, and
        // makes sure the path starts its line and is not the tail of a longer one.
        const std::string text = "\n" + (f.toStdout ? r.out : r.err);
        EXPECT_NE(text.find(f.place), std::string::npos) << f.format << ": " << text;
    }
}

// In a property a comma would start the next one, a colon could end the list and a line break
// would end the command, so they become %2C, %3A, %0D and %0A. The percent sign becomes %25, so
// that a name holding %0A is not taken for a break. The colon in the message stays as it is.
TEST_F(Formats, GithubEscapesLineBreaksAndSeparators)
{
    Write("a\r\nb,c:d%.per", "(defrule (true) => (x))\n");
    Result r = Check({"--format", "github", "a\r\nb,c:d%.per"});
    EXPECT_EQ(r.out, "::error file=a%0D%0Ab%2Cc%3Ad%25.per,line=1,col=21,endLine=1,endColumn=22,"
                     "title=K007 unknown-symbol::Unknown symbol: 'x'.\n");
}

TEST_F(Formats, SarifCountsColumnsInUtf16AndLinksEachRule)
{
    // Before the error: a two-byte character (one unit) and a four-byte
    // one (two units); a Latin-1 file counts one unit a byte.
    Write("u.per", "(defrule (true) => (chat-to-all \"\xc3\xa9\xf0\x9f\x98\x80\") (bad))\n");
    Write("l.per", "(defrule (true) => (chat-to-all \"\xe9\xe9\") (bad))\n");
    const json log = json::parse(Check({"--format", "sarif", "u.per", "l.per"}).out);
    const json &run = log["runs"][0];
    EXPECT_EQ(run["columnKind"], "utf16CodeUnits");
    // The run counts as successful although both scripts have errors: this tells whether the
    // checker did its work, not what it found.
    EXPECT_EQ(run["invocations"], json::parse(R"([{"executionSuccessful": true}])"));
    // In u.per the string's opening quote is at 33; the accented letter takes unit 34 and the
    // emoji 35 and 36, which puts 'bad' at 41. In l.per two bytes take 34 and 35, so it starts at
    // 40.
    EXPECT_EQ(run["results"][0]["locations"][0]["physicalLocation"]["region"],
              json::parse(R"({"startLine": 1, "startColumn": 41, "endLine": 1, "endColumn": 44})"));
    EXPECT_EQ(run["results"][1]["locations"][0]["physicalLocation"]["region"]["startColumn"], 40);
    const json &driver = run["tool"]["driver"];
    EXPECT_TRUE(driver["informationUri"].is_string());
    // Rules are listed from K000, so index 7 is K007. The link's fragment is the heading of that
    // code's section in lower case with hyphens.
    const std::string help = driver["rules"][7]["helpUri"];
    EXPECT_EQ(help.substr(help.find('#')), "#k007-unknown-symbol");
}

// Quiet drops the summary that a correct strategy otherwise gets; errors are still written and the
// status is unchanged.
TEST_F(Formats, QuietWritesNothingOnSuccess)
{
    Write("ok.per", "(defrule (true) => (do-nothing))\n");
    for (const char *format : {"text", "gcc", "github", "tty"}) {
        Result r = Check({"--quiet", "--format", format, "ok.per"});
        EXPECT_EQ(r.status, 0) << format;
        EXPECT_EQ(r.out + r.err, "") << format;
    }
    Result failed = Check({"-q", "main.per"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "main.per(1): Unknown symbol: 'Food-amount'.\n");
    // The document formats still write their document: it is what was asked.
    EXPECT_EQ(json::parse(Check({"-q", "--format", "json", "ok.per"}).out)["files"][0]["correct"],
              true);
}

// The option -f takes a file, so a format name after it is refused with status 2 before any script
// is checked, and the message points to --format.
TEST_F(Formats, AFormatNameAfterDashFIsTakenForTheFormat)
{
    Result r = Check({"-f", "gcc", "main.per"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "korvax-check: -f: no file 'gcc'; did you mean --format gcc?\n"
                     "Run 'korvax-check --help' for the options.\n");
    // A file of that name is an extra file, as ever.
    Write("gcc", "(defconst from-gcc 1)\n");
    // The constant from-gcc is defined only in the extra file, so status 0 shows that the file was
    // read.
    Write("uses.per", "(defrule (goal from-gcc 1) => (do-nothing))\n");
    EXPECT_EQ(Check({"-f", "gcc", "uses.per"}).status, 0);
}

// The expected text is cut out of docs/diagnostics.md, so rewording a section needs no change here
// as long as its heading stays.
TEST_F(Formats, ExplainQuotesTheCodesSectionOfTheDocument)
{
    std::ifstream in(std::string(KORVAX_SOURCE_DIR) + "/docs/diagnostics.md");
    const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t start = doc.find("### K007 unknown-symbol\n");
    ASSERT_NE(start, std::string::npos);
    // The heading without its marks, the text without the blank line after.
    const std::string section = doc.substr(start + 4, doc.find("\n\n### ", start) + 1 - start - 4);
    // A code is accepted in either case, as a bare number or by its name.
    for (const char *name : {"K007", "k007", "7", "unknown-symbol"}) {
        Result r = Check({"--explain", name});
        EXPECT_EQ(r.status, 0) << name;
        EXPECT_EQ(r.out, section) << name;
    }
    // The last section ends where the document does.
    EXPECT_EQ(Check({"--explain", "K016"}).out.rfind("K016 cannot-read-file\n", 0), 0u);
    Result unknown = Check({"--explain", "K017"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "korvax-check: --explain: 'K017' is no diagnostic code (K000 to K016)\n"
                           "Run 'korvax-check --help' for the options.\n");
}

// The project file lies one directory above the script, and its topLevel is relative to the
// project file. The constant limit exists only there, so status 0 proves that the project was
// found and applied.
TEST_F(Formats, TheProjectFileThatNamesFileAsItsTopLevelIsUsed)
{
    std::filesystem::create_directories(m_dir / "proj/deeper");
    Write("proj/korvax.json", "{\"topLevel\": \"deeper/top.per\", \"constants\": {\"limit\": 5}}\n");
    Write("proj/deeper/top.per", "(defrule (true) => (set-goal 1 limit))\n");
    Write("proj/deeper/other.per", "(defrule (true) => (set-goal 1 limit))\n");
    EXPECT_EQ(Check({"proj/deeper/top.per"}).status, 0);
    EXPECT_EQ(Check({"--no-project", "proj/deeper/top.per"}).err,
              "proj/deeper/top.per(1): Unknown symbol: 'limit'.\n");
    // Not the project's top level, or one FILE among several: as ever.
    EXPECT_EQ(Check({"proj/deeper/other.per"}).status, 1);
    // Naming the same top level twice is already several FILEs, so the project is not used and
    // limit is unknown.
    EXPECT_EQ(Check({"proj/deeper/top.per", "proj/deeper/top.per"}).status, 1);
}

// --column-unit counts the machine formats' columns in bytes (the default),
// UTF-16 code units or characters; 'é' is two bytes, one unit, one
// character, and the emoji four bytes, two units, one character. A Latin-1
// script counts one a byte in every unit. SARIF has no byte columns.
TEST_F(Formats, TheColumnUnitCountsTheColumnsOfEveryMachineFormat)
{
    Write("u.per", "(defrule (true) => (chat-to-all \"\xC3\xA9\xF0\x9F\x98\x80\") (oops))\n");
    Write("latin.per", "(defrule (true) => (chat-to-all \"\xE9\xE9\") (oops))\n");
    struct Case {
        const char *unit; // null: the option left out
        int start, end;   // the columns of 'oops' in u.per
    };
    // In u.per 43 bytes stand before 'oops', so it starts at 44. The accented letter has one byte
    // more than it has characters and the emoji three, which leaves 39 characters and column 40.
    // In UTF-16 the emoji is two units, so the column is 41.
    for (const Case &c : {Case{nullptr, 44, 48}, Case{"bytes", 44, 48}, Case{"utf-16", 41, 45},
                          Case{"chars", 40, 44}}) {
        const std::string unit = c.unit ? c.unit : "default";
        auto args = [&](const char *format, const char *file) {
            std::vector<std::string> a = {"--format", format, file};
            // A null unit leaves the option out altogether, so that row checks the default itself
            // and not merely the value bytes.
            if (c.unit)
                a.insert(a.begin(), {"--column-unit", c.unit});
            return a;
        };
        EXPECT_EQ(Check(args("gcc", "u.per")).err.rfind("u.per:1:" + std::to_string(c.start) + ": error: ", 0), 0u)
            << unit;
        EXPECT_NE(Check(args("github", "u.per")).out.find(",col=" + std::to_string(c.start) + ",endLine=1,endColumn=" +
                                                          std::to_string(c.end) + ","),
                  std::string::npos)
            << unit;
        const json document = json::parse(Check(args("json", "u.per")).out);
        const json &range = document["files"][0]["diagnostics"][0]["range"];
        EXPECT_EQ(range["column"], c.start) << unit;
        EXPECT_EQ(range["endColumn"], c.end) << unit;
        // The document names its unit only when that is not bytes; asking for bytes outright gives
        // the same document as leaving the option out.
        EXPECT_EQ(document.contains("columnUnit"), c.unit && unit != "bytes") << unit;
        if (document.contains("columnUnit")) {
            EXPECT_EQ(document["columnUnit"], unit);
        }
        // Both accented letters are single bytes here, so 39 places come before 'oops' in every
        // unit.
        EXPECT_EQ(json::parse(Check(args("json", "latin.per")).out)["files"][0]["diagnostics"][0]["range"]["column"],
                  40)
            << unit;
    }
    // The first element spells out std::tuple so that the plain brace lists after it can take its
    // type. An empty unit adds no option, and sarif then counts in UTF-16, unlike the other
    // machine formats, whose default is bytes.
    for (const auto &[unit, kind, column] : {std::tuple{"", "utf16CodeUnits", 41}, {"utf-16", "utf16CodeUnits", 41},
                                             {"chars", "unicodeCodePoints", 40}}) {
        std::vector<std::string> a = {"--format", "sarif", "u.per"};
        if (*unit)
            a.insert(a.begin(), {"--column-unit", unit});
        const json run = json::parse(Check(a).out)["runs"][0];
        EXPECT_EQ(run["columnKind"], kind) << unit;
        EXPECT_EQ(run["results"][0]["locations"][0]["physicalLocation"]["region"]["startColumn"], column) << unit;
    }
    // Refused as a usage error, status 2, instead of quietly counting in another unit.
    Result bytes = Check({"--format", "sarif", "--column-unit", "bytes", "u.per"});
    EXPECT_EQ(bytes.status, 2);
    EXPECT_EQ(bytes.err, "korvax-check: --column-unit: sarif counts columns in utf-16 or chars, not bytes\n"
                         "Run 'korvax-check --help' for the options.\n");
    EXPECT_EQ(Check({"--column-unit", "utf16", "u.per"}).err,
              "korvax-check: --column-unit: 'utf16' is none of bytes, utf-16, chars\n"
              "Run 'korvax-check --help' for the options.\n");
}

// A file the project's strategy loads (in any branch) is checked as part of
// that strategy: its constants, the project's, and the errors of the whole.
TEST_F(Formats, TheProjectFileWhoseStrategyLoadsFileIsUsed)
{
    std::filesystem::create_directories(m_dir / "proj/sub");
    Write("proj/korvax.json", "{\"topLevel\": \"top.per\", \"constants\": {\"limit\": 5}}\n");
    // from-top is defined ahead of the loads, so the loaded files can use it. dm.per is reached
    // only when DEATH-MATCH is defined, and a.per or b.per by the draw.
    Write("proj/top.per", "(defconst from-top 2)\n"
                          "#load-if-defined DEATH-MATCH\n(load \"sub/dm\")\n#end-if\n"
                          "(load-random 50 \"sub/a\" \"sub/b\")\n");
    // Needs one constant from top.per and one from the project file, so it can pass only as part
    // of the project's strategy.
    Write("proj/sub/dm.per", "(defrule (true) => (set-goal from-top limit))\n");
    Write("proj/sub/a.per", "(defrule (true) => (set-goal from-top 1))\n");
    Write("proj/sub/b.per", "(defrule (true) => (set-goal from-top 2))\n");
    Write("proj/sub/alone.per", "(defrule (true) => (set-goal 1 1))\n");
    // Loaded only in a death match: the project's strategy, whose draw and
    // settings leave the file out here, which a note says.
    Result dm = Check({"proj/sub/dm.per"});
    // A clean result for a strategy that skipped the named file would mislead, so a note on
    // standard error says so; the status remains 0.
    EXPECT_EQ(dm.status, 0) << dm.err;
    EXPECT_EQ(dm.err, "korvax-check: note: this analysis of proj/top.per did not read "
                      "proj/sub/dm.per (the draw or the game settings left it out; "
                      "--all-branches reads every file)\n");
    EXPECT_NE(dm.out.find("proj/top.per"), std::string::npos) << dm.out;
    // The setting defines DEATH-MATCH, the load is followed and the note is gone.
    Result read = Check({"-s", "deathmatch=1", "proj/sub/dm.per"});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.err, "");
    EXPECT_EQ(Check({"--quiet", "proj/sub/dm.per"}).err, "");
    // Its errors are the strategy's, named by the file they are in.
    Write("proj/sub/dm.per", "(defrule (true) => (set-goal from-top limit) (oops))\n");
    EXPECT_EQ(Check({"-s", "deathmatch=1", "proj/sub/dm.per"}).err,
              "proj/sub/dm.per(1): Unknown symbol: 'oops'.\n");
    // Alone, the file fails earlier, at from-top, because neither top.per nor the project's
    // constants are there.
    EXPECT_EQ(Check({"--no-project", "proj/sub/dm.per"}).err,
              "proj/sub/dm.per(1): Unknown symbol: 'from-top'.\n");
    // A file no branch loads is analysed alone, as ever.
    EXPECT_EQ(Check({"proj/sub/alone.per"}).status, 0);
    Write("proj/sub/alone.per", "(defrule (true) => (set-goal from-top 1))\n");
    // top.per defines from-top in the same project, but no branch loads alone.per, so it does not
    // get that constant.
    EXPECT_EQ(Check({"proj/sub/alone.per"}).err,
              "proj/sub/alone.per(1): Unknown symbol: 'from-top'.\n");
}

} // namespace

namespace {

// Every all-errors format counts the errors: in all, distinct messages, and
// the most frequent ones; the first-error mode writes its message alone.
TEST_F(Formats, TheErrorsAreCountedAtTheEnd)
{
    Write("many.per", "(defrule (true) => (x1) (x2) (x2) (x3) (x3) (x3))\n"
                      "(defrule (true) => (x3) (x4) (x4) (x5) (x5) (x6) (x6))\n");
    // At most three messages are listed. x2, x4, x5 and x6 all occur twice, and the tie goes to
    // those met first. The literal is split after \x97 because a hex escape would otherwise take
    // the digit that follows as part of itself.
    const char *const kSummary = "13 errors (6 distinct); most frequent: Unknown symbol: 'x3' \xC3\x97"
                                 "4, Unknown symbol: 'x2' \xC3\x97"
                                 "2, Unknown symbol: 'x4' \xC3\x97"
                                 "2\n";
    Result text = Check({"--all-errors", "many.per"});
    // The search starts before the final line break, so it finds the end of the line before the
    // last and leaves the last line whole.
    EXPECT_EQ(text.err.substr(text.err.rfind('\n', text.err.size() - 2) + 1), kSummary) << text.err;
    EXPECT_EQ(text.err.substr(0, text.err.find('\n') + 1), "many.per(1): Unknown symbol: 'x1'.\n");
    // The same FILE twice doubles the counts, 26 and 8, but the distinct messages stay at 6.
    Result gcc = Check({"--format", "gcc", "many.per", "many.per"});
    EXPECT_NE(gcc.err.find("\n26 errors (6 distinct); most frequent: Unknown symbol: 'x3' \xC3\x97" "8, "),
              std::string::npos)
        << gcc.err;
    EXPECT_EQ(Check({"many.per"}).err, "many.per(1): Unknown symbol: 'x1'.\n");

    // This variable hides the json alias for the rest of the test, which is why the parser is
    // called by its full name below.
    const auto json = nlohmann::json::parse(Check({"--format", "json", "many.per"}).out);
    EXPECT_EQ(json["counts"]["errors"], 13);
    EXPECT_EQ(json["counts"]["distinct"], 6);
    ASSERT_EQ(json["counts"]["mostFrequent"].size(), 3u);
    EXPECT_EQ(json["counts"]["mostFrequent"][0]["message"], "Unknown symbol: 'x3'.");
    EXPECT_EQ(json["counts"]["mostFrequent"][0]["count"], 4);
    const auto sarif = nlohmann::json::parse(Check({"--format", "sarif", "many.per"}).out);
    // sarif keeps the same counts object in the run's properties, so the two documents cannot
    // drift apart in form or numbers.
    EXPECT_EQ(sarif["runs"][0]["properties"]["errorCounts"], json["counts"]);

    // A correct strategy: no line, and zero counts.
    Write("ok.per", "(defrule (true) => (do-nothing))\n");
    EXPECT_EQ(Check({"--format", "gcc", "ok.per"}).err, "");
    EXPECT_EQ(nlohmann::json::parse(Check({"--format", "json", "ok.per"}).out)["counts"]["errors"], 0);
}

// Diagnostics are written as they are found; a FILE's json diagnostics wait
// for its result past a megabyte of text in a temporary file. Whatever the
// size, the documents hold every diagnostic in the order the text gives.
TEST_F(Formats, ManyDiagnosticsComeWholeAndInOrder)
{
    // Each line makes one error with its number in the name, so a lost, repeated or misplaced
    // diagnostic shows up in the comparison.
    std::string script;
    for (int i = 0; i < 4000; ++i)
        script += "(defrule (goal unknown-goal-" + std::to_string(i) + " 1) => (do-nothing))\n";
    Write("big.per", script);
    const Result text = Check({"--all-errors", "big.per", "main.per", "big.per"});
    std::vector<std::string> messages;
    // Splits at line breaks; each message here takes one line, so an index in the list is the
    // index of an error.
    for (std::size_t at = 0, end; (end = text.err.find('\n', at)) != std::string::npos; at = end + 1)
        messages.push_back(text.err.substr(at, end - at));
    // 4000 + 5 + 4000 errors and the closing count line make 8006. This must hold before back()
    // and the ranges below are used.
    ASSERT_EQ(messages.size(), 8006u);
    // Distinct messages are 4000 of big.per and 5 of main.per. Every big.per message occurs twice,
    // so the first three met are listed.
    EXPECT_EQ(messages.back(), "8005 errors (4005 distinct); most frequent: Unknown symbol: "
                               "'unknown-goal-0' \xC3\x97" "2, Unknown symbol: 'unknown-goal-1' "
                               "\xC3\x97" "2, Unknown symbol: 'unknown-goal-2' \xC3\x97" "2");
    // Without the count line the list has 8005 entries, one for each diagnostic in the json
    // documents.
    messages.pop_back();

    const Result jsonRun = Check({"--format", "json", "big.per", "main.per", "big.per"});
    const json document = json::parse(jsonRun.out);
    std::vector<std::string> fromJson;
    for (const json &file : document["files"])
        for (const json &d : file["diagnostics"])
            fromJson.push_back(d["analyzerMessage"]);
    ASSERT_EQ(document["files"].size(), 3u);
    EXPECT_EQ(document["files"][2]["summary"]["files"], 1);
    EXPECT_EQ(document["counts"]["errors"], 8005);
    // Of main.per's, the text gives a Latin-1 message in its bytes and the
    // missing file's place before its message.
    EXPECT_EQ(fromJson.size(), messages.size());
    // The first 4003 are big.per's 4000 and the first three of main.per. Entries 4003 and 4004,
    // the Latin-1 message and the missing file, are skipped because the two formats word them
    // differently; the last 4000 belong to the second big.per.
    EXPECT_EQ(std::vector<std::string>(fromJson.begin(), fromJson.begin() + 4003),
              std::vector<std::string>(messages.begin(), messages.begin() + 4003));
    EXPECT_EQ(std::vector<std::string>(fromJson.end() - 4000, fromJson.end()),
              std::vector<std::string>(messages.end() - 4000, messages.end()));

    const json sarif = json::parse(Check({"--format", "sarif", "big.per", "big.per"}).out);
    ASSERT_EQ(sarif["runs"][0]["results"].size(), 8000u);
    // sarif puts the results of both FILEs in one array, so the last index, 7999, is the final
    // error of the second big.per.
    EXPECT_EQ(sarif["runs"][0]["results"][7999]["message"]["text"],
              "Unknown symbol: 'unknown-goal-3999'.");
}

} // namespace
