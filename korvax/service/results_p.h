// SPDX-License-Identifier: MIT
#ifndef KORVAX_SERVICE_RESULTS_P_H
#define KORVAX_SERVICE_RESULTS_P_H

// Each strategy's latest analysis, the strategy each open document belongs
// to, and the diagnostics published for each file (results.cpp). Not part
// of the library's interface.

#include "korvax/service/analysis_p.h"
#include "korvax/service/documents_p.h"
#include "korvax/service/projects_p.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace korvax::service {

// Diagnostics by file, as one publication gives them.
using DiagnosticsByFile = std::map<std::string, std::vector<Diagnostic>>;

// Every member may be called from any thread. The store's lock is taken
// before the documents' (never the other way round).
class ResultStore {
public:
    explicit ResultStore(const DocumentStore &documents) : m_documents(documents) {}

    // The top-level file of the strategy the document is analysed in, noted
    // as the document's strategy: the project's, else an open strategy's
    // that loads it, else the document itself.
    std::string Resolve(const std::string &path, const ProjectInfo &info);
    // The same without noting it.
    std::string RootOf(const std::string &path, const ProjectInfo &info) const;
    // The document's strategy is no longer noted; returns what it was
    // (empty when none was).
    std::string Forget(const std::string &path);

    // Takes the strategy's new result and returns every file it has an
    // opinion on with its diagnostics (empty lists clear what was said
    // before); nothing when a strategy has taken the document over since,
    // and then owner names that strategy's top-level file.
    std::optional<DiagnosticsByFile> Publish(const std::string &root,
                                             std::shared_ptr<const AnalysisResult> result,
                                             std::string &owner);

    // The latest analysis of the document's strategy; null when none.
    std::shared_ptr<const AnalysisResult> ResultOf(const std::string &path) const;
    // The latest diagnostics published for the file.
    std::vector<Diagnostic> Diagnostics(const std::string &file) const;

private:
    std::string RootOfLocked(const std::string &path, const ProjectInfo &info) const;
    void Adopt(const std::string &root, const std::string &file, DiagnosticsByFile &byFile);

    const DocumentStore &m_documents;
    mutable std::mutex m_mutex; // everything below
    std::map<std::string, std::shared_ptr<const AnalysisResult>> m_results; // root -> latest
    std::map<std::string, std::string> m_rootOf;                            // document -> root
    std::map<std::string, std::set<std::string>> m_published;               // root -> files
    DiagnosticsByFile m_diagnostics;                                        // file -> latest
};

} // namespace korvax::service

#endif
