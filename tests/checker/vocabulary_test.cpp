// SPDX-License-Identifier: MIT
// korvax-check with vocabulary files: the documented example, the errors
// with their positions, and that nothing changes without a file.
#include "run.h"

#include "tests/support/scratchdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using checkertest::Result;

const std::string kChecker = KORVAX_CHECK_PATH;
// The child does not run in the source tree, so the example is named by its path, and messages
// about it carry that path in front.
const std::string kExample = std::string(KORVAX_SOURCE_DIR) + "/docs/vocabulary";

class VocabularyFiles : public ::testing::Test {
protected:
    Result Check(const std::vector<std::string> &args) const
    {
        return checkertest::Run(kChecker, args, m_scratch.Dir().string());
    }
    // The tests count on a second Write of the same name replacing the first text.
    void Write(const std::string &name, const std::string &text) const { m_scratch.Write(name, text); }

    const korvaxtest::ScratchDir m_scratch{"korvax-vocabulary-"};
};

TEST_F(VocabularyFiles, TheDocumentedExampleIsCorrectOnlyWithItsFile)
{
    // The example's korvax.json names later.per: left out here.
    Result r = Check({"--no-project", kExample + "/later.per"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kExample + "/later.per(2): Unknown symbol: 'LATER-VERSION'.\n");

    // Neither a script nor a vocabulary file is named here, so both have to come from korvax.json.
    r = Check({"--project", kExample + "/korvax.json", "--no-expand", "--pretty-print"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\t(goal-count 101 greater-than 3)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\t(set-formation wedge-formation)\n"), std::string::npos) << r.out;

    // The same script passes without the project once its vocabulary file is named; status 0 with
    // --all-errors means that no error at all was found.
    r = Check({"--no-project", "--vocabulary", kExample + "/later-game.json", "--all-errors",
               kExample + "/later.per"});
    EXPECT_EQ(r.status, 0) << r.err;

    // A file given twice clashes with itself: its names are taken.
    r = Check({"--project", kExample + "/korvax.json", "--vocabulary", kExample + "/later-game.json"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("later-game.json:6:7: 'AI_ptFormation' is already a parameter type"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
}

// Each fault with the line and column it is reported at.
TEST_F(VocabularyFiles, EachFaultNamesItsFileLineAndColumn)
{
    // A script without faults, so a status of 2 below can only come from the vocabulary file.
    Write("s.per", "(defrule (true) => (do-nothing))\n");
    struct Case {
        const char *json;
        // Searched for right after the file name and a colon, so it may hold just the start of the
        // message.
        const char *where; // "LINE:COLUMN: message"
    } cases[] = {
        {"{\"facts\": [\n  {\"name\": \"x\",}]}", "2:16: not valid JSON"},
        {"[]", "1:1: a vocabulary file is an object"},
        {"{\"facts\": 5}", "1:2: must be an array"},
        {"{\"facts\": [{\"params\": []}]}", "1:12: \"name\" is missing"},
        {"{\"facts\": [{\"name\": \"x\", \"arity\": 2}]}", "1:26: unknown key \"arity\""},
        {"{\"colour\": 1}", "1:2: unknown key \"colour\""},
        {"{\"facts\": [{\"name\": \"x\"}],\n \"actions\": [{\"name\": \"train\"}]}",
         "2:15: 'train' is already a name of the vocabulary"},
        {"{\"facts\": [{\"name\": \"x\"}],\n \"defines\": [\"y\", \"x\"]}", "2:19: 'x' is given twice"},
        {"{\"actions\": [{\"name\": \"x\",\n  \"params\": [\"AI_ptValue\", \"AI_ptNone\"]}]}",
         "2:28: 'AI_ptNone' is not a parameter type"},
        {"{\"types\": [{\"name\": \"AI_ptTen\", \"low\": 10, \"high\": 1}]}",
         "1:44: the range's high end is below its low end"},
        {"{\"types\": [{\"name\": \"AI_ptTen\", \"low\": 10}]}", "1:12: a range needs both"},
        {"{\"ranges\": [{\"type\": \"AI_ptGoalId\", \"high\": 20}]}",
         "1:37: the range must include the type's own, to 40"},
        {"{\"ranges\": [{\"type\": \"AI_ptUnit\", \"high\": 20}]}", "1:14: 'AI_ptUnit' takes no integers"},
        {"{\"parameters\": [{\"name\": \"p\", \"type\": \"AI_ptValue\"}]}",
         "1:31: 'AI_ptValue' holds no symbols"},
        {"{\"parameters\": [{\"name\": \"p\", \"type\": \"AI_ptUnit\", \"value\": 1.5}]}",
         "1:52: must be a 32-bit integer"},
        {"{\"options\": {\"stringConstant\": true}}", "1:14: unknown key \"stringConstant\""},
        {"{\"options\": {\"loadsInPlace\": 1}}", "1:14: must be true or false"},
        {"{\"options\": {\"typedOperands\": [{\"word\": \"g\"}]}}", "1:32: \"type\" is missing"},
        {"{\"options\": {\"typedOperands\": [\n  {\"word\": \"g\", \"type\": \"AI_ptGoal\"}]}}",
         "2:17: 'AI_ptGoal' is not a parameter type"},
        {"{\"options\": {\"typedOperands\": [{\"word\": \"c\", \"type\": \"AI_ptValue\"},\n"
         "  {\"word\": \"c\", \"type\": \"AI_ptGoalId\"}]}}",
         "2:4: the prefix 'c' already marks another type"},
        {"{\"options\": {\"numbersForSymbols\": [{\"type\": \"AI_ptUnit\", \"low\": 9, \"high\": 0}]}}",
         "1:68: the range's high end is below its low end"},
        {"{\"options\": {\"numbersForSymbols\": [{\"type\": \"AI_ptGoalId\", \"low\": 0, \"high\": 9}]}}",
         "1:37: 'AI_ptGoalId' holds no symbols"},
        {"{\"options\": {\"defconstReuses\": [\"facts\", \"actions\"]}}",
         "1:42: must be \"parameters\" or \"facts\""},
        {"{\"options\": {\"directiveSymbols\": [\"UP\", \"\"]}}", "1:41: must be a non-empty string"},
    };
    for (const Case &c : cases) {
        Write("v.json", c.json);
        Result r = Check({"--vocabulary", "v.json", "s.per"});
        EXPECT_EQ(r.status, 2) << c.json;
        EXPECT_NE(r.err.find("v.json:" + std::string(c.where)), std::string::npos) << c.json << "\n" << r.err;
        // With a refused vocabulary file nothing may reach standard output.
        EXPECT_EQ(r.out, "") << c.json;
    }
    // A file that cannot be read, from the command line and from a project.
    Result r = Check({"--vocabulary", "missing.json", "s.per"});
    EXPECT_EQ(r.status, 2);
    // There is no text to point into, so the position is 1:1.
    EXPECT_NE(r.err.find("missing.json:1:1: cannot be read"), std::string::npos) << r.err;
    Write("korvax.json", R"({"topLevel": "s.per", "vocabulary": ["missing.json"]})");
    r = Check({"--project", "korvax.json"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("missing.json:1:1: cannot be read"), std::string::npos) << r.err;
    // v.json still holds the last faulty row, yet the message looked for is about the project's
    // own key, which must be an array even for one file.
    Write("korvax.json", R"({"topLevel": "s.per", "vocabulary": "v.json"})");
    r = Check({"--project", "korvax.json"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("\"vocabulary\" must be an array of file names"), std::string::npos) << r.err;
}

// A second file builds on the first one's types; its own clash refuses it.
TEST_F(VocabularyFiles, LaterFilesUseEarlierTypes)
{
    Write("a.json", R"({"types": [{"name": "AI_ptPercent", "low": 0, "high": 100}]})");
    Write("b.json", R"({"actions": [{"name": "set-share", "params": ["AI_ptPercent"]}]})");
    // 100 is the last value that a.json's range allows; 101, in the next script, is one past it
    // and is refused at its own column, 31.
    Write("s.per", "(defrule (true) => (set-share 100))\n");
    Result r = Check({"--vocabulary", "a.json", "--vocabulary", "b.json", "s.per"});
    EXPECT_EQ(r.status, 0) << r.err;
    Write("s.per", "(defrule (true) => (set-share 101))\n");
    r = Check({"--vocabulary", "a.json", "--vocabulary", "b.json", "--format", "gcc", "s.per"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("s.per:1:31: error: "), std::string::npos) << r.err;
    // The order of the options is the order of reading: with b.json first, the type it names does
    // not exist yet.
    r = Check({"--vocabulary", "b.json", "--vocabulary", "a.json", "s.per"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("b.json:1:47: 'AI_ptPercent' is not a parameter type"), std::string::npos) << r.err;
}

// The language options a file turns on, as the tree and the pretty-print
// show what was read; without the file, the built-in language's error. The
// files read side by side give what they give read one after the other.
TEST_F(VocabularyFiles, LanguageOptionsComeFromTheFile)
{
    Write("v.json", R"({"options": {
        "typedOperands": [{"word": "g", "type": "AI_ptGoalId"}, {"word": "c", "type": "AI_ptValue"}],
        "numbersForSymbols": [{"type": "AI_ptUnit", "low": 0, "high": 1999}],
        "defconstReuses": ["parameters"]}})");
    // archer is a built-in name, so defining it needs defconstReuses, and b.per then has to read
    // it as 4. The 83 after train needs the range 0 to 1999, and g: and c: need typedOperands.
    Write("a.per", "(defconst archer 4)\n(load \"b\")\n(defrule (goal g: 5 c: 1) => (train 83))\n");
    Write("b.per", "(defrule (true) => (train archer) (build house))\n");
    Result r = Check({"--no-project", "a.per"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "a.per(1): Duplicate symbol: 'archer'.\n");
    for (const char *jobs : {"1", "3"}) {
        r = Check({"--no-project", "--vocabulary", "v.json", "--jobs", jobs, "--tree", "a.per"});
        EXPECT_EQ(r.status, 0) << r.err;
        // house is no constant and stays a symbol, while archer has become a plain 4. The newline
        // after that 4 keeps a longer number from matching.
        for (const char *line : {"defconst command: archer = 4", "integer: 5 (g:)", "integer: 1 (c:)",
                                 "integer: 4\n",
                                 "symbol: house", "integer: 83"})
            EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
        r = Check({"--no-project", "--vocabulary", "v.json", "--jobs", jobs, "--pretty-print", "a.per"});
        // The prefixes are printed back as written, but the constant is not: (train archer) in
        // b.per comes out as (train 4).
        EXPECT_NE(r.out.find("\t(goal g: 5 c: 1)\n=>\n\t(train 83)\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\t(train 4)\n\t(build house)\n"), std::string::npos) << r.out;
    }
}

} // namespace
