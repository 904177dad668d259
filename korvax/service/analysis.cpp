// SPDX-License-Identifier: MIT
// One analysis of a strategy through the library's analysis run: every
// error it finds placed in the text of its file, and what the features need
// of the strategy (its files in parse order, its constants and where each
// is defined).

#include "korvax/service/service_p.h"

#include "korvax/base/path.h"
#include "korvax/base/statelock.h"
#include "korvax/base/wholefile.h"
#include "korvax/parser/parser.h"
#include "korvax/strategy/analysisrun.h"
#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"

#include <algorithm>
#include <set>
#include <iterator>
#include <tuple>

namespace korvax::service {

namespace {

class OverlaySource : public AI_CSourceOverlay {
public:
    explicit OverlaySource(const Overlay &overlay) : m_overlay(overlay) {}
    const std::string *Find(const std::string &nativePath) const override
    {
        auto it = m_overlay.find(AI_CLanguageService::NormalPath(nativePath));
        return it == m_overlay.end() ? nullptr : it->second.get();
    }
    std::shared_ptr<const std::string> Share(const std::string &nativePath) const override
    {
        auto it = m_overlay.find(AI_CLanguageService::NormalPath(nativePath));
        return it == m_overlay.end() ? nullptr : it->second;
    }

private:
    const Overlay &m_overlay;
};

// The analyzer's places (lines from 1 counting "\n" only, columns from 1
// in bytes) as positions of the service's lines, each file read and indexed
// once.
class Placer {
public:
    explicit Placer(const Overlay &overlay) : m_overlay(overlay) {}

    Range Place(const std::string &file, const AI_SourceSpan &span)
    {
        if (!span.IsKnown())
            return {};
        const Text &t = TextOf(file);
        return {PositionOf(t, span.start), PositionOf(t, span.end)};
    }

private:
    struct Text {
        explicit Text(SharedText s) : source(std::move(s)), lines(*source), analyzerLines(*source) {}
        SharedText source;
        LineIndex lines;
        lexical::AnalyzerLines analyzerLines;
    };

    // By the file's normal path, as the analyzer finds an open text under
    // any of the file's names (a//b.per is b.per).
    const Text &TextOf(const std::string &file)
    {
        const std::string name = AI_CLanguageService::NormalPath(file);
        auto &slot = m_texts[name];
        if (!slot)
            slot = std::make_unique<Text>(ReadSource(name, m_overlay));
        return *slot;
    }

    static Position PositionOf(const Text &t, AI_SourcePosition p)
    {
        return t.lines.PositionOf(t.analyzerLines.Offset(p.line, p.column));
    }

