// SPDX-License-Identifier: MIT
#ifndef KORVAX_BASE_TEXTINPUT_H
#define KORVAX_BASE_TEXTINPUT_H

#include "korvax/base/export.h"

#include <cstddef>
#include <memory>
#include <string>

namespace korvax {

// The whole text of an open file, the same on every platform: a byte 0x1A
// ends the input, and every byte before it is delivered unchanged. Line
// ends are left as they are: the scanner reads CR LF as one line end, as
// text-mode reading would deliver it, so no byte needs moving. The
// descriptor is read in blocks of at most kBlockSize bytes, into one buffer
// as large as the text, which ends with a NUL of its own (the text itself
// may hold NUL bytes too).
//
// The same reading applies to text held in memory (an editor's unsaved
// buffer), so that it scans exactly as the file would once saved. A string
// without a 0x1A is read in place, without a copy: a std::string already
// ends with a NUL.
//
// Ownership: the descriptor or the memory stays the caller's; the buffer is
// the object's.
class KORVAX_API CTextInput {
public:
    static constexpr std::size_t kBlockSize = 8192;

    // No descriptor: the input is empty.
    CTextInput();
    explicit CTextInput(int fd);
    // Reads the string, which must outlive the object and stay unchanged
    // while it is read.
    explicit CTextInput(const std::string &text);
    CTextInput(const CTextInput &) = delete;
    CTextInput &operator=(const CTextInput &) = delete;
    ~CTextInput();

    // Reads the descriptor to its end, or to its first 0x1A. Returns false
    // when a read failed (errno tells why); the text then holds what was
    // read before. Throws std::bad_alloc when the text does not fit in
    // memory. Reading again reads nothing more.
    bool Load();

    // The text, Size() bytes followed by a NUL.
    const char *Text() const { return m_pInPlace ? m_pInPlace : m_pText.get(); }
    std::size_t Size() const { return m_nSize; }

private:
    // Room for at least nMore further bytes and the final NUL.
    void Reserve(std::size_t nMore);
    // Takes the nRead bytes just read after the text up to a 0x1A; false
    // once a 0x1A has ended the input.
    bool Append(std::size_t nRead);

    int m_fd;
    const char *m_pData;    // memory input, NUL-ended, or null for the descriptor
    std::size_t m_nData;
    const char *m_pInPlace; // the memory input, read without a copy
    bool m_bLoaded;
    std::unique_ptr<char[]> m_pText;
    std::size_t m_nCapacity;
    std::size_t m_nSize;
};

} // namespace korvax

#endif
