// SPDX-License-Identifier: MIT
#include "korvax/base/path.h"

#include <filesystem>
#include <system_error>

namespace korvax {

// Splits paths by their last separator and last dot, and finds files whose names differ from the
// request only in case. NativePath turns separators into the form the platform opens, and
// FindIgnoringCase expects a path already in that form. It checks the disk one part at a time and
// lists a folder only when a part is missing as spelt.
PathParts SplitPath(const std::string &path)
{
    PathParts parts;
    std::string rest = path;
#if defined(_WIN32)
    if (rest.size() >= 2 && rest[1] == ':') {
        parts.drive = rest.substr(0, 2);
        rest.erase(0, 2);
    }
#endif
    std::string::size_type slash = rest.find_last_of("/\\");
    if (slash != std::string::npos) {
        parts.dir = rest.substr(0, slash + 1);
        rest.erase(0, slash + 1);
    }
    // The directory is already gone, so a dot in a folder name is not taken for an extension.
    // "a.b/c.d.txt" gives "a.b/", "c.d" and ".txt"; ".rc" gives an empty fname and ext ".rc".
    std::string::size_type dot = rest.find_last_of('.');
    if (dot != std::string::npos) {
        parts.ext = rest.substr(dot);
        rest.erase(dot);
    }
    parts.fname = rest;
    return parts;
}

std::string NativePath(const std::string &path)
{
#if defined(_WIN32)
    return path;
#else
    std::string native = path;
    for (char &c : native)
        if (c == '\\')
            c = '/';
    return native;
#endif
}

// Where the file system ignores case itself, nothing needs these.
#if !defined(_WIN32)
namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

} // namespace
#endif

std::string FindIgnoringCase(const std::string &nativePath)
{
#if defined(_WIN32)
    (void)nativePath;
    return std::string();
#else
    namespace fs = std::filesystem;
    std::error_code error;
    if (nativePath.empty() || fs::exists(nativePath, error) || error)
        return std::string();
    std::string found;
    bool bChanged = false;
    std::size_t start = 0;
    if (nativePath[0] == '/') {
        found = "/";
        start = 1;
    }
    // found holds the part of the path settled so far, in its spelling on disk. For "/Data/X.txt"
    // with "/data/x.txt" on disk it grows from "/" to "/data", "/data/" and "/data/x.txt".
    while (start <= nativePath.size()) {
        std::size_t end = nativePath.find('/', start);
        if (end == std::string::npos)
            end = nativePath.size();
        const std::string part = nativePath.substr(start, end - start);
        std::string path = found + part;
        // Empty parts (a doubled or trailing '/'), "." and ".." are copied as they are, since a
        // folder listing would not offer them as names to match.
        if (!part.empty() && part != "." && part != ".." && !fs::exists(path, error)) {
            // The first entry of the folder with that name in another case.
            std::string best;
            const fs::path folder = found.empty() ? fs::path(".") : fs::path(found);
            // A folder that cannot be listed sets error, which ends the loop; with no match by
            // then, the whole search gives up.
            for (fs::directory_iterator it(folder, error), last; !error && it != last; it.increment(error)) {
                const std::string name = it->path().filename().string();
                if (SameIgnoringCase(name, part) && (best.empty() || name < best))
                    best = name;
            }
            if (best.empty())
                return std::string();
            path = found + best;
            bChanged = true;
        }
        found = std::move(path);
        if (end == nativePath.size())
            break;
        found += '/';
        start = end + 1;
    }
    return bChanged ? found : std::string();
#endif
}

} // namespace korvax
