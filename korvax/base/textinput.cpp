// SPDX-License-Identifier: MIT
#include "korvax/base/textinput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include <sys/stat.h>
#if defined(_WIN32)
#  include <io.h>
#else
#  include <unistd.h>
#endif

namespace korvax {

namespace {

constexpr char kEndOfText = 0x1A;

// Returns the byte count, 0 at the end of the input, or -1 with errno set. Load asks for at most
// kBlockSize bytes, so the casts lose nothing.
long ReadDescriptor(int fd, char *buffer, std::size_t size)
{
#if defined(_WIN32)
    return _read(fd, buffer, static_cast<unsigned int>(size));
#else
    return static_cast<long>(::read(fd, buffer, size));
#endif
}

// What the file holds by its own account: the size of a regular file, else
// nothing to go by.
std::size_t SizeHint(int fd)
{
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
        return 0;
    const auto size = static_cast<unsigned long long>(info.st_size);
    // The limit lets Load and Reserve add their extra bytes to the hint without overflow.
    return size < std::numeric_limits<std::size_t>::max() / 2
               ? static_cast<std::size_t>(size)
               : 0;
}

} // namespace

CTextInput::CTextInput() : CTextInput(-1) {}

CTextInput::CTextInput(int fd)
    : m_fd(fd), m_pData(nullptr), m_nData(0), m_pInPlace(nullptr),
      m_bLoaded(false), m_nCapacity(0), m_nSize(0)
{
}

CTextInput::CTextInput(const std::string &text) : CTextInput(-1)
{
    m_pData = text.data();
    m_nData = text.size();
}

CTextInput::~CTextInput() = default;

void CTextInput::Reserve(std::size_t nMore)
{
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    // Compared by subtraction, because the sum itself could wrap round.
    if (nMore > kMax - 1 - m_nSize)
        throw std::bad_alloc();
    const std::size_t nNeeded = m_nSize + nMore + 1;
    if (nNeeded <= m_nCapacity)
        return;
    std::size_t nCapacity = m_nCapacity > kMax / 2 ? kMax : m_nCapacity * 2;
    nCapacity = std::max(nCapacity, nNeeded);
    auto pText = std::make_unique_for_overwrite<char[]>(nCapacity);
    if (m_nSize > 0)
        std::memcpy(pText.get(), m_pText.get(), m_nSize);
    m_pText = std::move(pText);
    m_nCapacity = nCapacity;
}

bool CTextInput::Append(std::size_t nRead)
{
    char *pNew = m_pText.get() + m_nSize;
    if (char *pStop = static_cast<char *>(std::memchr(pNew, kEndOfText, nRead))) {
        m_nSize += static_cast<std::size_t>(pStop - pNew);
        return false;
    }
    m_nSize += nRead;
    return true;
}

bool CTextInput::Load()
{
    if (m_bLoaded)
        return true;
    // Set before reading: a later call returns true even if this one failed, so the first result
    // is the one to keep.
    m_bLoaded = true;
    if (m_pData) {
        const void *pStop = std::memchr(m_pData, kEndOfText, m_nData);
        if (!pStop) {
            m_pInPlace = m_pData;
            m_nSize = m_nData;
            return true;
        }
        // The scanner needs a NUL where the text ends: the part before the
        // 0x1A is copied.
        const auto nKept = static_cast<std::size_t>(static_cast<const char *>(pStop) - m_pData);
        Reserve(nKept);
        std::memcpy(m_pText.get(), m_pData, nKept);
        m_nSize = nKept;
        m_pText[m_nSize] = '\0';
        return true;
    }
    // The size a regular file gives, one byte to learn that it has ended,
    // and the NUL: most files are read without the buffer ever growing.
    Reserve(m_fd < 0 ? 0 : SizeHint(m_fd) + 1);
    bool bOk = true;
    while (m_fd >= 0) {
        Reserve(1);
        // A 100-byte file gets 102 bytes: the first read has room for 101, the second for 1 and
        // returns 0, and the NUL still fits.
        const std::size_t nRoom = std::min(m_nCapacity - 1 - m_nSize, kBlockSize);
        const long nRead = ReadDescriptor(m_fd, m_pText.get() + m_nSize, nRoom);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0) {
            bOk = false;
            break;
        }
        if (nRead == 0 || !Append(static_cast<std::size_t>(nRead)))
            break;
    }
    // Reached after a failed read too, so a partial text is also NUL-ended.
    m_pText[m_nSize] = '\0';
    return bOk;
}

} // namespace korvax
