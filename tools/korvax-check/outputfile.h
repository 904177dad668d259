// SPDX-License-Identifier: MIT
#ifndef KORVAX_CHECK_OUTPUTFILE_H
#define KORVAX_CHECK_OUTPUTFILE_H

// The -o file: what was there before is replaced only by a complete output.
//
// A regular file (or a new one) is written to a temporary file in the
// target's folder, flushed to the disk and renamed over the target; a
// symbolic link is followed to the file it names, which is made if it is
// missing. Where that folder cannot hold a new file, where the file has
// other names (hard links), where a sticky folder refuses the rename of
// another user's file or where the rename is refused at the end (a file
// mounted on its own, a security rule), the original is first copied aside
// to the user's cache folder, then written in place, flushed and its size
// checked; on any failure the copy is put back. A target that is not a
// regular file (a device, a FIFO) is written directly. On Windows
// (outputfile_windows.cpp) a folder that cannot hold a new file refuses the
// output instead, and the target is left as it was.

#include <cstdio>
#include <string>
#include <sys/types.h>

namespace korvaxcheck {

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;
    // Without a successful Commit the target is left as it was.
    ~OutputFile();

    // Opens the output for path; false with the reason in error.
    bool Open(const std::string &path, std::string &error);

    // The stream to write the output to, while open.
    std::FILE *Stream() const { return m_stream; }

    // Flushes the output and puts it in place of the target; false with the
    // reason in error, and then the target is as it was before (or error
    // says where its copy is kept).
    bool Commit(std::string &error);

    // Gives the output up and leaves the target as it was (a device or FIFO
    // keeps what was written); says what became of it.
    std::string Abandon();

private:
    enum class Mode { Closed, Direct, Replace, InPlace };

    bool OpenReplace(const std::string &folder, const std::string &base, std::string &error);
    bool OpenInPlace(std::string &error);
    // The rename of the finished temporary file was refused: its contents
    // are written over the target in place, as OpenInPlace does.
    bool CommitInPlace(std::string &error);
    std::string Restore();
    int CloseStream();

    Mode m_mode = Mode::Closed;
    std::FILE *m_stream = nullptr;
    std::string m_target;    // the file the output replaces, links followed
    std::string m_temporary; // Replace: the file being written
    std::string m_backup;    // InPlace: the copy of the original
    bool m_targetExisted = false;
    unsigned m_targetMode = 0;
#if !defined(_WIN32)
    uid_t m_targetOwner = 0;
    gid_t m_targetGroup = 0;
#endif
};

} // namespace korvaxcheck

#endif
