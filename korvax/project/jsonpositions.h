// SPDX-License-Identifier: MIT
#ifndef KORVAX_PROJECT_JSONPOSITIONS_H
#define KORVAX_PROJECT_JSONPOSITIONS_H

// Where each value of a JSON text starts, by its JSON pointer ("" for the
// whole, "/facts/2/name"), for messages that name a line and a column: an
// element where it starts, a member where its key does.

#include <map>
#include <string>
#include <string_view>

namespace korvaxproject {

struct TextPosition {
    int line = 1;   // 1-based
    int column = 1; // 1-based, in bytes
};

// The text must be valid JSON (as a parser accepted it); of a key given
// twice, the last.
std::map<std::string, TextPosition> JsonPositions(std::string_view text);

// The pointer of a member or an element below a pointer.
std::string JsonPointer(const std::string &parent, const std::string &key);
std::string JsonPointer(const std::string &parent, std::size_t index);

} // namespace korvaxproject

#endif
