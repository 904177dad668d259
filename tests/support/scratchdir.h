// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_SUPPORT_SCRATCHDIR_H
#define KORVAX_TESTS_SUPPORT_SCRATCHDIR_H

#include <filesystem>
#include <string>
#include <string_view>

namespace korvaxtest {

// A new, empty directory of its own under the system's temporary directory,
// removed with everything in it when the object goes, entries a test made
// unreadable included.
class ScratchDir {
public:
    explicit ScratchDir(const std::string &prefix = "korvax-test-");
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    ~ScratchDir();

    const std::filesystem::path &Dir() const { return m_dir; }

    // The path of a file in the directory.
    std::string Path(std::string_view name) const;
    // Writes the bytes to the file (its folders made as needed), replacing
    // what it held; returns its path. Throws std::runtime_error when the
    // file cannot be written.
    std::string Write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path m_dir;
};

// The bytes of a file; throws std::runtime_error when it cannot be read.
std::string ReadFile(const std::filesystem::path &path);

} // namespace korvaxtest

#endif
