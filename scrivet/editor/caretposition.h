// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_CARETPOSITION_H
#define SCRIVET_EDITOR_CARETPOSITION_H

#include <cstddef>
#include <string_view>

// Longest piece of a line that keyword help looks at.
inline constexpr std::size_t LineBufferLength = 4095;

// The 0-based column of a caret after the bytes of its line before it: each
// character counts 1, a tab the full tab size wherever it stands. In UTF-8
// a character is a lead byte with its continuation bytes, otherwise a byte.
// Any tab size is taken as it is.
long long CaretColumn(std::string_view before, bool utf8, int tabSize);

struct WordRange
{
    std::size_t start;
    std::size_t end;

    bool operator==(const WordRange &) const = default;
};

// The word around offset k of a line's bytes for keyword help: it runs back
// from k - 1 and forward from k up to the delimiters " \t\n\r();", within
// the first LineBufferLength bytes. Empty (start == end) when the caret
// stands between two delimiters.
WordRange KeywordRange(std::string_view line, std::size_t k);

#endif
