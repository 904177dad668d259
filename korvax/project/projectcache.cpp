// SPDX-License-Identifier: MIT
#include "korvax/project/projectcache.h"

#include "korvax/project/projectfile.h"


namespace korvaxproject {

// Answers a read from the entry kept for the path while the files stamped in it still give equal
// stamps, and otherwise reads the project again and replaces the entry. Failed reads are kept the
// same way, so their message is repeated without another read. The mutex is held through the
// stamping and the reading, so callers wait for each other.
ProjectCache::Stamp ProjectCache::StampOf(const std::string &path)
{
    std::error_code ec;
    Stamp stamp;
    stamp.size = std::filesystem::file_size(path, ec);
    // An empty stamp equals another empty one, so a file that stays missing counts as unchanged.
    if (ec)
        return {};
    stamp.modified = std::filesystem::last_write_time(path, ec);
    if (ec)
        return {};
    stamp.exists = true;
    return stamp;
}

bool ProjectCache::Unchanged(const Entry &entry)
{
    for (const auto &[file, stamp] : entry.stamps)
        if (!(StampOf(file) == stamp))
            return false;
    return true;
}

std::optional<korvax::service::Project> ProjectCache::Read(const std::string &path, std::string &error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_entries.find(path);
    if (found == m_entries.end() || !Unchanged(found->second)) {
        // Stamped before the read: a change while it is read is seen next
        // time.
        Entry entry;
        entry.stamps.emplace_back(path, StampOf(path));
        entry.project = ReadProjectFile(path, entry.error);
        if (entry.project) {
            const std::filesystem::path folder = std::filesystem::path(path).parent_path();
            for (const std::string &name : entry.project->vocabularyFiles) {
                // Resolved as ReadVocabularies does, so the stamp belongs to the file that was
                // read.
                std::filesystem::path file(name);
                if (file.is_relative() && !folder.empty())
                    file = folder / file;
                const std::string resolved = file.lexically_normal().string();
                entry.stamps.emplace_back(resolved, StampOf(resolved));
            }
        }
        found = m_entries.insert_or_assign(path, std::move(entry)).first;
    }
    if (!found->second.project)
        error = found->second.error;
    return found->second.project;
}

} // namespace korvaxproject
