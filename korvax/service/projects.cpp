// SPDX-License-Identifier: MIT
// FindProject and the service's ProjectResolver: a script's korvax.json,
// found in its folder or the nearest one above.

#include "korvax/service/projects_p.h"

#include <filesystem>

namespace korvax::service {

namespace fs = std::filesystem;

Project FindProject(const std::string &script, const Project &defaults, const ProjectLoader &loader,
                    std::string &error)
{
    // With an error code, a folder that cannot be examined counts as having no project file
    // instead of throwing.
    std::error_code ec;
    // A relative path is followed only to its first component: "a/b" looks in "a" and stops, and a
    // bare file name gets the defaults at once.
    for (fs::path dir = fs::path(script).parent_path(); !dir.empty(); dir = dir.parent_path()) {
        const fs::path candidate = dir / kProjectFileName;
        if (fs::is_regular_file(candidate, ec)) {
            const std::string file = candidate.string();
            std::optional<Project> project = loader ? loader(file, error) : std::nullopt;
            if (!project) {
                // The defaults still carry the file's path, which is where Scheduler places the
                // error's diagnostic.
                Project fallback = defaults;
                fallback.file = file;
                if (!loader)
                    error = "no reader for project files";
                return fallback;
            }
            project->file = file;
            auto resolve = [&](std::string &p) {
                // Relative paths count from the project file's folder; an absolute one replaces
                // it. An empty path stays empty, as joining it would name the folder.
                if (!p.empty())
                    p = AI_CLanguageService::NormalPath((dir / p).string());
            };
            resolve(project->topLevel);
            for (std::string &extra : project->extraFiles)
                resolve(extra);
            return std::move(*project);
        }
        // The parent of a root is the root itself, so the loop would never end.
        if (dir == dir.root_path())
            break;
    }
    return defaults;
}

ProjectResolver::ProjectResolver(Project defaults, ProjectLoader loader)
    : m_defaults(std::move(defaults)), m_loader(std::move(loader))
{
}

ProjectInfo ProjectResolver::Find(const std::string &path) const
{
    ProjectInfo info;
    // Defaults() returns a copy and releases the lock, so neither the file search nor the loader
    // runs under it.
    info.project = FindProject(path, Defaults(), m_loader, info.error);
    return info;
}

Project ProjectResolver::Defaults() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_defaults;
}

void ProjectResolver::SetDefaults(const Project &defaults)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_defaults = defaults;
}

} // namespace korvax::service
