#include "scrivet/editor/caretposition.h"

#include <algorithm>

namespace {

bool IsDelimiter(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'(' || c == u')'
        || c == u';';
}

} // namespace

long long CaretColumn(std::u16string_view line, std::size_t offset, int tabSize)
{
    const std::size_t count = std::min({offset, line.size(), LineBufferLength});
    long long column = 0;
    for (std::size_t i = 0; i < count; ++i)
        column += line[i] == u'\t' ? tabSize : 1;
    return column;
}

WordRange KeywordRange(std::u16string_view line, std::size_t k)
{
    line = line.substr(0, std::min(line.size(), LineBufferLength));
    k = std::min(k, line.size());
    std::size_t start = k;
    while (start > 0 && !IsDelimiter(line[start - 1]))
        --start;
    std::size_t end = k;
    while (end < line.size() && !IsDelimiter(line[end]))
        ++end;
    return {start, end};
}
