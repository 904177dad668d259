// SPDX-License-Identifier: MIT
#ifndef KORVAX_CHECK_JSONTEXT_H
#define KORVAX_CHECK_JSONTEXT_H

// What the JSON and SARIF writers share: their documents written as text
// piece by piece, never held whole. Indented by two; a member is
// "name": value; an empty object or array is {} or []. Strings are script
// text made valid UTF-8 (ToUtf8); besides the characters JSON escapes
// (", \, the controls, as \b \f \n \r \t or \u00XX), DEL and U+0080-U+009F
// are written as \u escapes, so no control character is left raw.

#include "formats.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvaxcheck {

// One value, as it stands depth levels deep in a document: its lines after
// the first indented by 2 * depth, no line break at the end.
class JsonValue {
public:
    explicit JsonValue(std::size_t depth) : m_depth(depth) {}

    JsonValue &Object();
    JsonValue &Array();
    // Ends the innermost object or array.
    JsonValue &End();
    // In an object: the name of the member whose value comes next.
    JsonValue &Key(std::string_view name);
    JsonValue &String(std::string_view text);
    JsonValue &Number(std::int64_t value);
    JsonValue &Unsigned(std::uint64_t value);
    JsonValue &Bool(bool value);
    JsonValue &Null();

    const std::string &Text() const { return m_text; }

private:
    // Before a value: in an array, what separates it from the one before.
    void Element();
    void Open(char bracket);
    void Indent(std::size_t level);

    std::size_t m_depth;
    std::string m_text;
    struct Level {
        char close;  // '}' or ']'
        bool filled; // has members or elements
    };
    std::vector<Level> m_open;
    bool m_afterKey = false;
};

// An array whose elements are written one by one as they come: Next before
// each element (whose text is a value at depth + 1), Close after the last.
class JsonArray {
public:
    explicit JsonArray(std::size_t depth) : m_depth(depth) {}
    std::string Next();
    // "[]" when there was no element; ready for a new array after.
    std::string Close();

private:
    std::size_t m_depth;
    std::size_t m_count = 0;
};

// {"errors": N, "distinct": M, "mostFrequent": [{"message", "count"}]},
// as a value at depth.
std::string CountsText(const ErrorTally &tally, std::size_t depth);

} // namespace korvaxcheck

#endif
