// SPDX-License-Identifier: MIT
#include "service_harness.h"

#include "korvax/korvax.h"
#include "korvax/service/service.h"

#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

namespace korvaxfuzz {

namespace {

namespace sv = korvax::service;

// The lines of a text as the service counts them: each ends at "\n",
// "\r\n" or a lone "\r".
class TextLines {
public:
    // Records line lengths and starts in one pass; the text itself is not kept. "a\r\nb" gives the
    // lengths 1 and 1 and the single start 3. There is at least one line, of length 0 for an empty
    // text, and a terminator at the very end adds an empty last line.
    explicit TextLines(std::string_view text)
    {
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\n' && text[i] != '\r')
                continue;
            m_lengths.push_back(static_cast<int>(i - start));
            // The pair counts as one terminator; without this step its "\n" would end an extra
            // empty line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
            m_starts.push_back(start);
        }
        m_lengths.push_back(static_cast<int>(text.size() - start));
    }
    int Count() const { return static_cast<int>(m_lengths.size()); }
    int Length(int line) const { return m_lengths[line]; }
    // A column equal to the line's length is inside, since a range may end after the last
    // character.
    bool Inside(sv::Position p) const
    {
        return p.line >= 0 && p.line < Count() && p.column >= 0 && p.column <= Length(p.line);
    }
    sv::Position PositionOf(std::size_t offset) const
    {
        int line = 0;
        while (line + 1 < Count() && m_starts[line] <= offset)
            ++line;
        const std::size_t start = line == 0 ? 0 : m_starts[line - 1];
        // An offset within a "\r\n" goes back to the line's end: in "a\r\nb" offset 2 gives column
        // 1, not 2.
        return {line, static_cast<int>(std::min<std::size_t>(offset - start, Length(line)))};
    }

private:
    std::vector<std::size_t> m_starts; // of every line after the first
    std::vector<int> m_lengths;
};

std::string Show(sv::Range r)
{
    return std::to_string(r.start.line) + ":" + std::to_string(r.start.column) + "-"
           + std::to_string(r.end.line) + ":" + std::to_string(r.end.column);
}

// Collects the verdict on a case. The first problem wins, so later checks can run on without
// replacing it, and an empty m_problem means that nothing has failed.
class Checker {
public:
    void Know(const std::string &path, std::string_view text) { m_files.emplace(path, TextLines(text)); }
    // The path must have been given to Know before, spelt the same; at() throws otherwise.
    const TextLines &Lines(const std::string &path) const { return m_files.at(path); }

