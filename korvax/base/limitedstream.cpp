#include "korvax/base/limitedstream.h"

CLimitedStreamBuf::CLimitedStreamBuf(std::streambuf *target, std::uint64_t limit)
    : m_target(target), m_remaining(limit)
{
}

CLimitedStreamBuf::int_type CLimitedStreamBuf::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize CLimitedStreamBuf::xsputn(const char *s, std::streamsize n)
{
    if (m_exceeded || static_cast<std::uint64_t>(n) > m_remaining) {
        m_exceeded = true;
        return 0;
    }
    std::streamsize written = m_target->sputn(s, n);
    m_remaining -= static_cast<std::uint64_t>(written);
    return written;
}

int CLimitedStreamBuf::sync()
{
    return m_target->pubsync();
}
