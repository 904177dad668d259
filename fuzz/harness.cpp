// SPDX-License-Identifier: MIT
#include "harness.h"

#include "diagnosticmodes.h"
#include "lineends.h"

#include "nullstream.h"
#include "report.h"

#include "korvax/korvax.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korvaxfuzz {

namespace {

namespace fs = std::filesystem;

// Analyse sets this to the case's hash just before each analysis, so the runs with expansion on
// and off start from the same draws and a replayed input repeats them.
std::uint32_t g_nDrawState = 0;

int NextDraw()
{
    // A linear congruential step, wrapping modulo 2^32 in unsigned arithmetic. The result is bits
    // 16 to 30, so it lies in 0 to 32767: state 1 becomes 1103527590 and yields 16838.
    g_nDrawState = g_nDrawState * 1103515245u + 12345u;
    return static_cast<int>((g_nDrawState >> 16) & 0x7fff);
}

// What an error message must say: its text is stable, it names the file and
// the line it holds, it quotes the parameter literally, and the line lies
// within the file.
class CErrorCheck {
public:
    // The texts are kept as views, so the case's input must outlive this object. The canonical
    // paths are worked out once here, for CheckParse to match against an exception's file name.
    CErrorCheck(const std::string &dir, const std::string &pathA, std::string_view textA,
                const std::string &pathB, std::string_view textB)
        : m_dir(dir), m_canonA(fs::weakly_canonical(pathA)),
          m_canonB(fs::weakly_canonical(pathB)), m_textA(textA), m_textB(textB)
    {
    }

    std::string Check(CException &e) const
    {
        char first[1024];
        char second[1024];
        const int loaded = e.GetErrorMessage(first, sizeof first);
        e.GetErrorMessage(second, sizeof second);
        if (std::strcmp(first, second) != 0)
            return "GetErrorMessage gives two different texts";

        if (auto *parse = dynamic_cast<AI_CParseException *>(&e))
            return CheckParse(*parse, loaded);
        if (auto *file = dynamic_cast<CFileException *>(&e)) {
            // The message buffer holds 1024 bytes, so a long name can arrive cut short; only its
            // first 1000 characters are required.
            if (!StartsWith(first, file->m_strFileName.substr(0, 1000)))
                return "a file error does not begin with its file name: " + std::string(first);
            if (!IsCaseFile(file->m_strFileName))
                return "a file error names a file outside the case: " + file->m_strFileName;
            return {};
        }
        // The harness wrote the case's files itself just before, so a scanner failure counts as a
        // broken expectation and not as a valid outcome.
        if (dynamic_cast<AI_CScanFailure *>(&e))
            return "the scanner failed on a readable file: " + std::string(first);
        return "an exception of an unexpected kind: " + std::string(first);
    }

private:
    std::string CheckParse(AI_CParseException &e, int loaded) const
    {
        if (!loaded)
            return "a parse exception without a message";
        // The accepted causes run from invalidCharacter up to but not including unknownError.
        if (e.GetCause() < AI_CParseException::invalidCharacter
            || e.GetCause() >= AI_CParseException::unknownError)
            return "a parse exception of cause " + std::to_string(e.GetCause());
        if (!IsCaseFile(e.GetFilename()))
            return "a parse error in a file outside the case: " + e.GetFilename();

        const std::string prefix = e.GetFilename() + "(" + std::to_string(e.GetLine()) + "): ";
        // Room for the prefix, the whole parameter and 256 more bytes of wording, so that a long
        // parameter does not fail the quote test below merely by being cut off.
        std::vector<char> whole(prefix.size() + e.GetParam1().size() + 256);
        e.GetErrorMessage(whole.data(), static_cast<unsigned int>(whole.size()));
        const std::string text(whole.data());
        if (!StartsWith(text, prefix))
            return "the message does not begin with file(line): " + text;
        // The search starts behind the prefix, so a parameter that also occurs in the file name is
        // not taken for a quotation. An empty parameter passes.
        if (text.find(e.GetParam1(), prefix.size()) == std::string::npos)
            return "the message does not quote its parameter literally: " + text;

        if (e.GetLine() < 1)
            return "a parse error on line " + std::to_string(e.GetLine());
        // Names are compared in canonical form because one file can be spelled in several ways,
        // with backslashes for instance. A name that matches neither file has no known text, so
        // its line gets no upper bound.
        const fs::path canon = fs::weakly_canonical(NativeName(e.GetFilename()));
        std::string_view content;
        if (canon == m_canonA)
            content = m_textA;
        else if (canon == m_canonB)
            content = m_textB;
        else
            return {};
        // One more than the newlines, so the position after a final newline counts as a line:
        // "a\nb\n" has 3, and an empty file has 1.
        const auto lines = std::count(content.begin(), content.end(), '\n') + 1;
        if (e.GetLine() > lines)
            return "a parse error on line " + std::to_string(e.GetLine()) + " of a file of "
                   + std::to_string(lines) + " lines";
        return {};
    }

