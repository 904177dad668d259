// SPDX-License-Identifier: MIT
#include "korvax/base/path.h"

namespace korvax {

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

} // namespace korvax
