// SPDX-License-Identifier: MIT
#include "korvax/base/exception.h"

#include <cerrno>
#include <cstring>

// Carries file failures as exceptions and turns them into message text. GetErrorMessage is the
// virtual step that produces the text, and what() calls it, so a derived class that overrides it
// gets a matching what() as well. File errors pass their text through CopyMessage, which fits it
// to the caller's buffer. The two AfxThrowFileException overloads differ in what explains the
// failure: an error number or a reason in words.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace korvax {

void CopyMessage(const std::string &text, char *buffer, unsigned int capacity)
{
    // Also keeps capacity - 1 from wrapping round to a huge unsigned value below.
    if (!buffer || capacity == 0)
        return;
    // One place is kept for the terminator: "abcdef" with capacity 4 copies 3 characters and puts
    // the zero at index 3.
    size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace korvax

int CException::GetErrorMessage(char *buffer, unsigned int capacity,
                                unsigned int *helpContext)
{
    if (helpContext)
        *helpContext = 0;
    if (buffer && capacity > 0)
        buffer[0] = '\0';
    return 0;
}

const char *CException::what() const noexcept
{
    try {
        // GetErrorMessage is not const in the class library's interface;
        // preparing the text does not change what the exception reports.
        auto *self = const_cast<CException *>(this);
        std::string text(64 * 1024, '\0');
        if (self->GetErrorMessage(text.data(), static_cast<unsigned>(text.size())))
            m_what.assign(text.c_str());
        else
            m_what = "unknown error";
        // The pointer refers to m_what, so it holds only until the next what() on this object or
        // the object's end.
        return m_what.c_str();
    } catch (...) {
        // Allocating the text can throw, and an exception leaving this noexcept function would end
        // the process.
        return "unknown error";
    }
}

CFileException::CFileException(int cause, long osError, const std::string &fileName,
                               int errnoValue)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName), m_errno(errnoValue)
{
}

int CFileException::ErrnoToException(int errnoValue)
{
    switch (errnoValue) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return accessDenied;
    case EBADF: return invalidFile;
    case ENOSPC: return diskFull;
    case EIO: return hardIO;
    default: return generic;
    }
}

int CFileException::GetErrorMessage(char *buffer, unsigned int capacity,
                                    unsigned int *helpContext)
{
    if (helpContext)
        *helpContext = 0;
    // Indexed by Cause, so the order must follow the enum: diskFull is 13 and finds "disk full". A
    // new cause needs its text at the same place.
    static const char *const causeTexts[] = {
        "no error",          "an unspecified error occurred",
        "file not found",    "the path is invalid",
        "too many open files", "access denied",
        "invalid file",      "cannot remove the current directory",
        "directory full",    "seek error",
        "hardware I/O error", "sharing violation",
        "lock violation",    "disk full",
        "end of file reached"};
    std::string reason = m_strReason;
    if (reason.empty() && m_errno != 0)
        reason = std::strerror(m_errno);
    else if (reason.empty() && m_cause >= 0 && m_cause <= endOfFile)
        reason = causeTexts[m_cause];
    else if (reason.empty())
        reason = causeTexts[generic];
    korvax::CopyMessage(m_strFileName + ": " + reason, buffer, capacity);
    return 1;
}

void AfxThrowFileException(int cause, long osError, const std::string &fileName,
                           int errnoValue)
{
    throw CFileException(cause, osError, fileName, errnoValue);
}

void AfxThrowFileException(int cause, long osError, const std::string &fileName,
                           const char *reason)
{
    CFileException e(cause, osError, fileName);
    // A null reason becomes empty, and as the error number is 0 here, the message then falls back
    // to the cause text.
    e.m_strReason = reason ? reason : "";
    throw e;
}
