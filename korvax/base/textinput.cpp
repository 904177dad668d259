#include "korvax/base/textinput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#  include <io.h>
#else
#  include <unistd.h>
#endif

namespace {

constexpr char kEndOfText = 0x1A;

long ReadDescriptor(int fd, char *buffer, std::size_t size)
{
#if defined(_WIN32)
    return _read(fd, buffer, static_cast<unsigned int>(size));
#else
    return static_cast<long>(::read(fd, buffer, size));
#endif
}

} // namespace

CTextInput::CTextInput() : CTextInput(-1) {}

CTextInput::CTextInput(int fd)
    : m_fd(fd), m_bEnd(fd < 0), m_bCR(false), m_nPos(0), m_nLen(0)
{
}

CTextInput::CTextInput(std::string_view text)
    : m_fd(-1), m_memory(text), m_bEnd(false), m_bCR(false), m_nPos(0), m_nLen(0)
{
}

bool CTextInput::Fill()
{
    m_nPos = m_nLen = 0;
    if (m_fd < 0) {
        m_nLen = std::min(m_memory.size(), kBlockSize);
        std::memcpy(m_raw, m_memory.data(), m_nLen);
        m_memory.remove_prefix(m_nLen);
        m_bEnd = m_nLen == 0;
        return true;
    }
    for (;;) {
        long got = ReadDescriptor(m_fd, m_raw, kBlockSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            m_bEnd = true;
        m_nLen = static_cast<std::size_t>(got);
        return true;
    }
}

long CTextInput::Read(char *buffer, std::size_t capacity)
{
    std::size_t n = 0;
    while (n < capacity) {
        if (m_nPos == m_nLen) {
            if (m_bEnd) {
                if (!m_bCR)
                    break;
                m_bCR = false;
                buffer[n++] = '\r';
                continue;
            }
            // Hand over what is ready instead of waiting for another block,
            // unless a CR still waits to learn whether an LF follows it.
            if (n > 0 && !m_bCR)
                break;
            if (!Fill())
                return -1;
            continue;
        }
        if (m_bCR) {
            m_bCR = false;
            if (m_raw[m_nPos] == '\n') {
                buffer[n++] = '\n';
                ++m_nPos;
            } else {
                buffer[n++] = '\r';
            }
            continue;
        }
        const char *run = m_raw + m_nPos;
        const std::size_t avail = std::min(m_nLen - m_nPos, capacity - n);
        std::size_t k = 0;
        while (k < avail && run[k] != '\r' && run[k] != kEndOfText)
            ++k;
        std::memcpy(buffer + n, run, k);
        n += k;
        m_nPos += k;
        if (k == avail)
            continue;
        if (run[k] == kEndOfText) {
            m_bEnd = true;
            m_nLen = m_nPos;
            continue;
        }
        ++m_nPos;
        if (m_nPos == m_nLen)
            m_bCR = true;
        else if (m_raw[m_nPos] == '\n') {
            buffer[n++] = '\n';
            ++m_nPos;
        } else {
            buffer[n++] = '\r';
        }
    }
    return static_cast<long>(n);
}