    static bool StartsWith(std::string_view text, std::string_view prefix)
    {
        // A text shorter than the prefix yields a shorter piece and compares unequal, so no length
        // check is needed.
        return text.substr(0, prefix.size()) == prefix;
    }

    // The analysis builds every name from the top-level file's directory.
    bool IsCaseFile(const std::string &name) const { return StartsWith(name, m_dir + "/"); }

    static std::string NativeName(std::string name)
    {
        std::replace(name.begin(), name.end(), '\\', '/');
        return name;
    }

    std::string m_dir;
    fs::path m_canonA;
    fs::path m_canonB;
    std::string_view m_textA;
    std::string_view m_textB;
};

// Walks the result as the results sheet shows it: every node described,
// children through GetObjects, and a command list that is already on the
// path from the root not entered again.
std::string WalkResults(AI_CStrategy &strategy, std::ostream &os)
{
    // One entered object with the position of its next child. The explicit stack keeps deep
    // nesting off the call stack; list is null unless the object is a command list.
    struct Frame {
        AI_CObjectList children;
        std::size_t next = 0;
        const AI_CCommandList *list = nullptr;
    };
    std::vector<Frame> stack;
    std::unordered_set<const AI_CCommandList *> onPath;

    auto enter = [&](AI_CObject *object) {
        // The description is written before the path test, so a list that loads itself still shows
        // up once more at the inner place, but without children.
        os << object->GetDescription() << '\n';
        auto *list = dynamic_cast<AI_CCommandList *>(object);
        if (list && onPath.count(list))
            return;
        Frame frame;
        frame.list = list;
        object->GetObjects(frame.children);
        if (list)
            onPath.insert(list);
        stack.push_back(std::move(frame));
    };

    enter(&strategy);
    while (!stack.empty()) {
        // This reference is valid only until enter pushes a frame, which may move the vector's
        // storage. So next is advanced before the call, and top is fetched anew on each round.
        Frame &top = stack.back();
        if (top.next == top.children.size()) {
            // Leaving the list takes it off the path, so a second load of it from a sibling is
            // walked in full again; only cycles are cut.
            if (top.list)
                onPath.erase(top.list);
            stack.pop_back();
            continue;
        }
        AI_CObject *child = top.children[top.next++];
        if (!child)
            return "GetObjects handed out a null child";
        enter(child);
    }
    return {};
}

// Printing and walking inline a loaded file once per load on the path to
// it, so files that load one file from two places, nested, cost time
// exponential in the nesting. The estimate counts the objects a walk would
// visit (each list counted once per load that reaches it, a list already
// being counted not entered), saturating at the limit.
constexpr std::size_t kMaxShownObjects = 200000;

// Each list's total is remembered in done, so shared lists are added per load but traversed once:
// a list with three leaf children counts 4, and a parent that reaches it twice gains 8.
std::size_t EstimateShown(AI_CObject *object,
                          std::unordered_map<const AI_CObject *, std::size_t> &done,
                          std::unordered_set<const AI_CObject *> &open)
{
    const bool isList = dynamic_cast<AI_CCommandList *>(object) != nullptr;
    if (isList) {
        // The walk describes a list that is already open without entering it, hence 1. Without
        // this test a file that loads itself would recurse without end.
        if (open.count(object))
            return 1;
        if (auto it = done.find(object); it != done.end())
            return it->second;
        open.insert(object);
    }
    std::size_t n = 1;
    AI_CObjectList children;
    object->GetObjects(children);
    // Totals stop at the limit plus one, 200001, which is enough to tell "too many" from exactly
    // 200000. The test on n also ends the descent once that is reached, so the sum cannot
    // overflow.
    for (AI_CObject *child : children)
        if (child && n <= kMaxShownObjects)
            n = std::min(n + EstimateShown(child, done, open), kMaxShownObjects + 1);
    if (isList) {
        open.erase(object);
        done[object] = n;
    }
    return n;
}

std::string ShowResults(AI_CStrategy &strategy)
{
    // Results too large to show are no failure; the case merely goes without the printing and
    // walking checks.
    if (!IsShowable(strategy))
        return {};
    CNullStream os;
    strategy.PrettyPrint(os, 0);
    // The count is tested before the command lists are printed to the same stream, or their output
    // would hide an empty strategy.
    if (os.GetCount() == 0)
        return "a successful analysis pretty-prints nothing";
    for (const auto &entry : strategy.GetCommandLists())
        entry.GetList()->PrettyPrint(os, 0);
    return WalkResults(strategy, os);
}

std::string Analyse(const std::string &pathA, const std::string &pathB, bool haveB,
                    std::uint32_t h, const CErrorCheck &check)
{
    AI_CStrategy strategy("Strategy", pathA.c_str(), SettingsFrom(h));
    if (haveB && (h & (1u << 25)))
        strategy.AddFilename(pathB.c_str());
    if (h & (1u << 26)) {
        // The name is registered only if it is unknown. If "c" already stands for something other
        // than a constant, the strategy gets no extra value.
        unsigned int id = AI_Symbol("c");
        if (id == 0)
            id = AI_AddConstant("c", 5);
        if (AI_IsConstant(id))
            strategy.AddConstantValue(id, 5);
    }
    g_nDrawState = h;
    try {
        strategy.Analyze();
    } catch (CException &e) {
        return check.Check(e);
    }
    return ShowResults(strategy);
}

} // namespace

