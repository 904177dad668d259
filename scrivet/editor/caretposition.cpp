// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/caretposition.h"

#include <algorithm>

namespace {

// Measures places within a line's bytes: one function turns the text before a caret into a column,
// the other widens an offset to the word around it.
bool IsDelimiter(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '(' || c == ')' || c == ';';
}

} // namespace

long long CaretColumn(std::string_view before, bool utf8, int tabSize)
{
    long long column = 0;
    for (const char c : before) {
        if (c == '\t')
            column += tabSize;
        else if (!utf8 || (static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++column;
    }
    return column;
}

WordRange KeywordRange(std::string_view line, std::size_t k)
{
    line = line.substr(0, std::min(line.size(), LineBufferLength));
    k = std::min(k, line.size());
    std::size_t start = k;
    // In "(foo bar" with k = 4, start runs back to 1 and end stays 4.
    while (start > 0 && !IsDelimiter(line[start - 1]))
        --start;
    std::size_t end = k;
    while (end < line.size() && !IsDelimiter(line[end]))
        ++end;
    return {start, end};
}
