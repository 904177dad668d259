// SPDX-License-Identifier: MIT
// The analyzer and every front end read a text the same way: the blocks the
// analysis keeps are the ones the editor leaves undimmed, and the place of
// an error found by the analyzer is the same place in the lexical model,
// in the language service's diagnostics and in the language server's
// positions, whatever the directives' spacing and the line ends.

#include "tests/diagnostics/fixture.h"

#include "clienttext.h"
#include "korvax/lexical/lexical.h"
#include "korvax/service/service_p.h"
#include "scrivet/editor/foldlevels.h"
#include "scrivet/editor/inactivebranches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

class LexicalAgreementTest : public diagnosticstest::DiagnosticsTest {};

// The view's line of an offset as a plain reading counts it: "\n", "\r\n"
// and a lone "\r" each end a line.
int ViewLine(const std::string &text, std::size_t offset)
{
    int line = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    return line;
}

// Conditional blocks as people space them, each branch defining a constant
// of its own; every one is a script the analysis accepts.
const std::string kBlockScripts[] = {
    "#load-if-defined DEATH-MATCH\n(defconst T1 1)\n#else\n(defconst T2 1)\n#end-if\n",
    "# load-if-defined DEATH-MATCH\n(defconst T1 1)\n# else\n(defconst T2 1)\n#  end-if\n",
    "#\nload-if-defined\nDEATH-MATCH\n(defconst T1 1)\n#\nelse\n(defconst T2 1)\n#\nend-if\n",
    "# load-if-defined ; the define follows\n DEATH-MATCH\n(defconst T1 1)\n#end-if\n",
    "#load-if-not-defined DEATH-MATCH\r\n#load-if-defined REGICIDE\r\n(defconst T1 1)\r\n#else\r\n"
    "(defconst T2 1)\r\n#end-if\r\n#else\r\n(defconst T3 1)\r\n#end-if\r\n",
    "; #else\n#load-if-defined DEATH-MATCH (defconst T1 1)\n(defrule (true) => (chat-to-all \"#end-if\"))\n"
    "; #end-if\n#else\n(defconst T3 1)\n#end-if\n",
    "#load-if-defined DEATH-MATCH\n\n(defconst T1 1)\n(defrule (true) => (chat-to-all \"a\\\r\nb\"))\n"
    "#end-if\n(defconst T2 1)\n",
    "#load-if-defined DEATH-MATCH\n(defrule (true)\n=> (chat-to-all \"( \\\n(\"))\n#else\n(defconst T2 1)\n"
    "(defrule (true) => (chat-to-all \"\\\n#end-if (\"))\n#end-if\n",
};

// The analysis keeps a branch exactly when its constant is defined, and the
// editor dims it otherwise.
TEST_F(LexicalAgreementTest, TheBranchesTheAnalysisKeepsAreTheOnesLeftUndimmed)
{
    int analysed = 0;
    for (const std::string &text : kBlockScripts) {
        for (const int deathmatch : {0, 1}) {
            Write("main.per", text);
            diagnosticstest::Options options;
            options.settings.bDeathmatch = deathmatch;
            std::string printed;
            options.pPrinted = &printed;
            ASSERT_TRUE(Analyze("main.per", options).empty()) << text;
            const auto dimmed = InactiveBranchLines(text, options.settings);
            const korvax::lexical::Structure structure = korvax::lexical::StructureOf(text);
            const korvax::lexical::LineIndex lines(text);
            ASSERT_FALSE(structure.defconsts.empty()) << text;
            for (const korvax::lexical::Defconst &d : structure.defconsts) {
                const std::string name(d.name.Text(text));
                const bool kept = printed.find("(defconst " + name + " ") != std::string::npos;
                const int line = lines.PositionOf(d.name.offset).line;
                ASSERT_EQ(line, ViewLine(text, d.name.offset));
                bool isDimmed = false;
                for (const auto &[first, last] : dimmed)
                    isDimmed = isDimmed || (first <= line && line <= last);
                // On a line of its own, a constant is dimmed exactly when the
                // analysis drops it; beside a directive it is never dimmed.
                const bool ownLine = text.rfind('#', d.name.offset) < lines.LineStart(line);
                EXPECT_EQ(isDimmed, ownLine && !kept)
                    << text << "deathmatch " << deathmatch << ": " << name;
                ++analysed;
            }
        }
    }
    EXPECT_GT(analysed, 20);
}

