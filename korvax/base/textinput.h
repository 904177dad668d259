#ifndef KORVAX_BASE_TEXTINPUT_H
#define KORVAX_BASE_TEXTINPUT_H

#include "korvax/base/export.h"

#include <cstddef>
#include <string_view>

// Text-mode reading of an open file descriptor or of bytes in memory, the
// same on every platform:
// CR LF arrives as LF (also when the pair straddles two reads), a byte 0x1A
// ends the input, a lone CR stays a CR, and every other byte is unchanged.
// The descriptor is read in blocks of at most kBlockSize bytes.
//
// Ownership: the descriptor, or the bytes, stay the caller's; the object
// only reads them.
class KORVAX_API CTextInput {
public:
    static constexpr std::size_t kBlockSize = 8192;

    // No descriptor: the input is at its end.
    CTextInput();
    explicit CTextInput(int fd);
    // The bytes of text, which must outlive the object, as if read from a
    // file that holds them.
    explicit CTextInput(std::string_view text);
    CTextInput(const CTextInput &) = delete;
    CTextInput &operator=(const CTextInput &) = delete;

    // Translated bytes into buffer, at most capacity of them. Returns their
    // number, 0 once the input has ended, or -1 when reading the descriptor
    // failed (errno tells why). Never returns 0 before the end.
    long Read(char *buffer, std::size_t capacity);

private:
    bool Fill();

    int m_fd;
    std::string_view m_memory; // what is left of the bytes in memory
    bool m_bEnd;      // the descriptor gave end of file, or a 0x1A was met
    bool m_bCR;       // a CR ended the last block; its fate hangs on the next byte
    std::size_t m_nPos;
    std::size_t m_nLen;
    char m_raw[kBlockSize];
};

#endif
