// SPDX-License-Identifier: MIT
// AI_CLanguageService: the documents, the strategy each belongs to, the
// analyses on the worker, and the dispatch of every feature.

#include "korvax/service/service_p.h"

#include "korvax/base/path.h"
#include "korvax/base/statelock.h"

#include <filesystem>
#include <set>

namespace korvax::service {

namespace fs = std::filesystem;

namespace {

struct Document {
    SharedText text;
    int version = 0;
    mutable std::shared_ptr<const TextIndex> index; // of text, made on demand
};

struct ProjectInfo {
    Project project;
    std::string error; // why the project file could not be read
};

// Applies one edit to text; false when its range lies outside.
bool ApplyEdit(std::string &text, const TextEdit &edit)
{
    if (!edit.range) {
        text = edit.text;
        return true;
    }
    const LineIndex lines(text);
    const auto start = lines.Offset(edit.range->start);
    const auto end = lines.Offset(edit.range->end);
    if (!start || !end || *end < *start)
        return false;
    text.replace(*start, *end - *start, edit.text);
    return true;
}

} // namespace

bool IsStrategyDiagnostic(const Diagnostic &diagnostic)
{
    for (const char *code : {"projectFile", "builtinConstant", "analysisFailed", "vocabularyFile"})
        if (diagnostic.code == code)
            return true;
    return false;
}

Project FindProject(const std::string &script, const Project &defaults, const ProjectLoader &loader,
                    std::string &error)
{
    std::error_code ec;
    for (fs::path dir = fs::path(script).parent_path(); !dir.empty(); dir = dir.parent_path()) {
        const fs::path candidate = dir / kProjectFileName;
        if (fs::is_regular_file(candidate, ec)) {
            const std::string file = candidate.string();
            std::optional<Project> project = loader ? loader(file, error) : std::nullopt;
            if (!project) {
                Project fallback = defaults;
                fallback.file = file;
                if (!loader)
                    error = "no reader for project files";
                return fallback;
            }
            project->file = file;
            auto resolve = [&](std::string &p) {
                if (!p.empty())
                    p = AI_CLanguageService::NormalPath((dir / p).string());
            };
            resolve(project->topLevel);
            for (std::string &extra : project->extraFiles)
                resolve(extra);
            return std::move(*project);
        }
        if (dir == dir.root_path())
            break;
    }
    return defaults;
}

class ServiceState {
public:
    explicit ServiceState(ServiceOptions o) : options(std::move(o))
    {
        AI_EnsureVocabulary();
        const StateLock lock;
        vocabulary = std::make_unique<Vocabulary>();
    }

    ServiceOptions options;
    std::unique_ptr<Vocabulary> vocabulary;

    mutable std::mutex mutex; // everything below
    std::map<std::string, Document> documents;
    std::map<std::string, std::shared_ptr<const AnalysisResult>> results; // root -> latest
    std::map<std::string, std::string> rootOf;                           // document -> root
    std::map<std::string, std::set<std::string>> published;              // root -> files
    std::map<std::string, std::vector<Diagnostic>> diagnostics;          // file -> latest

    // Declared last, so destroyed first: no job outlives what it uses.
    Worker worker;

    ProjectInfo FindProject(const std::string &path) const
    {
        ProjectInfo info;
        info.project = service::FindProject(path, options.defaults, options.loadProject, info.error);
        return info;
    }

    // The top-level file of the strategy the document is analysed in; the
    // caller holds the mutex.
    std::string RootOf(const std::string &path, const ProjectInfo &info) const
    {
        if (!info.project.topLevel.empty())
            return info.project.topLevel;
        // A file that an open strategy loads is analysed as part of it.
        for (const auto &[root, result] : results) {
            if (root == path || !documents.count(root))
                continue;
            if (std::find(result->files.begin(), result->files.end(), path) != result->files.end())
                return root;
        }
        return path;
    }

