// SPDX-License-Identifier: MIT
#ifndef KORVAX_BASE_EXCEPTION_H
#define KORVAX_BASE_EXCEPTION_H

#include "korvax/base/export.h"
#include "korvax/base/object.h"

#include <exception>
#include <string>

// Root of every exception the library throws. Exceptions are thrown by value
// and caught by reference; what() gives the same text as GetErrorMessage.
class KORVAX_API CException : public CObject, public std::exception {
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;
    ~CException() override = default;

    // Writes the message, cut to capacity - 1 characters and terminated, into
    // buffer; stores 0 through helpContext when it is not null. Returns
    // whether a message was available. The root has none.
    virtual int GetErrorMessage(char *buffer, unsigned int capacity,
                                unsigned int *helpContext = nullptr);

    const char *what() const noexcept override;

    bool m_bAutoDelete = true;

private:
    mutable std::string m_what;
};

// A file that could not be opened or read.
class KORVAX_API CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum Cause {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    CFileException(int cause, long osError, const std::string &fileName,
                   int errnoValue = 0);
    ~CFileException() override = default;

    static int ErrnoToException(int errnoValue);

    // "<file name>: <reason>": the reason given when the exception was made,
    // else the system's text for the error number, else a cause text.
    int GetErrorMessage(char *buffer, unsigned int capacity,
                        unsigned int *helpContext = nullptr) override;

    int m_cause;
    long m_lOsError;
    std::string m_strFileName;
    int m_errno;
    // Says what is wrong when no error number does (empty: none given).
    std::string m_strReason;
};

[[noreturn]] KORVAX_API void AfxThrowFileException(int cause, long osError,
                                                    const std::string &fileName,
                                                    int errnoValue = 0);
// The same with a reason of the library's own in place of an error number.
[[noreturn]] KORVAX_API void AfxThrowFileException(int cause, long osError,
                                                    const std::string &fileName,
                                                    const char *reason);

namespace korvax {

// Copies text into buffer, at most capacity - 1 characters, always terminated.
KORVAX_API void CopyMessage(const std::string &text, char *buffer, unsigned int capacity);

} // namespace korvax

#endif