// An error's place as the analyzer reports it (its lines end at "\n" only),
// read through the lexical model, lands on the token at fault; the service
// puts the diagnostic at that token's view position, and the server turns
// the position into its own and back unchanged.
TEST_F(LexicalAgreementTest, AnErrorIsAtTheSamePlaceForEveryFrontEnd)
{
    const std::string lead[] = {"", "; lead\n", "; lead\r\n", "; lone cr\r ; read as one comment\n",
                                "(defrule (true)\r\n=> (chat-to-all \"a\\\r\nb\\\nc\"))\n",
                                "; \"unterminated in a comment\n\r\n"};
    const std::string fault[] = {"(defrule (true) => (oops))", "(defrule (true)\r\n=>\n(oops))",
                                 "(defrule (true) => (chat-to-all \"unterminated)\n)"};
    const std::string atFault[] = {"oops", "oops", "\n)"};
    for (const std::string &before : lead) {
        for (std::size_t f = 0; f < std::size(fault); ++f) {
            const std::string text = before + fault[f];
            const std::string path = Write("main.per", text);
            const std::vector<AI_Diagnostic> found = Analyze("main.per");
            ASSERT_FALSE(found.empty()) << text;
            const AI_SourcePosition at = found[0].range.start;
            const std::size_t offset = korvax::lexical::AnalyzerLines(text).Offset(at.line, at.column);
            const std::size_t expected = text.rfind(atFault[f]) + (atFault[f] == "\n)" ? 1 : 0);
            EXPECT_EQ(offset, expected) << text;

            const korvax::lexical::Position view = korvax::lexical::LineIndex(text).PositionOf(offset);
            EXPECT_EQ(view.line, ViewLine(text, offset)) << text;

            const korvax::service::AnalysisResult service = korvax::service::Analyze({path, {}, {}});
            ASSERT_FALSE(service.diagnostics.empty()) << text;
            EXPECT_EQ(service.diagnostics[0].range.start, view) << text;

            const korvaxlsp::ClientText client(std::make_shared<const std::string>(text));
            for (const korvaxlsp::Units units : {korvaxlsp::Units::utf8, korvaxlsp::Units::utf16}) {
                const nlohmann::json position = client.Position(view, units);
                EXPECT_EQ(position["line"], view.line) << text;
                EXPECT_EQ(client.ToService(view.line, position["character"], units), view) << text;
            }
        }
    }
}

// The editor folds every branch of a block the analysis reads, from the
// line of its directive's word to where the branch ends, and every form
// that spans lines; nothing else heads a fold (a directive in a comment or
// a string, a '#' apart from its word, a parenthesis in a string that goes
// on over a line end).
TEST_F(LexicalAgreementTest, TheEditorFoldsTheBlocksTheAnalysisReads)
{
    for (const std::string &text : kBlockScripts) {
        const korvax::lexical::LineIndex lines(text);
        const int count = lines.LineCount();
        std::vector<LineFold> folds;
        CLineFolds reader(text, {});
        for (int line = 0; line < count; ++line)
            folds.push_back(reader.Next(line + 1 < count ? lines.LineStart(line + 1) : text.size()));
        // Each header and the last line of its fold, as the view folds them.
        std::map<int, int> folded;
        for (int line = 0; line < count; ++line) {
            if (!folds[line].header)
                continue;
            int last = line;
            while (last + 1 < count && folds[last + 1].level > folds[line].level)
                ++last;
            folded[line] = last;
        }
        auto lineOf = [&](std::size_t offset) { return lines.PositionOf(offset).line; };
        // Forms from their '(' to their ')', as the lexical model pairs them.
        std::map<int, int> expected;
        std::vector<int> open;
        korvax::lexical::NestingReader nesting(text);
        korvax::lexical::Token token;
        korvax::lexical::NestingStep step;
        while (nesting.Next(token, step)) {
            if (step == korvax::lexical::NestingStep::openForm) {
                open.push_back(lineOf(token.offset));
            } else if (step == korvax::lexical::NestingStep::closeForm) {
                const int first = open.back();
                open.pop_back();
                if (first < lineOf(token.offset))
                    expected[first] = std::max(expected[first], lineOf(token.offset));
            }
        }
        const korvax::lexical::Structure structure = korvax::lexical::StructureOf(text);
        for (const korvax::lexical::Block &block : structure.blocks) {
            const int end = block.endHash == korvax::lexical::Block::kNone ? count - 1 : lineOf(block.end - 1);
            if (block.elseHash == korvax::lexical::Block::kNone) {
                expected[lineOf(block.directive.offset)] = end;
            } else {
                expected[lineOf(block.directive.offset)] = lineOf(block.elseEnd - 1) - 1;
                expected[lineOf(block.elseEnd - 1)] = end;
            }
        }
        EXPECT_EQ(folded, expected) << text;
    }
}

