// SPDX-License-Identifier: MIT
#ifndef KORVAX_CHECK_TERMINAL_H
#define KORVAX_CHECK_TERMINAL_H

// Messages on standard error. A message quotes the script (a file name, a
// symbol), so where standard error is a terminal the control bytes in it
// are shown escaped and cannot move the cursor, clear the screen or retitle
// the window; a pipe or a file gets the exact bytes.

#include <cstdio>
#include <string>
#include <string_view>

namespace korvaxcheck {

// The text with every control byte but tab written as \xNN: the bytes
// 0x00-0x1F and 0x7F, and the controls 0x80-0x9F in their UTF-8 form
// (C2 80 to C2 9F), which a terminal obeys as well.
std::string EscapeControls(std::string_view text);
// The same for text of many lines: the line feeds are left too.
std::string EscapeControlsKeepingLines(std::string_view text);

// Whether the C stream is a terminal: what is written to it is escaped so.
bool IsTerminal(std::FILE *stream);

// Writes the text and a line break to standard error and flushes it.
void WriteErrorLine(std::string_view text);

} // namespace korvaxcheck

#endif
