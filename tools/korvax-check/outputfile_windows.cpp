// SPDX-License-Identifier: MIT
// The -o file on Windows: a regular file (or a new one) is written to a new
// file beside it, flushed to the disk and moved over it in one step; a device
// (NUL, CON) is written directly. Text mode, as pretty-print files are
// written everywhere on this system.
#include "outputfile.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <utility>

namespace korvaxcheck {

namespace {

std::string ErrorText(int error) { return std::strerror(error); }

// Reads the last error before anything else can overwrite it, so it must be called straight after
// the Windows call that failed. The line end and full stop are cut off because callers append to
// the text: "Access is denied.\r\n" becomes "Access is denied".
std::string LastErrorText()
{
    char text[512] = "";
    const DWORD error = GetLastError();
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, text, sizeof text, nullptr) == 0)
        return "Windows error " + std::to_string(error);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == '.'))
        message.pop_back();
    return message;
}

// The folder of a path, with its separator ("" for a bare name).
std::string FolderOf(const std::string &path)
{
    // The colon counts as a separator so that "C:out.txt" gives "C:" and the temporary file lands
    // in that drive's current folder, as the target does.
    const std::size_t separator = path.find_last_of("/\\:");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

} // namespace

OutputFile::~OutputFile() { Abandon(); }

bool OutputFile::Open(const std::string &path, std::string &error)
{
    // An output still open from an earlier call is given up first, while m_target and
    // m_targetExisted still describe it.
    Abandon();
    m_target = path;
    m_targetExisted = false;
    struct _stat64 st;
    if (_stat64(path.c_str(), &st) == 0) {
        if (st.st_mode & _S_IFDIR) {
            error = ErrorText(EISDIR);
            return false;
        }
        if (!(st.st_mode & _S_IFREG)) {
            m_stream = std::fopen(path.c_str(), "w");
            if (!m_stream) {
                error = ErrorText(errno);
                return false;
            }
            m_mode = Mode::Direct;
            return true;
        }
        // Mode 2 asks for write permission: a read-only file is refused here, before a temporary
        // file is made.
        if (_access(path.c_str(), 2) != 0) {
            error = ErrorText(errno);
            return false;
        }
        m_targetExisted = true;
    } else if (errno != ENOENT) {
        error = ErrorText(errno);
        return false;
    }

    const std::string folder = FolderOf(path);
    return OpenReplace(folder, path.substr(folder.size()), error);
}

bool OutputFile::OpenReplace(const std::string &folder, const std::string &base,
                             std::string &error)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    // Both bounds are inclusive. sizeof kChars is 37 with the closing NUL, so the upper bound is
    // 35, the index of '9'.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = folder + "." + base + ".korvax-";
        for (int i = 0; i < 6; ++i)
            temporary += kChars[pick(random)];
        // _O_EXCL makes the open fail on a name already taken, so no existing file is truncated;
        // EEXIST leads to another name, and other errors end the attempt.
        const int fd = _open(temporary.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_TEXT,
                             _S_IREAD | _S_IWRITE);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            error = ErrorText(errno);
            return false;
        }
        // From here the stream owns fd, and fclose closes it. Only when this fails is fd closed by
        // hand, before the unlink, since Windows does not delete a file held open this way.
        m_stream = _fdopen(fd, "w");
        if (!m_stream) {
            error = ErrorText(errno);
            _close(fd);
            _unlink(temporary.c_str());
            return false;
        }
        m_temporary = std::move(temporary);
        m_mode = Mode::Replace;
        return true;
    }
    error = ErrorText(EEXIST);
    return false;
}

// Returns 0 or the first error met; the stream is closed and null either way. It reads m_mode, so
// Commit resets the mode only afterwards.
int OutputFile::CloseStream()
{
    int reason = 0;
    // Cleared so that an error flag left by an earlier write is reported as EIO, not as some stale
    // errno.
    errno = 0;
    if (std::fflush(m_stream) != 0 || std::ferror(m_stream))
        reason = errno ? errno : EIO;
    else if (m_mode != Mode::Direct && _commit(_fileno(m_stream)) != 0)
        reason = errno;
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
    const int reason = CloseStream();
    const Mode mode = std::exchange(m_mode, Mode::Closed);
    if (mode == Mode::Direct) {
        if (reason == 0)
            return true;
        error = ErrorText(reason);
        return false;
    }
    const std::string temporary = std::exchange(m_temporary, std::string());
    // The move is tried only when reason is 0, so an incomplete file never replaces the target.
    // The temporary file is already closed by then.
    if (reason == 0 && MoveFileExA(temporary.c_str(), m_target.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // The text is fetched before _unlink, which could change the last error.
    error = reason != 0 ? ErrorText(reason) : LastErrorText();
    _unlink(temporary.c_str());
    if (m_targetExisted)
        error += "; the file was left as it was";
    return false;
}

std::string OutputFile::Abandon()
{
    if (m_mode == Mode::Closed)
        return std::string();
    // The file has to be closed before it can be unlinked; the result is ignored because the
    // output is being dropped.
    std::fclose(m_stream);
    m_stream = nullptr;
    if (std::exchange(m_mode, Mode::Closed) == Mode::Direct)
        return "it was cut there";
    _unlink(std::exchange(m_temporary, std::string()).c_str());
    return m_targetExisted ? "the file was left as it was" : "nothing was written";
}

} // namespace korvaxcheck