    // A range in a file of the case must lie inside it; a file outside
    // the case (an unreadable load) is not known and not checked.
    void Range(const std::string &what, const std::string &file, sv::Range r)
    {
        auto it = m_files.find(file);
        if (it == m_files.end() || !m_problem.empty())
            return;
        if (!it->second.Inside(r.start) || !it->second.Inside(r.end) || r.end < r.start)
            m_problem = what + " range " + Show(r) + " does not lie inside " + file;
    }
    void Fail(const std::string &problem)
    {
        if (m_problem.empty())
            m_problem = problem;
    }
    const std::string &Problem() const { return m_problem; }

private:
    std::map<std::string, TextLines> m_files;
    std::string m_problem;
};

// Walks the tree depth first. Children are held to the file's bounds only, not to their parent's
// range.
void CheckSymbols(Checker &check, const std::string &path, const std::vector<sv::DocumentSymbol> &symbols)
{
    for (const sv::DocumentSymbol &s : symbols) {
        check.Range("a symbol's", path, s.range);
        check.Range("a symbol's selection", path, s.selectionRange);
        CheckSymbols(check, path, s.children);
    }
}

void CheckTokens(Checker &check, const TextLines &lines, const std::vector<sv::SemanticToken> &tokens)
{
    // The end of the previous token, so that one comparison covers both order and overlap: after a
    // token at 0:2 of length 3 the next may start at 0:5 but not at 0:4.
    sv::Position last{0, 0};
    for (const sv::SemanticToken &t : tokens) {
        const std::string where = std::to_string(t.line) + ":" + std::to_string(t.column);
        if (t.line < 0 || t.line >= lines.Count() || t.column < 0 || t.length <= 0
            || t.column + t.length > lines.Length(t.line))
            return check.Fail("a semantic token at " + where + " of length "
                              + std::to_string(t.length) + " outside its line");
        // The kind named comment serves as the upper bound; a kind numbered after it is reported
        // as unknown until this bound moves.
        if (static_cast<int>(t.kind) < 0 || t.kind > sv::SemanticKind::comment)
            return check.Fail("a semantic token of an unknown kind at " + where);
        if (sv::Position{t.line, t.column} < last)
            return check.Fail("semantic tokens overlap or go backwards at " + where);
        last = {t.line, t.column + t.length};
    }
}

void CheckAt(Checker &check, const sv::AI_CLanguageService &service, const std::string &path,
             sv::Position at)
{
    const TextLines &lines = check.Lines(path);
    // Only the line decides: a column past the end of an existing line may still get answers.
    const bool inside = at.line < lines.Count();
    auto expectEmpty = [&](bool empty, const char *feature) {
        if (!inside && !empty)
            check.Fail(std::string(feature) + " answers at a line past the end");
    };

    const auto items = service.Complete(path, at);
    expectEmpty(items.empty(), "completion");
    for (const sv::CompletionItem &item : items)
        if (item.label.empty())
            check.Fail("a completion item without a label");

    const auto hover = service.HoverAt(path, at);
    expectEmpty(!hover, "hover");
    if (hover) {
        check.Range("a hover's", path, hover->range);
        if (hover->text.empty())
            check.Fail("a hover without text");
    }

    const auto help = service.SignatureAt(path, at);
    expectEmpty(!help, "signature help");
    if (help) {
        if (help->parameterDocs.size() != help->parameters.size())
            check.Fail("a signature with " + std::to_string(help->parameters.size())
                       + " parameters and " + std::to_string(help->parameterDocs.size())
                       + " parameter texts");
        // begin and end are offsets into the label with end exclusive, so end may equal the
        // label's size.
        for (const auto &[begin, end] : help->parameters)
            if (begin < 0 || end < begin || end > static_cast<int>(help->label.size()))
                check.Fail("a signature parameter outside its label '" + help->label + "'");
        if (help->activeParameter < 0)
            check.Fail("a negative active parameter");
    }

    const auto definitions = service.Definition(path, at);
    expectEmpty(definitions.empty(), "definition");
    for (const sv::Location &l : definitions)
        check.Range("a definition's", l.file, l.range);
    for (bool declaration : {false, true}) {
        const auto references = service.References(path, at, declaration);
        expectEmpty(references.empty(), "references");
        for (const sv::Location &l : references)
            check.Range("a reference's", l.file, l.range);
    }
}

void CheckDocument(Checker &check, const sv::AI_CLanguageService &service, const std::string &path,
                   std::string_view text, std::string_view input, std::uint32_t h)
{
    const TextLines &lines = check.Lines(path);
    std::vector<sv::Position> positions;
    if (input.size() >= 2) {
        // Two bytes, the low one first, reduced so that the offset just past the last character
        // can come up too: bytes 5 and 1 give 261, which in a text of 99 bytes becomes 261 % 100 =
        // 61.
        const std::size_t chosen = static_cast<unsigned char>(input[input.size() - 2])
                                   | static_cast<unsigned char>(input.back()) << 8;
        positions.push_back(lines.PositionOf(chosen % (text.size() + 1)));
    }
    positions.push_back(lines.PositionOf((h >> 3) % (text.size() + 1)));
    positions.push_back(lines.PositionOf((h >> 17) % (text.size() + 1)));
    positions.push_back(lines.PositionOf(text.size()));
    // Lines count from 0, so this is the first line that does not exist, where CheckAt demands
    // empty answers.
    positions.push_back({lines.Count(), 0});
    // A column past its line's end stands for the line's end.
    positions.push_back({static_cast<int>(h % lines.Count()), 1 << 20});
    for (sv::Position at : positions)
        CheckAt(check, service, path, at);

    CheckSymbols(check, path, service.Symbols(path));
    CheckTokens(check, lines, service.SemanticTokens(path));
    // endLine is inclusive and must be below the line count; a fold that starts and ends on one
    // line passes.
    for (const sv::FoldingRange &f : service.Folding(path))
        if (f.startLine < 0 || f.endLine < f.startLine || f.endLine >= lines.Count())
            check.Fail("a folding range " + std::to_string(f.startLine) + "-"
                       + std::to_string(f.endLine) + " of a text of "
                       + std::to_string(lines.Count()) + " lines");
    const sv::Range whole{{0, 0}, lines.PositionOf(text.size())};
    for (const sv::QuickFix &fix : service.QuickFixes(path, whole)) {
        check.Range("a quick fix's", fix.file, fix.range);
        check.Range("a fixed diagnostic's", fix.diagnostic.file, fix.diagnostic.range);
    }
    const auto diagnostics = service.Diagnostics(path);
    // The key leaves out the file, since the loop below holds each diagnostic to this document's
    // path anyway.
    std::set<std::tuple<sv::Position, sv::Position, std::string, std::string>> distinct;
    for (const sv::Diagnostic &d : diagnostics) {
        if (!distinct.emplace(d.range.start, d.range.end, d.code, d.message).second)
            check.Fail("the same diagnostic twice: " + d.message);
        if (d.file != path)
            check.Fail("the diagnostics of " + path + " hold one of " + d.file);
        check.Range("a diagnostic's", d.file, d.range);
        for (const auto &r : d.related)
            check.Range("a related location's", r.location.file, r.location.range);
    }
}

} // namespace

