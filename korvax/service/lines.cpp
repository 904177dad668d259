// Line starts of a text and the conversion between offsets and positions.

#include "korvax/service/service_p.h"

#include <algorithm>

namespace korvax::service {

LineIndex::LineIndex(std::string_view text)
{
    m_starts.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        m_ends.push_back(i);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        m_starts.push_back(i + 1);
    }
    m_ends.push_back(text.size());
}

std::optional<std::size_t> LineIndex::Offset(Position at) const
{
    if (at.line < 0 || at.line >= LineCount() || at.column < 0)
        return std::nullopt;
    const std::size_t start = m_starts[at.line];
    return std::min(start + static_cast<std::size_t>(at.column), m_ends[at.line]);
}

Position LineIndex::PositionOf(std::size_t offset) const
{
    auto it = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    const int line = static_cast<int>(it - m_starts.begin()) - 1;
    const std::size_t column = std::min(offset, m_ends[line]) - m_starts[line];
    return {line, static_cast<int>(column)};
}

std::size_t AnalyzerLineStart(std::string_view text, int line)
{
    std::size_t offset = 0;
    for (int n = 1; n < line; ++n) {
        const std::size_t lf = text.find('\n', offset);
        if (lf == std::string_view::npos)
            return text.size();
        offset = lf + 1;
    }
    return offset;
}

} // namespace korvax::service
