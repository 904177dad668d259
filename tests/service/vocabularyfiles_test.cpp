// SPDX-License-Identifier: MIT
// A project's vocabulary files in the service: registered for each
// analysis, shown by hover and completion as coming from the file, a
// refused file reported on it, and nothing left behind.

#include "fixture.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

using namespace korvax::service;
using servicetest::Annotated;
using servicetest::ServiceTest;

// Builds a file that adds one range, one fact and one parameter. The range makes 101 a valid goal
// id, which the built-in vocabulary does not accept, so (goal-count 101 > 3) depends on both the
// fact and the range.
VocabularyFile LaterGame(const std::string &path)
{
    VocabularyFile f;
    f.path = path;
    f.addition.origin = path;
    f.addition.ranges = {{"AI_ptGoalId", 1, 512}};
    f.addition.facts = {{"goal-count", {"AI_ptGoalId", "AI_ptRelOp", "AI_ptValue"}, "how many goals hold"}};
    f.addition.params = {{"flaming-camel", "AI_ptUnit", 1263, ""}};
    // Every entry placed at line 3, column 5 (0-based 2, 4).
    f.locate = [](const AI_VocabularyError &) { return Position{2, 4}; };
    return f;
}

class VocabularyFiles : public ServiceTest {
protected:
    // Replaces the service that SetUp started by one whose loader hands out these files whatever
    // its arguments say. The lambda holds its own copy of the list, because the loader outlives
    // this call.
    void StartWith(std::vector<VocabularyFile> files)
    {
        Write("korvax.json", "");
        Start(0, [files](const std::string &, std::string &) {
            Project p;
            p.vocabulary = files;
            return std::optional<Project>(p);
        });
    }
};

TEST_F(VocabularyFiles, AddedNamesAreKnownAndMarkedAsFromTheFile)
{
    StartWith({LaterGame(Path("later.json"))});
    // The script needs all three entries: goal-count is the added fact, 101 lies in the added
    // range 1 to 512, and flaming-camel is the added unit name.
    const Annotated a = Open("(defrule (goal-c^ount 101 > 3) (unit-type-count flaming-camel > 0) => (do-nothing))");
    EXPECT_TRUE(m_service->Diagnostics(Path("main.per")).empty());
    const auto hover = m_service->HoverAt(Path("main.per"), a.cursor);
    ASSERT_TRUE(hover);
    EXPECT_EQ(hover->text.substr(0, hover->text.find('\n')), "(goal-count goal-id relop value)");
    EXPECT_NE(hover->text.find("\nhow many goals hold\nfrom the vocabulary file " + Path("later.json") + "\n"),
              std::string::npos)
        << hover->text;
    EXPECT_NE(hover->text.find("goal-id: an integer from 1 to 512"), std::string::npos) << hover->text;

    // Opens main.per again with an unfinished rule, so completion has to work on a script that
    // does not parse.
    const Annotated units = Open("(defrule (unit-type-count flam^");
    bool found = false;
    for (const CompletionItem &item : m_service->Complete(Path("main.per"), units.cursor))
        if (item.label == "flaming-camel") {
            found = true;
            EXPECT_NE(item.documentation.find("standing for 1263"), std::string::npos) << item.documentation;
            EXPECT_NE(item.documentation.find("from the vocabulary file"), std::string::npos);
        }
    EXPECT_TRUE(found);

    // The reference of the document's strategy lists the added names with
    // their file; the service's own lists the built-in ones alone.
    auto named = [](const std::vector<ReferenceEntry> &entries, const std::string &name) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const ReferenceEntry &e) { return e.name == name; });
    };
    const auto reference = m_service->Reference(AI_gsSettings, Path("main.per"));
    const auto fact = named(reference, "goal-count");
    // Checked before fact is dereferenced, since named gives end() for an absent name.
    ASSERT_NE(fact, reference.end());
    EXPECT_EQ(fact->kind, CompletionKind::fact);
    EXPECT_EQ(fact->origin, Path("later.json"));
    EXPECT_EQ(named(reference, "train")->origin, "");
    const auto builtin = m_service->Reference(AI_gsSettings);
    EXPECT_EQ(named(builtin, "goal-count"), builtin.end());
    // The two further entries are goal-count and flaming-camel; the range adds no name.
    EXPECT_EQ(builtin.size() + 2, reference.size());
    // Between analyses the tables hold the built-in vocabulary only.
    EXPECT_EQ(AI_Symbol("goal-count"), 0u);
    // 101 is a goal id only while the file's range is in force.
    EXPECT_FALSE(AI_IsOfType(AI_ptGoalId, 101));
}

TEST_F(VocabularyFiles, ARefusedFileIsADiagnosticOnItAndIsLeftOut)
{
    VocabularyFile bad = LaterGame(Path("bad.json"));
    // One clash with a built-in name is enough to have the file refused. The rename also leaves
    // goal-count defined nowhere, hence the unknown symbol in the script.
    bad.addition.facts[0].name = "train";
    StartWith({bad});
    Open("(defrule (goal-count 101 > 3) => (do-nothing))");
    const auto onFile = m_service->Diagnostics(Path("bad.json"));
    ASSERT_EQ(onFile.size(), 1u);
    EXPECT_EQ(onFile[0].code, "vocabularyFile");
    EXPECT_EQ(onFile[0].message, "'train' is already a name of the vocabulary");
    // The position comes from the file's locate, which answers {2, 4} for whatever error it is
    // given.
    EXPECT_EQ(onFile[0].range.start, (Position{2, 4}));
    const auto onScript = m_service->Diagnostics(Path("main.per"));
    ASSERT_EQ(onScript.size(), 1u);
    EXPECT_EQ(onScript[0].message, "Unknown symbol: 'goal-count'.");
}

TEST_F(VocabularyFiles, WithoutTheFileTheBuiltinVocabularyIsBack)
{
    StartWith({LaterGame(Path("later.json"))});
    Open("(defrule (goal-count 101 > 3) => (do-nothing))");
    EXPECT_TRUE(m_service->Diagnostics(Path("main.per")).empty());
    // A project without vocabulary files this time. The new service has to report goal-count as
    // unknown although the one before it accepted the name in the same process.
    StartWith({});
    const Annotated a = Open("(defrule (goal-c^ount 101 > 3) => (do-nothing))");
    const auto d = m_service->Diagnostics(Path("main.per"));
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].message, "Unknown symbol: 'goal-count'.");
    const auto hover = m_service->HoverAt(Path("main.per"), a.cursor);
    ASSERT_TRUE(hover);
    EXPECT_EQ(hover->text, "goal-count\nunknown symbol");
}

} // namespace
