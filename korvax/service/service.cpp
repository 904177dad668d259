// SPDX-License-Identifier: MIT
// AI_CLanguageService over its parts (the document store, the project
// resolver, the result store and the scheduler), and the dispatch of every
// feature.

#include "korvax/service/documents_p.h"
#include "korvax/service/projects_p.h"
#include "korvax/service/results_p.h"
#include "korvax/service/scheduler_p.h"
#include "korvax/service/service_p.h"

#include "korvax/base/path.h"
#include "korvax/base/statelock.h"

#include <filesystem>
#include <set>

namespace korvax::service {

namespace fs = std::filesystem;

// Routes every editor request through one shared state: paths are first brought to one normal
// form, then edits go to the document store and queries read a view built from it. Calls that
// change a text or the defaults store the change first and then schedule an analysis, whose
// results arrive later through the scheduler. Queries don't wait for that: they pair the current
// text with the latest result held, which may come from an older text or be absent. Position
// features share one path that finds the offset and builds the outline before the feature runs.
bool IsStrategyDiagnostic(const Diagnostic &diagnostic)
{
    // Codes are compared by their text, so a new code of the service's own has to join this list
    // to be recognised.
    for (const char *code : {"projectFile", "builtinConstant", "analysisFailed", "vocabularyFile"})
        if (diagnostic.code == code)
            return true;
    return false;
}

// The service's parts: the open documents, the projects they belong to,
// each strategy's latest result, and the scheduler that analyses them.
class ServiceState {
public:
    // Members are initialised in declaration order, and results and scheduler are handed the ones
    // declared before them, so reordering the fields would pass on unconstructed objects.
    explicit ServiceState(ServiceOptions options)
        : projects(std::move(options.defaults), std::move(options.loadProject)), results(documents),
          scheduler(documents, projects, results, options.debounceMilliseconds, std::move(options.publish))
    {
        // Has to precede the copy below, which takes whatever is registered at that moment;
        // otherwise the copy could lack the built-in names.
        AI_EnsureVocabulary();
        const StateLock lock;
        vocabulary = std::make_unique<Vocabulary>();
    }

    std::unique_ptr<Vocabulary> vocabulary;
    DocumentStore documents;
    ProjectResolver projects;
    ResultStore results;
    // Declared last, so destroyed first: no analysis outlives what it uses.
    Scheduler scheduler;

    // A feature's view of a document; null when the document is not open.
    std::optional<DocumentView> View(const std::string &path) const
    {
        // The view shares ownership of the index, so an edit made afterwards leaves the text it
        // reads alone.
        std::shared_ptr<const TextIndex> index = documents.Index(path);
        if (!index)
            return std::nullopt;
        // The settings and constants of the document's project file, as its
        // strategy is analysed with them.
        DocumentView view{path, std::move(index), nullptr, nullptr, vocabulary.get(), projects.Find(path).project};
        view.analysis = results.ResultOf(path);
        // The pointer is a plain one into the analysis, which view.analysis keeps alive. Without a
        // result, or without a vocabulary in it, the view keeps the service's own, and so must not
        // outlive the service.
        if (view.analysis && view.analysis->vocabulary)
            view.vocabulary = view.analysis->vocabulary.get();
        return view;
    }

