#ifndef KORVAX_CHECK_TEXTENCODING_H
#define KORVAX_CHECK_TEXTENCODING_H

// Script text inside the diagnostic formats. Messages quote the scripts'
// bytes, which may be control bytes or any 8-bit encoding.

#include <string>
#include <string_view>

namespace korvaxcheck {

// The text with every control byte but tab written as \xNN: the bytes
// 0x00-0x1F and 0x7F, and the controls 0x80-0x9F in their UTF-8 form
// (C2 80 to C2 9F).
std::string EscapeControls(std::string_view text);

// The text as valid UTF-8: unchanged when it is valid UTF-8 already, else
// read as Latin-1 (every byte one character), as the editor shows it.
std::string ToUtf8(std::string_view text);

} // namespace korvaxcheck

#endif
