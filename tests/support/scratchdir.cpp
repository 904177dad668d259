// SPDX-License-Identifier: MIT
#include "tests/support/scratchdir.h"

#include "korvax/base/platform.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace korvaxtest {

namespace fs = std::filesystem;

// Gives a test a private directory for the life of one object, and whole-file byte access. The
// constructor makes the directory, Write fills it, and the destructor restores rights and then
// deletes the tree. Failed reads and writes throw, whereas the cleanup passes error codes, so that
// a filesystem error does not throw out of the destructor.
ScratchDir::ScratchDir(const std::string &prefix) : m_dir(korvax::MakeTempDirectory(prefix)) {}

ScratchDir::~ScratchDir()
{
    // Rights a test took away are given back first, or the entries could not
    // go; links are not followed, so nothing outside changes.
    std::error_code ignored;
    fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    std::error_code walk;
    for (auto it = fs::recursive_directory_iterator(m_dir, walk);
         !walk && it != fs::recursive_directory_iterator(); it.increment(walk)) {
        // A folder gets its rights back here, before increment() tries to descend into it.
        if (!it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(m_dir, ignored);
}

std::string ScratchDir::Path(std::string_view name) const
{
    return (m_dir / name).string();
}

std::string ScratchDir::Write(std::string_view name, std::string_view bytes) const
{
    const fs::path path = m_dir / name;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, so that an error in flushing the last bytes is noticed too.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    return path.string();
}

std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace korvaxtest
