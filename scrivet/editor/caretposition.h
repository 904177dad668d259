#ifndef SCRIVET_EDITOR_CARETPOSITION_H
#define SCRIVET_EDITOR_CARETPOSITION_H

#include <cstddef>
#include <string_view>

// Longest piece of a line that the caret column and keyword help look at.
inline constexpr std::size_t LineBufferLength = 4095;

// The 0-based column of a caret that stands offset characters into a line:
// each of the first min(offset, LineBufferLength) characters counts 1, a
// tab the full tab size wherever it stands. Any tab size is taken as it is.
long long CaretColumn(std::u16string_view line, std::size_t offset, int tabSize);

struct WordRange
{
    std::size_t start;
    std::size_t end;

    bool operator==(const WordRange &) const = default;
};

// The word around offset k of a line for keyword help: it runs back from
// k - 1 and forward from k up to the delimiters " \t\n\r();", within the
// first LineBufferLength characters. Empty (start == end) when the caret
// stands between two delimiters.
WordRange KeywordRange(std::u16string_view line, std::size_t k);

#endif
