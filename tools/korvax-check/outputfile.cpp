// SPDX-License-Identifier: MIT
#include "outputfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace korvaxcheck {

namespace {

std::string ErrorText(int error) { return std::strerror(error); }

// The folder and the name of a path ("." for a bare name).
void SplitPath(const std::string &path, std::string &folder, std::string &base)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder = ".";
        base = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        base = path.substr(slash + 1);
    }
}

// Writes all of the bytes; false with errno set when a write fails.
bool WriteAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the whole of from into to (both open), flushes it to the disk and
// checks that to has as many bytes as from had; false with errno set.
bool CopyContents(int from, int to)
{
    std::vector<char> buffer(1 << 16);
    off_t total = 0;
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(n)))
            return false;
        total += n;
    }
    struct stat st;
    if (::fsync(to) != 0 || ::fstat(to, &st) != 0)
        return false;
    if (st.st_size != total) {
        errno = EIO;
        return false;
    }
    return true;
}

// The folder for copies of originals: $XDG_CACHE_HOME/korvax-check, else
// ~/.cache/korvax-check, made (private to the user) if missing; empty when
// there is none.
std::string CacheFolder()
{
    std::string root;
    if (const char *cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        root = cache;
    else if (const char *home = std::getenv("HOME"); home && home[0] == '/')
        root = std::string(home) + "/.cache";
    else
        return std::string();
    ::mkdir(root.c_str(), 0700);
    const std::string folder = root + "/korvax-check";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    return folder;
}

// The path a chain of symbolic links ends at (path itself when it is no
// link), whether or not a file is there: writing to a link that names a
// file yet to be made makes that file and keeps the link. False with errno
// set (ELOOP for a chain too long or a cycle).
bool FollowLinks(std::string &path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(st.st_mode))
            return true;
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size() - 1);
        if (n < 0)
            return false;
        const std::string next(target.data(), static_cast<std::size_t>(n));
        if (next.empty() || next[0] == '/') {
            path = next;
        } else {
            std::string folder, base;
            SplitPath(path, folder, base);
            path = folder + "/" + next;
        }
    }
    errno = ELOOP;
    return false;
}

// Whether renaming a new file over the file st describes, in folder, would
// be refused: a sticky folder (/tmp) lets only the file's or the folder's
// owner replace it, though others may write to it.
bool StickyFolderRefusesRename(const std::string &folder, const struct stat &st)
{
    struct stat dir;
    const uid_t me = ::geteuid();
    return me != 0 && ::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) != 0 &&
           st.st_uid != me && dir.st_uid != me;
}

// Makes a new file from pattern (ending in XXXXXX); its descriptor, or -1.
int MakeTemporary(std::string &pattern)
{
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd >= 0)
        pattern.assign(name.data());
    return fd;
}

} // namespace

OutputFile::~OutputFile() { Abandon(); }

bool OutputFile::Open(const std::string &path, std::string &error)
{
    Abandon();
    m_target = path;
    m_targetExisted = false;
    bool inPlace = false;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            if (S_ISDIR(st.st_mode)) {
                error = ErrorText(EISDIR);
                return false;
            }
            // A device or a FIFO has nothing to lose: written as it is.
            m_stream = std::fopen(path.c_str(), "w");
            if (!m_stream) {
                error = ErrorText(errno);
                return false;
            }
            m_mode = Mode::Direct;
            return true;
        }
        // A link is followed: the file it names is replaced, the link kept.
        if (char *real = ::realpath(path.c_str(), nullptr)) {
            m_target = real;
            std::free(real);
        }
        // The same refusal as opening it for writing would give.
        if (::access(m_target.c_str(), W_OK) != 0) {
            error = ErrorText(errno);
            return false;
        }
        m_targetExisted = true;
        m_targetMode = st.st_mode & 07777;
        m_targetOwner = st.st_uid;
        m_targetGroup = st.st_gid;
        // A file with other names (hard links) keeps them only when written
        // in place.
        inPlace = st.st_nlink > 1;
    } else if (errno != ENOENT) {
        error = ErrorText(errno);
        return false;
    } else if (!FollowLinks(m_target)) {
        // A link to a file not made yet: that file is made.
        error = ErrorText(errno);
        return false;
    }

    std::string folder, base;
    SplitPath(m_target, folder, base);
    if (inPlace || (m_targetExisted && StickyFolderRefusesRename(folder, st)))
        return OpenInPlace(error);
    return OpenReplace(folder, base, error);
}

