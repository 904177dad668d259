// SPDX-License-Identifier: MIT
#ifndef KORVAX_FUZZ_NULLSTREAM_H
#define KORVAX_FUZZ_NULLSTREAM_H

#include <cstddef>
#include <ostream>
#include <streambuf>

namespace korvaxfuzz {

// A stream buffer that accepts everything, keeps nothing and counts the
// characters, so that printing runs its full course (formatting included)
// without the output costing memory.
class CNullBuffer : public std::streambuf {
public:
    std::size_t GetCount() const { return m_nCount; }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            ++m_nCount;
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char *, std::streamsize n) override
    {
        m_nCount += static_cast<std::size_t>(n);
        return n;
    }

private:
    std::size_t m_nCount = 0;
};

// The buffer is a base ahead of std::ostream so that it exists before the
// stream is given it.
class CNullStream : private CNullBuffer, public std::ostream {
public:
    CNullStream() : std::ostream(static_cast<CNullBuffer *>(this)) {}

    std::size_t GetCount() const { return CNullBuffer::GetCount(); }
};

} // namespace korvaxfuzz

#endif
