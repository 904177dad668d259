// SPDX-License-Identifier: MIT
#ifndef KORVAX_BASE_PATH_H
#define KORVAX_BASE_PATH_H

#include "korvax/base/export.h"

#include <string>

namespace korvax {

// The four parts of a path. Both '/' and '\' separate directories; a drive
// ("C:") is recognised only when the platform has drives, so on POSIX it is
// always empty. dir keeps its trailing separator and ext its leading dot, so
// drive + dir + fname + ext gives back the path.
struct KORVAX_API PathParts {
    std::string drive;
    std::string dir;
    std::string fname;
    std::string ext;
};

KORVAX_API PathParts SplitPath(const std::string &path);

// The name under which a script path is opened on this platform: on POSIX a
// '\' is read as '/'. The name that is registered and reported stays as built.
KORVAX_API std::string NativePath(const std::string &path);

// A file or folder that nativePath names only when case is ignored: the
// same path with each part that is missing as written spelt as on disk (of
// several parts that differ only in case, the first in byte order). Empty
// when the path is found as written, or not even so; always empty where the
// file system ignores case itself (Windows).
KORVAX_API std::string FindIgnoringCase(const std::string &nativePath);

} // namespace korvax

#endif