    const Overlay &m_overlay;
    std::map<std::string, std::unique_ptr<Text>> m_texts;
};

Severity SeverityOf(AI_Diagnostic::Severity severity)
{
    switch (severity) {
    case AI_Diagnostic::severityError: return Severity::error;
    case AI_Diagnostic::severityWarning: return Severity::warning;
    case AI_Diagnostic::severityNote: return Severity::information;
    }
    return Severity::error;
}

// Calls visit(head, index, token) for each token directly inside a form at
// the top of the text, in order: index 0 is the form's first token, a nested
// form counts as one item and is not entered; head is null when the form
// begins with a nested form. Comments are left out. Keeps no tokens, so
// that a whole strategy can be swept at little cost.
template <class Visit>
void ForEachCommandItem(std::string_view text, Visit visit)
{
    TokenScanner scanner(text);
    int depth = 0;
    int index = 0;
    Token head{};
    bool haveHead = false;
    for (Token t; scanner.Next(t);) {
        if (t.kind == TokenKind::comment)
            continue;
        if (t.kind == TokenKind::lparen) {
            if (depth == 1 && index++ == 0)
                haveHead = false;
            if (depth++ == 0) {
                index = 0;
                haveHead = false;
            }
            continue;
        }
        if (t.kind == TokenKind::rparen) {
            depth = std::max(0, depth - 1);
            continue;
        }
        if (depth != 1)
            continue;
        if (index == 0) {
            head = t;
            haveHead = true;
        }
        visit(haveHead ? &head : nullptr, index++, t);
    }
}

// The defconsts of the text: name, where.
std::vector<std::pair<std::string, Range>> DefconstsOf(const std::string &text)
{
    std::vector<std::pair<std::string, Range>> found;
    if (text.find("defconst") == std::string::npos)
        return found;
    LineCursor lines(text);
    ForEachCommandItem(text, [&](const Token *head, int index, const Token &t) {
        // A form that begins with a nested form has no head.
        if (index != 1 || t.kind != TokenKind::symbol || !head || head->Text(text) != "defconst")
            return;
        const Position start = lines.Advance(t.offset);
        found.emplace_back(std::string(t.Text(text)), Range{start, lines.Advance(t.End())});
    });
    return found;
}

// Every defconst of every file: name -> where. With a cache, a file whose
// text is the one it holds is not read again; it keeps the files given.
void CollectDefinitions(const std::vector<std::string> &files, const Overlay &overlay,
                        std::map<std::string, ConstantFacts> &constants, StrategyCache *cache)
{
    std::map<std::string, StrategyCache::Definitions> kept;
    for (const std::string &file : files) {
        StrategyCache::Definitions definitions;
        auto open = overlay.find(file);
        definitions.open = open != overlay.end();
        if (definitions.open)
            definitions.text = open->second;
        else if (cache)
            definitions.stamp = korvax::StampOf(file); // before the file is read
        const StrategyCache::Definitions *known = nullptr;
        if (cache) {
            auto it = cache->definitions.find(file);
            if (it != cache->definitions.end() && it->second.open == definitions.open &&
                (definitions.open ? it->second.text.lock() == open->second
                                  : definitions.stamp.settled && it->second.stamp == definitions.stamp))
                known = &it->second;
        }
        definitions.defconsts = known ? known->defconsts : DefconstsOf(*ReadSource(file, overlay));
        for (const auto &[name, range] : definitions.defconsts)
            constants[name].definitions.push_back({file, range});
        if (cache && (definitions.open || definitions.stamp.settled))
            kept[file] = std::move(definitions);
    }
    if (cache)
        cache->definitions = std::move(kept);
}

} // namespace

SharedText ReadSource(const std::string &file, const Overlay &overlay)
{
    auto it = overlay.find(file);
    if (it != overlay.end())
        return it->second;
    // As the analyzer does, only a regular file is read, opened without
    // blocking and checked once open: a device or a pipe would be read
    // without end, or block the open.
    std::string content;
    korvax::ReadRegularFile(file, content);
    return std::make_shared<const std::string>(std::move(content));
}

AnalysisResult Analyze(const AnalysisInput &input)
{
    AnalysisResult result;
    std::vector<AI_Diagnostic> found;
    // What ended the analysis when it recorded no diagnostic of its own.
    std::optional<Diagnostic> failure;
    std::vector<Diagnostic> refusedFiles;
    {
        // The run takes the lock itself; it is held around it too, for the
        // vocabulary files registered before and the tables read after.
        const StateLock lock;
        // Removed however the analysis ends.
        struct Additions {
            ~Additions() { AI_RemoveVocabularies(); }
        } additions;
        for (const VocabularyFile &v : input.project.vocabulary) {
            AI_VocabularyError error;
            if (AI_AddVocabulary(v.addition, error))
                continue;
            Diagnostic d;
            d.file = AI_CLanguageService::NormalPath(v.path);
            const Position at = v.locate ? v.locate(error) : Position{};
            d.range = {at, at};
            d.code = "vocabularyFile";
            d.message = error.message;
            refusedFiles.push_back(std::move(d));
        }
        if (!input.project.vocabulary.empty())
            result.vocabulary = std::make_shared<const Vocabulary>();
        const OverlaySource source(input.overlay);
        AI_AnalysisRequest request;
        request.file = input.topLevel;
        request.settings = input.project.settings;
        request.extraFiles = input.project.extraFiles;
        request.constants = input.project.constants;
        request.expandBlocks = input.project.expand;
        request.allErrors = true;
        request.maxErrors = kMaxDiagnostics;
        // The same draws on every analysis, so that an edit elsewhere does
        // not change what a load-random loads.
        request.seed = 1;
        request.overlay = &source;
        request.keepOnFailure = true;
        if (input.project.vocabulary.empty())
            request.parseCache = input.cache ? &input.cache->parses : nullptr;
        // The switch is process-wide: whoever else analyses in this process
        // finds it as they left it.
        const int expand = AI_CParser::IsExpandBlocks();
        AI_CAnalysisRun run(std::move(request));
        AI_AnalysisResult outcome = run.Run();
        AI_CParser::EnableExpandBlocks(expand);
        found = std::move(outcome.diagnostics);
        if (!outcome.success && found.empty()) {
            using Why = AI_AnalysisResult::Failure;
            Diagnostic d;
            d.file = input.topLevel;
            d.code = "analysisFailed";
            d.message = outcome.message;
            if (outcome.failure == Why::RefusedConstant) {
                d.file = input.project.file.empty() ? input.topLevel : input.project.file;
                d.code = "builtinConstant";
                d.message = AI_RefusedConstantMessage(outcome.constant);
            } else if (outcome.failure == Why::OutOfMemory) {
                d.message = "out of memory";
            }
            failure = std::move(d);
        }
        if (const AI_CStrategy *strategy = run.GetStrategy()) {
            // Names the analyzer keeps apart (a//b.per, a/b.per) are one file.
            std::set<std::string> seen;
            for (const auto &entry : strategy->GetCommandLists()) {
                std::string file = AI_CLanguageService::NormalPath(entry.GetName());
                if (seen.insert(file).second)
                    result.files.push_back(std::move(file));
            }
            for (const auto &entry : strategy->GetConstants())
                result.constants[AI_String(entry.GetID())].values = entry.GetValues();
        }
    }
    // A file whose parse failed is the last the analyzer read.
    for (const AI_Diagnostic &d : found) {
        const std::string file = AI_CLanguageService::NormalPath(d.file.empty() ? input.topLevel : d.file);
        if (std::find(result.files.begin(), result.files.end(), file) == result.files.end())
            result.files.push_back(file);
    }
    CollectDefinitions(result.files, input.overlay, result.constants, input.cache);

    Placer placer(input.overlay);
    // A file read again under another name (a file that loads itself as
    // "/a" is dir//a.per, then dir///a.per, ...) gives its errors once per
    // name; in the one file they name they are said once.
    std::set<std::tuple<std::string, Position, Position, std::string, std::string>> said;
    for (AI_Diagnostic &d : found) {
        Diagnostic out;
        out.file = AI_CLanguageService::NormalPath(d.file.empty() ? input.topLevel : d.file);
        out.range = placer.Place(d.file.empty() ? input.topLevel : d.file, d.range);
        out.severity = SeverityOf(d.severity);
        out.code = AI_DiagnosticCodeText(d.code);
        out.message = std::move(d.message);
        for (const AI_DiagnosticNote &note : d.related) {
            if (note.location.file.empty())
                continue;
            out.related.push_back({{AI_CLanguageService::NormalPath(note.location.file),
                                    placer.Place(note.location.file, note.location.range)},
                                   note.message});
        }
        out.suggestions = std::move(d.suggestions);
        if (!said.emplace(out.file, out.range.start, out.range.end, out.code, out.message).second)
            continue;
        result.diagnostics.push_back(std::move(out));
    }
    if (failure)
        result.diagnostics.push_back(std::move(*failure));
    for (Diagnostic &d : refusedFiles) {
        if (std::find(result.files.begin(), result.files.end(), d.file) == result.files.end())
            result.files.push_back(d.file);
        result.diagnostics.push_back(std::move(d));
    }
    return result;
}

} // namespace korvax::service
