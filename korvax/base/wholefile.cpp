// SPDX-License-Identifier: MIT
#include "korvax/base/wholefile.h"

#include "korvax/base/path.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace korvax {

namespace {

#if defined(_WIN32)
// Reads a whole file or open descriptor into a string, reporting problems as a ReadResult rather
// than throwing one of its own. Both public functions share ReadDescriptor, which retries
// interrupted reads; ReadRegularFile adds opening, a file type check, a size limit and closing.
int ReadSome(int fd, char *buffer, unsigned size) { return _read(fd, buffer, size); }
int CloseFd(int fd) { return _close(fd); }
#else
long ReadSome(int fd, char *buffer, std::size_t size) { return static_cast<long>(::read(fd, buffer, size)); }
int CloseFd(int fd) { return ::close(fd); }
#endif

ReadResult Failed(ReadOutcome outcome, int error)
{
    return {outcome, std::strerror(error)};
}

// Reads to the end; at most maxBytes.
ReadResult ReadDescriptor(int fd, std::string &text, std::size_t maxBytes)
{
    text.clear();
    char buffer[1 << 16];
    for (;;) {
        const auto n = ReadSome(fd, buffer, sizeof buffer);
        if (n > 0) {
            // text never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 100000,
            // a first read of 65536 leaves room for 34464.
            if (static_cast<std::size_t>(n) > maxBytes - text.size())
                return {ReadOutcome::tooLarge, "larger than " + std::to_string(maxBytes) + " bytes"};
            text.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0)
            return {};
        if (errno == EINTR)
            continue;
#if !defined(_WIN32)
        // A non-blocking descriptor with no data yet is not at its end: poll waits without a time
        // limit, then the read is tried again.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, -1) >= 0 || errno == EINTR)
                continue;
        }
#endif
        return Failed(ReadOutcome::failed, errno);
    }
}

} // namespace

ReadResult ReadRegularFile(const std::string &path, std::string &text, std::size_t maxBytes)
{
    text.clear();
    const std::string native = NativePath(path);
#if defined(_WIN32)
    const int fd = _open(native.c_str(), _O_RDONLY | _O_BINARY);
#else
    // O_NONBLOCK keeps the open from waiting for a writer when the path names a FIFO, which the
    // type check then turns down.
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
#endif
    if (fd < 0)
        return Failed(errno == ENOENT ? ReadOutcome::missing : ReadOutcome::failed, errno);
    struct stat info;
    ReadResult result;
    if (fstat(fd, &info) != 0)
        result = Failed(ReadOutcome::failed, errno);
    else if (!S_ISREG(info.st_mode))
        result = {ReadOutcome::notRegular, "not a regular file"};
    else
        result = ReadDescriptor(fd, text, maxBytes);
    // The error text is already in result, so a change of errno by the close does no harm.
    CloseFd(fd);
    if (!result.Ok())
        text.clear();
    return result;
}

ReadResult ReadToEnd(int fd, std::string &text)
{
    // The largest size_t means no limit in practice. After a failure text keeps what was read so
    // far, unlike in ReadRegularFile, and fd stays open.
    return ReadDescriptor(fd, text, static_cast<std::size_t>(-1));
}

} // namespace korvax