    // A feature's answer at a position of an open document; an empty answer
    // when the document is not open or the position lies outside it.
    template <class Answer, class Feature>
    Answer At(const std::string &path, Position at, Feature feature) const
    {
        auto view = View(AI_CLanguageService::NormalPath(path));
        if (!view)
            return Answer();
        auto offset = view->index->Lines().Offset(at);
        // Tests whether there is an offset, not its value: offset 0, the start of the text, is a
        // valid position.
        if (!offset)
            return Answer();
        // View leaves the outline unset, and features such as SignatureAt dereference it
        // unchecked, so it has to be built before the call.
        view->outline = Outline::Around(view->index, *offset);
        return Answer(feature(*view, *offset));
    }
};

AI_CLanguageService::AI_CLanguageService(ServiceOptions options)
    : m_state(std::make_unique<ServiceState>(std::move(options)))
{
}

// Defined here because the header only declares ServiceState, and unique_ptr needs the complete
// type to delete it.
AI_CLanguageService::~AI_CLanguageService() = default;

std::string AI_CLanguageService::NormalPath(const std::string &path)
{
    // A load may separate folders with '\', which the library reads as a
    // separator on every system: the name is the file it opened.
    const std::string native = korvax::NativePath(path);
    std::error_code ec;
    // A relative path is resolved against the current directory at the time of the call; if that
    // fails, the path is normalised as given.
    fs::path p = fs::absolute(fs::path(native), ec);
    if (ec)
        p = fs::path(native);
    // Works on the text of the path alone: "/ai/x/../main.per" becomes "/ai/main.per", but
    // symbolic links are not followed, so a file reached through two links counts as two
    // documents.
    return p.lexically_normal().string();
}

void AI_CLanguageService::Open(const std::string &path, std::string text, int version)
{
    const std::string name = NormalPath(path);
    // Stored before scheduling, so that the analysis asked for finds the new text.
    m_state->documents.Open(name, std::move(text), version);
    m_state->scheduler.Schedule(name);
}

bool AI_CLanguageService::Change(const std::string &path, const std::vector<TextEdit> &edits,
                                 int version)
{
    const std::string name = NormalPath(path);
    // A refused change leaves the text as it was, so there is nothing new to analyse.
    if (!m_state->documents.Change(name, edits, version))
        return false;
    m_state->scheduler.Schedule(name);
    return true;
}

void AI_CLanguageService::Close(const std::string &path)
{
    const std::string name = NormalPath(path);
    m_state->documents.Close(name);
    // Forget hands back the top-level file of the strategy the document was in. Another file there
    // still needs a fresh analysis; when the document itself was the top level, none is scheduled.
    const std::string root = m_state->results.Forget(name);
    // The disk's text is what counts for the file from now on.
    if (!root.empty() && root != name)
        m_state->scheduler.Schedule(root);
}

std::optional<std::string> AI_CLanguageService::Text(const std::string &path) const
{
    SharedText text = m_state->documents.Text(NormalPath(path));
    if (!text)
        return std::nullopt;
    return *text;
}

std::shared_ptr<const std::string> AI_CLanguageService::TextRef(const std::string &path) const
{
    return m_state->documents.Text(NormalPath(path));
}

void AI_CLanguageService::Reanalyze(const std::string &path)
{
    m_state->scheduler.Schedule(NormalPath(path));
}

void AI_CLanguageService::SetDefaults(const Project &defaults)
{
    m_state->projects.SetDefaults(defaults);
    // Every open document is rescheduled, without sorting out which of them a project file covers.
    for (const std::string &name : m_state->documents.Names())
        m_state->scheduler.Schedule(name);
}

Project AI_CLanguageService::ProjectOf(const std::string &path) const
{
    const std::string name = NormalPath(path);
    ProjectInfo info = m_state->projects.Find(name);
    // Find returns its own copy, so filling in the top-level file here does not alter what the
    // resolver holds.
    info.project.topLevel = m_state->results.RootOf(name, info);
    return info.project;
}

void AI_CLanguageService::WaitIdle()
{
    m_state->scheduler.WaitIdle();
}

bool AI_CLanguageService::WaitIdle(std::chrono::milliseconds limit, const std::function<bool()> &stop)
{
    // The limit becomes a deadline on the steady clock, which changes to the system time don't
    // move.
    return m_state->scheduler.WaitIdle(std::chrono::steady_clock::now() + limit, stop);
}

std::vector<CompletionItem> AI_CLanguageService::Complete(const std::string &path, Position at) const
{
    return m_state->At<std::vector<CompletionItem>>(path, at, CompleteAt);
}

std::optional<Hover> AI_CLanguageService::HoverAt(const std::string &path, Position at) const
{
    // The qualifier is needed: inside this member the plain name would find the member itself, not
    // the free function. SignatureAt below does the same.
    return m_state->At<std::optional<Hover>>(path, at, service::HoverAt);
}

std::optional<SignatureHelp> AI_CLanguageService::SignatureAt(const std::string &path,
                                                              Position at) const
{
    return m_state->At<std::optional<SignatureHelp>>(path, at, service::SignatureAt);
}

std::vector<Location> AI_CLanguageService::Definition(const std::string &path, Position at) const
{
    return m_state->At<std::vector<Location>>(path, at, DefinitionAt);
}

std::vector<Location> AI_CLanguageService::References(const std::string &path, Position at,
                                                      bool includeDeclaration) const
{
    return m_state->At<std::vector<Location>>(
        path, at, [&](const DocumentView &view, std::size_t offset) {
            // Capturing by reference is fine since At runs the lambda before it returns. The
            // snapshot of the open documents is taken only once the document and position have
            // proved valid.
            return ReferencesAt(view, offset, includeDeclaration, m_state->documents.Snapshot());
        });
}

std::vector<DocumentSymbol> AI_CLanguageService::Symbols(const std::string &path) const
{
    std::vector<DocumentSymbol> out;
    if (auto snapshot = Snapshot(path))
        snapshot->EachSymbol([&](const DocumentSymbol &s) { out.push_back(s); });
    return out;
}

std::vector<std::string> AI_CLanguageService::StrategyFiles() const
{
    // One list of names serves both passes. With b and a open, and a's analysis having read a and
    // c, the answer is b, a, c: the set drops repeats while the vector keeps the order.
    const std::vector<std::string> open = m_state->documents.Names();
    std::vector<std::string> files;
    std::set<std::string> seen;
    const auto add = [&](const std::string &file) {
        if (seen.insert(file).second)
            files.push_back(file);
    };
    for (const std::string &name : open)
        add(name);
    for (const std::string &name : open)
        if (const std::shared_ptr<const AnalysisResult> result = m_state->results.ResultOf(name))
            for (const std::string &file : result->files)
                add(file);
    return files;
}

std::vector<DocumentSymbol> AI_CLanguageService::FileSymbols(const std::string &path) const
{
    const std::string name = NormalPath(path);
    if (m_state->documents.IsOpen(name))
        return Symbols(name);
    std::vector<DocumentSymbol> out;
    // The index over the disk's text is temporary and never enters the document store, so asking
    // about a file does not open it.
    EachSymbolOf(std::make_shared<const TextIndex>(ReadSource(name, {})),
                 [&](const DocumentSymbol &s) { out.push_back(s); });
    return out;
}

std::vector<Range> AI_CLanguageService::InactiveBranches(const std::string &path) const
{
    const std::optional<DocumentView> view = m_state->View(NormalPath(path));
    if (!view)
        return {};
    const TextIndex &index = *view->index;
    // Answers whether a block's content is kept: true, false, or nothing when its name is unknown
    // or no define. A define that is on gives true for a block wanting it defined and false for
    // one wanting it undefined.
    const auto holds = [&](const lexical::Block &block) -> std::optional<bool> {
        const Word *word = view->vocabulary->Find(block.define.Text(index.Source()));
        if (!word || word->cls != SymbolClass::define)
            return std::nullopt;
        const bool defined = AI_EvaluateDefine(view->project.settings, word->id) != 0;
        return block.IfDefined() ? defined : !defined;
    };
    std::vector<Range> out;
    for (const auto &[first, last] : lexical::LeftOutLines(index.Blocks(), index.Lines(), holds))
        out.push_back({{first, 0}, {last + 1, 0}});
    return out;
}

std::vector<FoldingRange> AI_CLanguageService::Folding(const std::string &path) const
{
    auto view = m_state->View(NormalPath(path));
    return view ? FoldingOf(*view->index) : std::vector<FoldingRange>();
}

std::vector<SemanticToken> AI_CLanguageService::SemanticTokens(const std::string &path) const
{
    std::vector<SemanticToken> out;
    if (auto snapshot = Snapshot(path))
        snapshot->EachSemanticToken([&](const SemanticToken &t) { out.push_back(t); });
    return out;
}

std::optional<DocumentSnapshot> AI_CLanguageService::Snapshot(const std::string &path) const
{
    auto view = m_state->View(NormalPath(path));
    if (!view)
        return std::nullopt;
    // The view moves into shared, constant storage, so copies of the snapshot read the same index
    // and analysis. It carries no outline, which only At builds.
    return DocumentSnapshot(std::make_shared<const DocumentView>(std::move(*view)));
}

void DocumentSnapshot::EachSymbol(const std::function<void(const DocumentSymbol &)> &each) const
{
    EachSymbolOf(m_view->index, each);
}

void DocumentSnapshot::EachSemanticToken(const std::function<void(const SemanticToken &)> &each) const
{
    EachSemanticTokenOf(*m_view, each);
}

std::vector<QuickFix> AI_CLanguageService::QuickFixes(const std::string &path, Range range) const
{
    // Works from the last reported diagnostics, so the ranges compared are those of the analysed
    // text, which may lag behind an edit.
    return QuickFixesFor(Diagnostics(path), range);
}

std::vector<ReferenceEntry> AI_CLanguageService::Reference(const AI_GameSettings &settings) const
{
    return ReferenceOf(*m_state->vocabulary, settings);
}

std::vector<ReferenceEntry> AI_CLanguageService::Reference(const AI_GameSettings &settings,
                                                           const std::string &path) const
{
    // Held in a local so that the analysis owning the vocabulary lives until ReferenceOf returns;
    // a document that is not open gets the service's own vocabulary.
    const std::optional<DocumentView> view = m_state->View(NormalPath(path));
    return ReferenceOf(view ? *view->vocabulary : *m_state->vocabulary, settings);
}

std::vector<Diagnostic> AI_CLanguageService::Diagnostics(const std::string &path) const
{
    // Asks the result store directly, without a view, so the file need not be open.
    return m_state->results.Diagnostics(NormalPath(path));
}

} // namespace korvax::service
