// SPDX-License-Identifier: MIT
#ifndef KORVAX_BASE_LIMITEDSTREAM_H
#define KORVAX_BASE_LIMITEDSTREAM_H

#include "korvax/base/export.h"

#include <cstdint>
#include <streambuf>

namespace korvax {

// A stream buffer that passes at most a fixed number of bytes on to another
// buffer and fails every write after that. A stream over it goes bad at the
// limit, so a writer that checks its stream stops there; a write that would
// pass the limit is refused whole. Writes are collected and handed on in
// large pieces: a flush of the stream (std::endl) hands on what is collected
// but does not flush the target, which Finish does once at the end. Does not
// own the target buffer.
class KORVAX_API CLimitedStreamBuf : public std::streambuf {
public:
    CLimitedStreamBuf(std::streambuf *target, std::uint64_t limit);
    CLimitedStreamBuf(const CLimitedStreamBuf &) = delete;
    CLimitedStreamBuf &operator=(const CLimitedStreamBuf &) = delete;
    // Hands on what is still collected.
    ~CLimitedStreamBuf() override;

    // Whether a write was refused because it would have passed the limit.
    bool IsExceeded() const { return m_exceeded; }

    // Hands on what is collected and flushes the target; whether every byte
    // accepted so far reached the target and the flush succeeded.
    bool Finish();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *s, std::streamsize n) override;
    int sync() override;

private:
    // Hands the collected bytes to the target and starts collecting again;
    // false once the target has refused a byte.
    bool Drain();
    // What may still be written: the limit less what was accepted.
    std::uint64_t Room() const;

    std::streambuf *m_target;
    std::uint64_t m_remaining; // the limit less what was handed on
    bool m_exceeded = false;
    bool m_failed = false;
    char m_buffer[1 << 16];
};

} // namespace korvax

#endif
