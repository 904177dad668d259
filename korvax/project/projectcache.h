// SPDX-License-Identifier: MIT
#ifndef KORVAX_PROJECT_PROJECTCACHE_H
#define KORVAX_PROJECT_PROJECTCACHE_H

// Project files read once and kept while they stay as they were: the
// language server looks for the project of a script at every edit, and a
// project file of a megabyte read and parsed again held each keystroke for
// seconds. A file counts as unchanged while its size and modification
// time, and those of the vocabulary files it names, are the same; an
// unreadable one is kept too, with its message.

#include "korvax/service/service.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korvaxproject {

class ProjectCache {
public:
    // As ReadProjectFile (a korvax::service::ProjectLoader). Safe to call
    // from several threads.
    std::optional<korvax::service::Project> Read(const std::string &path, std::string &error);

private:
    // What a file was when it was read: missing, or its size and time.
    struct Stamp {
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        friend bool operator==(const Stamp &, const Stamp &) = default;
    };
    struct Entry {
        std::vector<std::pair<std::string, Stamp>> stamps; // the project file's first
        std::optional<korvax::service::Project> project;
        std::string error; // when there is no project
    };
    static Stamp StampOf(const std::string &path);
    static bool Unchanged(const Entry &entry);

    std::mutex m_mutex;
    std::map<std::string, Entry> m_entries;
};

} // namespace korvaxproject

#endif