    void Schedule(const std::string &path)
    {
        ProjectInfo info = FindProject(path);
        AnalysisInput input;
        std::map<std::string, int> versions;
        {
            std::lock_guard<std::mutex> lock(mutex);
            input.topLevel = RootOf(path, info);
            rootOf[path] = input.topLevel;
            for (const auto &[name, doc] : documents) {
                input.overlay[name] = doc.text;
                versions[name] = doc.version;
            }
        }
        input.project = std::move(info.project);
        const std::string root = input.topLevel;
        std::string projectError = std::move(info.error);
        worker.Submit(root, options.debounceMilliseconds,
                      [this, input = std::move(input), versions = std::move(versions),
                       projectError = std::move(projectError)](const std::function<bool()> &isCurrent) {
                          auto result = std::make_shared<AnalysisResult>(Analyze(input));
                          if (!projectError.empty()) {
                              Diagnostic d;
                              d.file = input.project.file;
                              d.code = "projectFile";
                              d.message = projectError;
                              result->diagnostics.insert(result->diagnostics.begin(), std::move(d));
                          }
                          if (!isCurrent())
                              return;
                          Publish(input.topLevel, std::move(result), versions);
                      });
    }

    void Publish(const std::string &root, std::shared_ptr<const AnalysisResult> result,
                 const std::map<std::string, int> &versions)
    {
        std::map<std::string, std::vector<Diagnostic>> byFile;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // A document analysed alone that a strategy has taken over since
            // publishes nothing of its own any more.
            auto owner = rootOf.find(root);
            if (owner != rootOf.end() && owner->second != root)
                return;
            for (const std::string &file : published[root])
                byFile[file];
            for (const std::string &file : result->files)
                byFile[file];
            for (const std::string &file : result->files)
                Adopt(root, file, byFile);
            for (const Diagnostic &d : result->diagnostics)
                byFile[d.file].push_back(d);
            std::set<std::string> files;
            for (auto &[file, list] : byFile) {
                files.insert(file);
                diagnostics[file] = list;
            }
            published[root] = std::move(files);
            results[root] = std::move(result);
        }
        if (!options.publish)
            return;
        for (const auto &[file, list] : byFile) {
            auto v = versions.find(file);
            options.publish(file, v == versions.end() ? -1 : v->second, list);
        }
    }

    // The strategy at root loads file: an open document that was analysed
    // alone, or in a strategy that no longer loads it, becomes part of this
    // one, and what its own analysis published is cleared (in byFile) unless
    // this one publishes it anew. The caller holds the mutex.
    void Adopt(const std::string &root, const std::string &file,
               std::map<std::string, std::vector<Diagnostic>> &byFile)
    {
        if (file == root || !documents.count(file))
            return;
        std::string &current = rootOf[file];
        if (current == root)
            return;
        auto previous = results.find(current.empty() ? file : current);
        const bool stillLoaded = previous != results.end() && previous->first != file &&
                                 std::find(previous->second->files.begin(), previous->second->files.end(),
                                           file) != previous->second->files.end();
        if (stillLoaded)
            return;
        current = root;
        auto own = published.find(file);
        if (own != published.end()) {
            for (const std::string &cleared : own->second)
                byFile[cleared];
            published.erase(own);
        }
        results.erase(file);
    }

    // A feature's view of a document; null when the document is not open.
    std::optional<DocumentView> View(const std::string &path) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto doc = documents.find(path);
        if (doc == documents.end())
            return std::nullopt;
        if (!doc->second.index)
            doc->second.index = std::make_shared<const TextIndex>(doc->second.text);
        DocumentView view{path, doc->second.index, nullptr, nullptr, vocabulary.get(), options.defaults};
        auto root = rootOf.find(path);
        auto result = results.find(root == rootOf.end() ? path : root->second);
        if (result != results.end()) {
            view.analysis = result->second;
            if (result->second->vocabulary)
                view.vocabulary = result->second->vocabulary.get();
        }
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
        if (!offset)
            return Answer();
        view->outline = Outline::Around(view->index, *offset);
        return Answer(feature(*view, *offset));
    }

    Overlay Snapshot() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        Overlay overlay;
        for (const auto &[name, doc] : documents)
            overlay[name] = doc.text;
        return overlay;
    }
};

AI_CLanguageService::AI_CLanguageService(ServiceOptions options)
    : m_state(std::make_unique<ServiceState>(std::move(options)))
{
}

AI_CLanguageService::~AI_CLanguageService() = default;

std::string AI_CLanguageService::NormalPath(const std::string &path)
{
    // A load may separate folders with '\', which the library reads as a
    // separator on every system: the name is the file it opened.
    const std::string native = korvax::NativePath(path);
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(native), ec);
    if (ec)
        p = fs::path(native);
    return p.lexically_normal().string();
}

