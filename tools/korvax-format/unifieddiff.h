// SPDX-License-Identifier: MIT
#ifndef KORVAX_FORMAT_UNIFIEDDIFF_H
#define KORVAX_FORMAT_UNIFIEDDIFF_H

// A unified diff of two texts line by line, as diff -u writes it: the
// headers, then hunks with three lines of context. Lines keep their own
// line ends; a last line without one is followed by the
// "\ No newline at end of file" marker.

#include <string>
#include <string_view>

namespace korvaxformat {

// Empty when the texts are equal.
std::string UnifiedDiff(std::string_view before, std::string_view after, const std::string &oldName,
                        const std::string &newName);

} // namespace korvaxformat

#endif
