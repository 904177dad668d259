// SPDX-License-Identifier: MIT
// ResultStore: which strategy each open document belongs to, and what each
// strategy's latest analysis published.

#include "korvax/service/results_p.h"

#include <algorithm>

namespace korvax::service {

namespace {

bool Reads(const AnalysisResult &result, const std::string &file)
{
    return std::find(result.files.begin(), result.files.end(), file) != result.files.end();
}

} // namespace

std::string ResultStore::RootOfLocked(const std::string &path, const ProjectInfo &info) const
{
    if (!info.project.topLevel.empty())
        return info.project.topLevel;
    // A file that an open strategy loads is analysed as part of it.
    for (const auto &[root, result] : m_results) {
        if (root == path || !m_documents.IsOpen(root))
            continue;
        if (Reads(*result, path))
            return root;
    }
    return path;
}

std::string ResultStore::Resolve(const std::string &path, const ProjectInfo &info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string root = RootOfLocked(path, info);
    m_rootOf[path] = root;
    return root;
}

std::string ResultStore::RootOf(const std::string &path, const ProjectInfo &info) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return RootOfLocked(path, info);
}

std::string ResultStore::Forget(const std::string &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_rootOf.find(path);
    if (it == m_rootOf.end())
        return {};
    std::string root = std::move(it->second);
    m_rootOf.erase(it);
    return root;
}

std::optional<DiagnosticsByFile> ResultStore::Publish(const std::string &root,
                                                      std::shared_ptr<const AnalysisResult> result,
                                                      std::string &owner)
{
    DiagnosticsByFile byFile;
    std::lock_guard<std::mutex> lock(m_mutex);
    // A document analysed alone that a strategy has taken over since
    // publishes nothing of its own any more.
    auto taken = m_rootOf.find(root);
    if (taken != m_rootOf.end() && taken->second != root) {
        owner = taken->second;
        return std::nullopt;
    }
    for (const std::string &file : m_published[root])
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
        m_diagnostics[file] = list;
    }
    m_published[root] = std::move(files);
    m_results[root] = std::move(result);
    return byFile;
}

// The strategy at root loads file: an open document that was analysed
// alone, or in a strategy that no longer loads it, becomes part of this
// one, and what its own analysis published is cleared (in byFile) unless
// this one publishes it anew. The caller holds the lock.
void ResultStore::Adopt(const std::string &root, const std::string &file, DiagnosticsByFile &byFile)
{
    if (file == root || !m_documents.IsOpen(file))
        return;
    std::string &current = m_rootOf[file];
    if (current == root)
        return;
    auto previous = m_results.find(current.empty() ? file : current);
    const bool stillLoaded =
        previous != m_results.end() && previous->first != file && Reads(*previous->second, file);
    if (stillLoaded)
        return;
    current = root;
    auto own = m_published.find(file);
    if (own != m_published.end()) {
        for (const std::string &cleared : own->second)
            byFile[cleared];
        m_published.erase(own);
    }
    m_results.erase(file);
}

std::shared_ptr<const AnalysisResult> ResultStore::ResultOf(const std::string &path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto root = m_rootOf.find(path);
    auto result = m_results.find(root == m_rootOf.end() ? path : root->second);
    return result == m_results.end() ? nullptr : result->second;
}

std::vector<Diagnostic> ResultStore::Diagnostics(const std::string &file) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_diagnostics.find(file);
    return it == m_diagnostics.end() ? std::vector<Diagnostic>() : it->second;
}

} // namespace korvax::service