std::string RunServiceCase(const korvaxtest::ScratchDir &dir, std::string_view input)
{
    korvaxtest::RegisterVocabulary();
    const auto [textA, textB] = SplitCase(input);
    // Normalised before use, because Checker looks files up by exact spelling and each
    // diagnostic's file is compared with this path.
    const std::string pathA = sv::AI_CLanguageService::NormalPath(dir.Write("a.per", textA));
    const std::string pathB = sv::AI_CLanguageService::NormalPath(dir.Write("b.per", textB));
    const std::uint32_t h = Hash(input);

    sv::ServiceOptions options;
    options.debounceMilliseconds = 0;
    options.defaults.settings = SettingsFrom(h);
    // Bits 24 to 27 of the hash switch one choice each, so the same input repeats the same
    // choices: with 0x0A000000, bits 25 and 27 are set, which defines the constant c and opens
    // b.per, but leaves expand off and names no extra file.
    options.defaults.expand = (h >> 24) & 1;
    if ((h >> 25) & 1)
        options.defaults.constants.emplace_back("c", 5);
    if ((h >> 26) & 1)
        options.defaults.extraFiles.push_back(pathB);
    const bool openB = (h >> 27) & 1;

    Checker check;
    check.Know(pathA, textA);
    // Known even when b.per stays closed, as answers about a.per may point into it.
    check.Know(pathB, textB);
    sv::AI_CLanguageService service(std::move(options));
    service.Open(pathA, std::string(textA), 1);
    if (openB)
        service.Open(pathB, std::string(textB), 1);
    // The features are asked only after this wait, so that the answers do not depend on how far
    // the background work has got.
    service.WaitIdle();

    CheckDocument(check, service, pathA, textA, input, h);
    if (openB)
        CheckDocument(check, service, pathB, textB, input, h);
    return check.Problem();
}

} // namespace korvaxfuzz
