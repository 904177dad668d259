// SPDX-License-Identifier: MIT
#ifndef KORVAX_CHECK_TEXTENCODING_H
#define KORVAX_CHECK_TEXTENCODING_H

// Script text inside the diagnostic formats. Messages quote the scripts'
// bytes, which may be control bytes (EscapeControls, terminal.h) or in any
// 8-bit encoding.

#include <string>
#include <string_view>

namespace korvaxcheck {

// The text as valid UTF-8: unchanged when it is valid UTF-8 already, else
// read as Latin-1 (every byte one character), as the editor shows it.
std::string ToUtf8(std::string_view text);

// Whether the text is valid UTF-8 (no overlong forms, surrogates or code
// points above U+10FFFF).
bool IsUtf8(std::string_view text);

} // namespace korvaxcheck

#endif