// The editor folds a text in pieces of whole lines (ending at line feeds),
// each from the state the line before it keeps: every line gets the fold a
// pass over the whole text gives, strings continued over a line end, lone
// CRs and directives split over lines included.
TEST(EditorFolds, ReadInPiecesTheyAreTheWholeTexts)
{
    auto folds = [](std::string_view text, const korvax::lexical::LineIndex &lines, int first, int last,
                    korvax::lexical::Nesting &at) {
        const std::size_t start = lines.LineStart(first);
        const std::size_t end = last + 1 < lines.LineCount() ? lines.LineStart(last + 1) : text.size();
        CLineFolds reader(text.substr(start, end - start), at);
        std::vector<LineFold> out;
        for (int line = first; line <= last; ++line)
            out.push_back(reader.Next((line + 1 < lines.LineCount() ? lines.LineStart(line + 1) : text.size()) - start));
        at = reader.At();
        return out;
    };
    std::mt19937 random(20270103);
    const std::string alphabet = "()#;\"\\ \n\r\n\rx";
    const std::string words[] = {"load-if-defined", "else", "end-if", "X", "\\\r\n", "\\\n"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int i = int(random() % 60); i > 0; --i)
            text += random() % 4 == 0 ? words[random() % std::size(words)]
                                      : std::string(1, alphabet[random() % alphabet.size()]);
        const korvax::lexical::LineIndex lines(text);
        korvax::lexical::Nesting whole;
        const std::vector<LineFold> expected = folds(text, lines, 0, lines.LineCount() - 1, whole);
        // Pieces that end where a line feed ends a line, as the editor cuts them.
        std::vector<LineFold> pieces;
        korvax::lexical::Nesting at;
        for (int first = 0; first < lines.LineCount();) {
            int last = first + int(random() % 3);
            while (last + 1 < lines.LineCount() && text[lines.LineStart(last + 1) - 1] != '\n')
                ++last;
            last = std::min(last, lines.LineCount() - 1);
            const std::vector<LineFold> piece = folds(text, lines, first, last, at);
            pieces.insert(pieces.end(), piece.begin(), piece.end());
            first = last + 1;
        }
        ASSERT_EQ(pieces, expected) << text;
        ASSERT_EQ(at, whole) << text;
    }
}

// Blocks nested any number deep are read with a stack of their own, not by
// recursion: an outer branch left out covers every block inside it.
TEST_F(LexicalAgreementTest, FiftyThousandNestedBlocksAreReadWithoutRecursion)
{
    constexpr int kDepth = 50000;
    std::string text;
    for (int i = 0; i < kDepth; ++i)
        text += "#load-if-defined DEATH-MATCH\n";
    text += "(defconst X 1)\n#else\n(defconst Y 1)\n";
    for (int i = 0; i < kDepth; ++i)
        text += "#end-if\n";
    AI_GameSettings settings = AI_gsSettings;
    settings.bDeathmatch = 0;
    EXPECT_EQ(InactiveBranchLines(text, settings), (std::vector<std::pair<int, int>>{{1, 2 * kDepth + 1}}));
    settings.bDeathmatch = 1;
    EXPECT_EQ(InactiveBranchLines(text, settings),
              (std::vector<std::pair<int, int>>{{kDepth + 2, kDepth + 2}}));
    EXPECT_EQ(korvax::lexical::StructureOf(text).blocks.size(), std::size_t(kDepth));
}

} // namespace
