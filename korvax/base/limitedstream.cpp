// SPDX-License-Identifier: MIT
#include "korvax/base/limitedstream.h"

#include <algorithm>
#include <cstring>

namespace korvax {

// Collects writes in m_buffer and hands them to the target in blocks, within the limit. Drain does
// the handing on and then sizes the collecting area to what the limit still allows; calling it
// here sets up the first area, so m_remaining must be set before. A refused write or a failed
// target stays recorded and stops later writes. The target must outlive this object, whose
// destructor drains once more.
CLimitedStreamBuf::CLimitedStreamBuf(std::streambuf *target, std::uint64_t limit)
    : m_target(target), m_remaining(limit)
{
    Drain();
}

CLimitedStreamBuf::~CLimitedStreamBuf()
{
    Drain();
}

std::uint64_t CLimitedStreamBuf::Room() const
{
    // m_remaining still counts the collected bytes: with 100 remaining and 30 collected, 70 may be
    // written.
    return m_remaining - static_cast<std::uint64_t>(pptr() - pbase());
}

bool CLimitedStreamBuf::Drain()
{
    const std::streamsize n = pptr() - pbase();
    if (n != 0 && !m_failed) {
        if (m_target->sputn(pbase(), n) != n)
            m_failed = true;
        m_remaining -= static_cast<std::uint64_t>(n);
    }
    // The collecting area never holds more than the limit lets through, so
    // that the stream's own writes into it need no check.
    const std::uint64_t room = std::min<std::uint64_t>(sizeof m_buffer, m_remaining);
    setp(m_buffer, m_buffer + room);
    return !m_failed;
}

CLimitedStreamBuf::int_type CLimitedStreamBuf::overflow(int_type c)
{
    if (m_failed || m_exceeded)
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return Drain() ? traits_type::not_eof(c) : traits_type::eof();
    // Filling the limit exactly is no excess; only a further byte is.
    if (Room() == 0) {
        m_exceeded = true;
        return traits_type::eof();
    }
    // Room was not 0, so the emptied area has a place for the byte stored next.
    if (!Drain())
        return traits_type::eof();
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize CLimitedStreamBuf::xsputn(const char *s, std::streamsize n)
{
    if (m_failed || m_exceeded)
        return 0;
    if (static_cast<std::uint64_t>(n) > Room()) {
        m_exceeded = true;
        return 0;
    }
    std::streamsize written = 0;
    while (written < n) {
        if (pptr() == epptr() && !Drain())
            return written;
        const std::streamsize part = std::min<std::streamsize>(n - written, epptr() - pptr());
        std::memcpy(pptr(), s + written, static_cast<std::size_t>(part));
        pbump(static_cast<int>(part));
        written += part;
    }
    return written;
}

int CLimitedStreamBuf::sync()
{
    return Drain() ? 0 : -1;
}

bool CLimitedStreamBuf::Finish()
{
    const bool drained = Drain();
    return m_target->pubsync() == 0 && drained;
}

} // namespace korvax
