// SPDX-License-Identifier: MIT
// Scheduler: each strategy's analyses on the worker, and their publication.

#include "korvax/service/scheduler_p.h"

#include <algorithm>

namespace korvax::service {

Scheduler::Scheduler(const DocumentStore &documents, const ProjectResolver &projects, ResultStore &results,
                     int debounceMilliseconds, PublishFunction publish)
    : m_documents(documents), m_projects(projects), m_results(results), m_debounce(debounceMilliseconds),
      m_publish(std::move(publish))
{
}

void Scheduler::Schedule(const std::string &path)
{
    ProjectInfo info = m_projects.Find(path);
    AnalysisInput input;
    std::map<std::string, int> versions;
    input.topLevel = m_results.Resolve(path, info);
    input.overlay = m_documents.Snapshot(versions);
    input.project = std::move(info.project);
    const std::string root = input.topLevel;
    std::string projectError = std::move(info.error);
    m_worker.Submit(root, m_debounce,
                    [this, path, input = std::move(input), versions = std::move(versions),
                     projectError = std::move(projectError)](const std::function<bool()> &isCurrent) mutable {
                        input.cache = CacheOf(input.topLevel);
                        auto result = std::make_shared<AnalysisResult>(Analyze(input));
                        // The document whose change asked for the analysis is
                        // the one most likely to change again: its parse is
                        // not kept (a large one would only hold memory).
                        input.cache->parses.Forget([&](const std::string &name) {
                            return AI_CLanguageService::NormalPath(name) == path;
                        });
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

StrategyCache *Scheduler::CacheOf(const std::string &root)
{
    auto it = std::find_if(m_caches.begin(), m_caches.end(), [&](const auto &c) { return c.first == root; });
    if (it != m_caches.end()) {
        m_caches.splice(m_caches.begin(), m_caches, it);
    } else {
        m_caches.emplace_front(root, std::make_unique<StrategyCache>());
        if (m_caches.size() > kCachedStrategies)
            m_caches.pop_back();
    }
    return m_caches.front().second.get();
}

void Scheduler::Publish(const std::string &root, std::shared_ptr<const AnalysisResult> result,
                        const std::map<std::string, int> &versions)
{
    std::string owner;
    const std::optional<DiagnosticsByFile> byFile = m_results.Publish(root, std::move(result), owner);
    if (!byFile) {
        // A strategy took the document over after this analysis began; if
        // the strategy's own analysis read an older text of it, it is
        // analysed again, or its results would stay those of that text.
        auto seen = m_published.find(owner);
        auto version = versions.find(root);
        const int read = version == versions.end() ? -1 : version->second;
        if (!owner.empty() && (seen == m_published.end() || !seen->second.count(root) || seen->second.at(root) != read))
            Schedule(owner);
        return;
    }
    m_published[root] = versions;
    if (!m_publish)
        return;
    for (const auto &[file, list] : *byFile) {
        auto v = versions.find(file);
        m_publish(file, v == versions.end() ? -1 : v->second, list);
    }
}

void Scheduler::WaitIdle()
{
    m_worker.WaitIdle();
}

bool Scheduler::WaitIdle(std::chrono::steady_clock::time_point deadline, const std::function<bool()> &stop)
{
    return m_worker.WaitIdle(deadline, stop);
}

} // namespace korvax::service