void AI_CLanguageService::Open(const std::string &path, std::string text, int version)
{
    const std::string name = NormalPath(path);
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        Document &doc = m_state->documents[name];
        doc.text = std::make_shared<const std::string>(std::move(text));
        doc.version = version;
        doc.index.reset();
    }
    m_state->Schedule(name);
}

bool AI_CLanguageService::Change(const std::string &path, const std::vector<TextEdit> &edits,
                                 int version)
{
    const std::string name = NormalPath(path);
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        auto it = m_state->documents.find(name);
        if (it == m_state->documents.end())
            return false;
        std::string text = *it->second.text;
        for (const TextEdit &edit : edits)
            if (!ApplyEdit(text, edit))
                return false;
        it->second.text = std::make_shared<const std::string>(std::move(text));
        it->second.version = version;
        it->second.index.reset();
    }
    m_state->Schedule(name);
    return true;
}

void AI_CLanguageService::Close(const std::string &path)
{
    const std::string name = NormalPath(path);
    std::string root;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->documents.erase(name);
        auto it = m_state->rootOf.find(name);
        if (it != m_state->rootOf.end()) {
            root = it->second;
            m_state->rootOf.erase(it);
        }
    }
    // The disk's text is what counts for the file from now on.
    if (!root.empty() && root != name)
        m_state->Schedule(root);
}

std::optional<std::string> AI_CLanguageService::Text(const std::string &path) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    auto it = m_state->documents.find(NormalPath(path));
    if (it == m_state->documents.end())
        return std::nullopt;
    return *it->second.text;
}

std::shared_ptr<const std::string> AI_CLanguageService::TextRef(const std::string &path) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    auto it = m_state->documents.find(NormalPath(path));
    return it == m_state->documents.end() ? nullptr : it->second.text;
}

void AI_CLanguageService::Reanalyze(const std::string &path)
{
    m_state->Schedule(NormalPath(path));
}

void AI_CLanguageService::SetDefaults(const Project &defaults)
{
    std::vector<std::string> open;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->options.defaults = defaults;
        for (const auto &[name, doc] : m_state->documents)
            open.push_back(name);
    }
    for (const std::string &name : open)
        m_state->Schedule(name);
}

Project AI_CLanguageService::ProjectOf(const std::string &path) const
{
    const std::string name = NormalPath(path);
    ProjectInfo info = m_state->FindProject(name);
    std::lock_guard<std::mutex> lock(m_state->mutex);
    info.project.topLevel = m_state->RootOf(name, info);
    return info.project;
}

void AI_CLanguageService::WaitIdle()
{
    m_state->worker.WaitIdle();
}

bool AI_CLanguageService::WaitIdle(std::chrono::milliseconds limit, const std::function<bool()> &stop)
{
    return m_state->worker.WaitIdle(std::chrono::steady_clock::now() + limit, stop);
}

std::vector<CompletionItem> AI_CLanguageService::Complete(const std::string &path, Position at) const
{
    return m_state->At<std::vector<CompletionItem>>(path, at, CompleteAt);
}

std::optional<Hover> AI_CLanguageService::HoverAt(const std::string &path, Position at) const
{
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
            return ReferencesAt(view, offset, includeDeclaration, m_state->Snapshot());
        });
}

std::vector<DocumentSymbol> AI_CLanguageService::Symbols(const std::string &path) const
{
    std::vector<DocumentSymbol> out;
    if (auto snapshot = Snapshot(path))
        snapshot->EachSymbol([&](const DocumentSymbol &s) { out.push_back(s); });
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
    return QuickFixesFor(Diagnostics(path), range);
}

std::vector<ReferenceEntry> AI_CLanguageService::Reference(const AI_GameSettings &settings) const
{
    return ReferenceOf(*m_state->vocabulary, settings);
}

std::vector<ReferenceEntry> AI_CLanguageService::Reference(const AI_GameSettings &settings,
                                                           const std::string &path) const
{
    const std::optional<DocumentView> view = m_state->View(NormalPath(path));
    return ReferenceOf(view ? *view->vocabulary : *m_state->vocabulary, settings);
}

std::vector<Diagnostic> AI_CLanguageService::Diagnostics(const std::string &path) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    auto it = m_state->diagnostics.find(NormalPath(path));
    return it == m_state->diagnostics.end() ? std::vector<Diagnostic>() : it->second;
}

} // namespace korvax::service
