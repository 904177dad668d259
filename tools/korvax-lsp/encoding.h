// SPDX-License-Identifier: MIT
#ifndef KORVAX_LSP_ENCODING_H
#define KORVAX_LSP_ENCODING_H

// Columns as the client counts them (UTF-16 code units, or UTF-8 bytes when
// it asked for them) against the byte columns of the service. A text is
// decoded as the editors decode it: UTF-8 when it is valid UTF-8, else
// Latin-1.

#include <string>
#include <string_view>

namespace korvaxlsp {

enum class Units { utf16, utf8 };

bool IsValidUtf8(std::string_view text);

// The client's column of a byte column of the line.
int ToClient(std::string_view line, int byteColumn, bool utf8Text, Units units);
// The client's units from the character boundary at to byteColumn, whole
// characters at a time; at is left on the boundary where the count stopped
// (past byteColumn when it falls inside a character), so that a count
// further along the line can go on from there.
int ToClientFrom(std::string_view line, std::size_t &at, int byteColumn, bool utf8Text, Units units);
// The byte column of a client's column of the line (past the end: its end).
int FromClient(std::string_view line, int clientColumn, bool utf8Text, Units units);

// A file URI's path, and a path's URI; an URI of another scheme gives an
// empty path.
std::string UriToPath(const std::string &uri);
std::string PathToUri(const std::string &path);

} // namespace korvaxlsp

#endif
