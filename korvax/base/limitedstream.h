#ifndef KORVAX_BASE_LIMITEDSTREAM_H
#define KORVAX_BASE_LIMITEDSTREAM_H

#include "korvax/base/export.h"

#include <cstdint>
#include <streambuf>

// A stream buffer that passes at most a fixed number of bytes on to another
// buffer and fails every write after that. A stream over it goes bad at the
// limit, so a writer that checks its stream stops there. Does not own the
// target buffer.
class KORVAX_API CLimitedStreamBuf : public std::streambuf {
public:
    CLimitedStreamBuf(std::streambuf *target, std::uint64_t limit);

    // Whether a write was refused because it would have passed the limit.
    bool IsExceeded() const { return m_exceeded; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *s, std::streamsize n) override;
    int sync() override;

private:
    std::streambuf *m_target;
    std::uint64_t m_remaining;
    bool m_exceeded = false;
};

#endif