bool IsShowable(AI_CStrategy &strategy)
{
    // Both tables are keyed by object address, so they are made afresh for each call and not kept
    // between strategies.
    std::unordered_map<const AI_CObject *, std::size_t> done;
    std::unordered_set<const AI_CObject *> open;
    return EstimateShown(&strategy, done, open) <= kMaxShownObjects;
}

CaseTexts SplitCase(std::string_view input)
{
    // Only the first marker cuts, and it belongs to neither text: "x\n%%\ny\n%%\nz" gives "x" and
    // "y\n%%\nz". Both parts are views into input.
    const std::size_t cut = input.find(kFileMarker);
    if (cut == std::string_view::npos)
        return {input, {}};
    return {input.substr(0, cut), input.substr(cut + kFileMarker.size())};
}

AI_GameSettings SettingsFrom(std::uint32_t h)
{
    // Fields not drawn here keep their values from AI_gsSettings. For h = 0x95, bits 0 and 2 turn
    // on bDeathmatch and bGameSpeedLocked, nStartAge is 9 % 5 = 4 and nMapSize is 1 % 6 = 1.
    AI_GameSettings s = AI_gsSettings;
    s.bDeathmatch = h & 1;
    s.bRegicide = (h >> 1) & 1;
    s.bGameSpeedLocked = (h >> 2) & 1;
    s.bTeamsLocked = (h >> 3) & 1;
    s.nStartAge = (h >> 4) % 5;
    s.nMapSize = (h >> 7) % 6;
    s.nMapType = (h >> 10) % 10;
    s.nVictory = (h >> 14) % 5;
    s.nCiv = (h >> 17) % 13;
    s.nDifficulty = (h >> 21) % 5;
    return s;
}

std::string RunAnalysisCase(const korvaxtest::ScratchDir &dir, std::string_view input)
{
    korvaxtest::RegisterVocabulary();
    const auto [textA, textB] = SplitCase(input);
    const std::string pathA = dir.Write("a.per", textA);
    const std::string pathB = dir.Write("b.per", textB);

    const CErrorCheck check(dir.Dir().string(), pathA, textA, pathB, textB);
    const std::uint32_t h = Hash(input);
    korvax::SetRandomSource(NextDraw);
    std::string problem;
    for (int expand : {1, 0}) {
        AI_CParser::EnableExpandBlocks(expand);
        problem = Analyse(pathA, pathB, !textB.empty(), h, check);
        // Runs before the problem is looked at, so a failing case does not leave its constants
        // behind either.
        AI_DeleteConstants();
        if (!problem.empty()) {
            problem = (expand ? "expansion on: " : "expansion off: ") + problem;
            break;
        }
    }
    // The expansion switch and the random source are process-wide. They are put back here, after a
    // break as well, before the further checks and the next case.
    AI_CParser::EnableExpandBlocks(1);
    korvax::SetRandomSource(nullptr);
    const CaseFiles files{pathA, textA, pathB, textB};
    // Each further check runs only if nothing has failed so far, so the first problem found is the
    // one reported.
    if (problem.empty())
        problem = CheckDiagnosticModes(files, h);
    if (problem.empty())
        problem = CheckLineEnds(files, h);
    return problem;
}

std::string SortConstants(const std::string &printed)
{
    std::istringstream in(printed);
    std::string out;
    std::string line;
    std::vector<std::string> constants;
    bool bInConstants = false;
    while (std::getline(in, line)) {
        if (bInConstants && !line.empty()) {
            constants.push_back(line);
            continue;
        }
        // An empty line closes the block: the collected lines go out sorted, then the empty line
        // itself is added below. The lines ";Constants:", "b", "a", "" become ";Constants:", "a",
        // "b", "".
        if (bInConstants) {
            std::sort(constants.begin(), constants.end());
            for (const std::string &constant : constants)
                out += constant + '\n';
            constants.clear();
            bInConstants = false;
        }
        bInConstants = line.rfind(";Constants:", 0) == 0;
        out += line + '\n';
    }
    for (const std::string &constant : constants)
        out += constant + '\n';
    return out;
}

std::string ShownResults(AI_CAnalysisRun &run, const AI_AnalysisResult &result)
{
    AI_CStrategy *pStrategy = run.GetStrategy();
    if (!pStrategy || !result.success || !IsShowable(*pStrategy))
        return {};
    std::ostringstream os;
    pStrategy->PrettyPrint(os, 0);
    std::string shown = SortConstants(os.str());
    // Empties the stream so that the tree does not follow a second, unsorted copy of the
    // pretty-print.
    os.str({});
    korvaxcheck::WriteTree(os, *pStrategy);
    return shown + os.str();
}

} // namespace korvaxfuzz