bool OutputFile::OpenReplace(const std::string &folder, const std::string &base,
                             std::string &error)
{
    std::string temporary = folder + "/." + base + ".korvax-XXXXXX";
    const int fd = MakeTemporary(temporary);
    if (fd < 0) {
        const int reason = errno;
        if (m_targetExisted && (reason == EACCES || reason == EPERM || reason == EROFS))
            return OpenInPlace(error);
        error = ErrorText(reason);
        return false;
    }
    m_temporary = temporary;
    // The new file takes the original's owner (where allowed) and mode, or
    // a new file's usual mode.
    mode_t mode = static_cast<mode_t>(m_targetMode);
    if (m_targetExisted) {
        if (::fchown(fd, m_targetOwner, m_targetGroup) != 0) {
            // Not allowed for another's file: the output is then ours.
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    m_stream = ::fdopen(fd, "w");
    if (!m_stream) {
        error = ErrorText(errno);
        ::close(fd);
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        return false;
    }
    m_mode = Mode::Replace;
    return true;
}

bool OutputFile::OpenInPlace(std::string &error)
{
    const std::string cache = CacheFolder();
    if (cache.empty()) {
        error = "its folder is not writable and there is no cache folder to keep a copy of it in";
        return false;
    }
    std::string folder, base;
    SplitPath(m_target, folder, base);
    std::string backup = cache + "/" + base + ".XXXXXX";
    const int copy = MakeTemporary(backup);
    if (copy < 0) {
        error = "cannot keep a copy of it in " + cache + ": " + ErrorText(errno);
        return false;
    }
    const int original = ::open(m_target.c_str(), O_RDONLY | O_CLOEXEC);
    const bool copied = original >= 0 && CopyContents(original, copy);
    const int reason = errno;
    if (original >= 0)
        ::close(original);
    if (::close(copy) != 0 || !copied) {
        error = "cannot keep a copy of it in " + cache + ": " + ErrorText(copied ? errno : reason);
        ::unlink(backup.c_str());
        return false;
    }
    m_backup = backup;
    const int fd = ::open(m_target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd >= 0)
        m_stream = ::fdopen(fd, "w");
    if (!m_stream) {
        error = ErrorText(errno);
        if (fd >= 0)
            ::close(fd);
        error += "; " + Restore();
        return false;
    }
    m_mode = Mode::InPlace;
    return true;
}

int OutputFile::CloseStream()
{
    int reason = 0;
    errno = 0;
    const int fd = ::fileno(m_stream);
    if (std::fflush(m_stream) != 0 || std::ferror(m_stream)) {
        reason = errno ? errno : EIO;
    } else if (m_mode != Mode::Direct && ::fsync(fd) != 0) {
        reason = errno;
    } else if (m_mode == Mode::InPlace) {
        // In place, a short file is the one failure nothing else reports.
        struct stat st;
        if (::fstat(fd, &st) != 0)
            reason = errno;
        else if (st.st_size != ::ftello(m_stream))
            reason = EIO;
    }
    if (std::fclose(m_stream) != 0 && reason == 0)
        reason = errno;
    m_stream = nullptr;
    return reason;
}

bool OutputFile::Commit(std::string &error)
{
    if (m_mode == Mode::Closed) {
        error = ErrorText(EBADF);
        return false;
    }
    int reason = CloseStream();
    const Mode mode = std::exchange(m_mode, Mode::Closed);
    if (mode == Mode::Replace) {
        if (reason == 0 && ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
            reason = errno;
            // Refused though the file can be written (a file mounted on
            // its own, a security rule): the output goes in place.
            if (m_targetExisted && (reason == EBUSY || reason == EPERM || reason == EACCES))
                return CommitInPlace(error);
        }
        if (reason != 0)
            ::unlink(m_temporary.c_str());
        m_temporary.clear();
    } else if (mode == Mode::InPlace && reason == 0) {
        ::unlink(m_backup.c_str());
        m_backup.clear();
    }
    if (reason == 0)
        return true;

    error = ErrorText(reason);
    if (mode == Mode::Replace && m_targetExisted)
        error += "; the file was left as it was";
    else if (mode == Mode::InPlace)
        error += "; " + Restore();
    return false;
}

bool OutputFile::CommitInPlace(std::string &error)
{
    const std::string temporary = std::exchange(m_temporary, std::string());
    const int from = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        error = ErrorText(errno) + "; the file was left as it was";
        ::unlink(temporary.c_str());
        return false;
    }
    std::string reason;
    const bool opened = OpenInPlace(reason);
    bool copied = false;
    if (opened) {
        std::fflush(m_stream);
        copied = CopyContents(from, ::fileno(m_stream));
    }
    const int copyError = errno;
    ::close(from);
    ::unlink(temporary.c_str());
    if (!opened) {
        error = "it cannot be replaced, nor written in place: " + reason;
        return false;
    }
    if (!copied) {
        CloseStream();
        m_mode = Mode::Closed;
        error = ErrorText(copyError) + "; " + Restore();
        return false;
    }
    // The bytes went past the stream: its position is moved to their end
    // for the size check.
    std::fseek(m_stream, 0, SEEK_END);
    return Commit(error);
}

// Writes the copy of the original back over the target; the copy goes once
// it is back. Says which of the two happened.
std::string OutputFile::Restore()
{
    const int from = ::open(m_backup.c_str(), O_RDONLY | O_CLOEXEC);
    const int to = ::open(m_target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool restored = from >= 0 && to >= 0 && CopyContents(from, to);
    if (from >= 0)
        ::close(from);
    if (to >= 0 && ::close(to) != 0)
        restored = false;
    const std::string backup = std::exchange(m_backup, std::string());
    if (!restored)
        return "the original could not be put back; it is kept in " + backup;
    ::unlink(backup.c_str());
    return "the file was put back as it was";
}

std::string OutputFile::Abandon()
{
    if (m_mode == Mode::Closed)
        return std::string();
    std::fclose(m_stream);
    m_stream = nullptr;
    const Mode mode = std::exchange(m_mode, Mode::Closed);
    if (mode == Mode::Replace) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        return m_targetExisted ? "the file was left as it was" : "nothing was written";
    }
    if (mode == Mode::InPlace)
        return Restore();
    return "it was cut there";
}

} // namespace korvaxcheck
