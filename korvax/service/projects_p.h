// SPDX-License-Identifier: MIT
#ifndef KORVAX_SERVICE_PROJECTS_P_H
#define KORVAX_SERVICE_PROJECTS_P_H

// The project a document belongs to (projects.cpp): its project file, or
// the defaults. Not part of the library's interface.

#include "korvax/service/service.h"

#include <mutex>
#include <string>

namespace korvax::service {

struct ProjectInfo {
    Project project;
    std::string error; // why the project file could not be read
};

// Finds each script's project file with the loader, the defaults where
// there is none. Every member may be called from any thread.
class ProjectResolver {
public:
    ProjectResolver(Project defaults, ProjectLoader loader);

    ProjectInfo Find(const std::string &path) const;
    Project Defaults() const;
    void SetDefaults(const Project &defaults);

private:
    mutable std::mutex m_mutex; // m_defaults
    Project m_defaults;
    const ProjectLoader m_loader;
};

} // namespace korvax::service

#endif
