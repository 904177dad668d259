// SPDX-License-Identifier: MIT
#ifndef KORVAX_SERVICE_SCHEDULER_P_H
#define KORVAX_SERVICE_SCHEDULER_P_H

// When each strategy is analysed and where its result goes (scheduler.cpp).
// Not part of the library's interface.

#include "korvax/service/documents_p.h"
#include "korvax/service/projects_p.h"
#include "korvax/service/results_p.h"
#include "korvax/service/worker_p.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korvax::service {

using PublishFunction =
    std::function<void(const std::string &file, int version, const std::vector<Diagnostic> &diagnostics)>;

// Analyses a document's strategy on the worker, with the open texts as they
// stand when it is scheduled, after the debounce (a newer request for the
// same strategy replaces one still waiting); a current result goes into the
// result store and out through publish, on the worker.
class Scheduler {
public:
    Scheduler(const DocumentStore &documents, const ProjectResolver &projects, ResultStore &results,
              int debounceMilliseconds, PublishFunction publish);

    void Schedule(const std::string &path);
    // Until nothing waits or runs.
    void WaitIdle();
    // The same until the deadline or until stop says so; true when idle.
    bool WaitIdle(std::chrono::steady_clock::time_point deadline, const std::function<bool()> &stop);

private:
    void Publish(const std::string &root, std::shared_ptr<const AnalysisResult> result,
                 const std::map<std::string, int> &versions);

    // What the analyses of the strategy at root keep, made on first use; only the
    // worker uses them. The strategies analysed last keep theirs.
    StrategyCache *CacheOf(const std::string &root);
    static constexpr std::size_t kCachedStrategies = 4;

    const DocumentStore &m_documents;
    const ProjectResolver &m_projects;
    ResultStore &m_results;
    const int m_debounce;
    const PublishFunction m_publish;
    std::list<std::pair<std::string, std::unique_ptr<StrategyCache>>> m_caches; // latest first
    // Root -> the versions of the documents its last published analysis
    // read; only the worker uses it.
    std::map<std::string, std::map<std::string, int>> m_published;
    // Declared last, so destroyed first: no job outlives what it uses.
    Worker m_worker;
};

} // namespace korvax::service

#endif
