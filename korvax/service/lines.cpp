// Line starts of a text and the conversion between offsets and positions.

#include "korvax/service/service_p.h"

#include <algorithm>

namespace korvax::service {

LineIndex::LineIndex(std::string_view text)
{
    // Every line break holds a '\n' or a '\r': their count bounds the lines.
    const std::size_t breaks = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }));
    m_starts.reserve(breaks + 1);
    m_ends.reserve(breaks + 1);
    m_starts.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        m_ends.push_back(static_cast<std::uint32_t>(i));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        m_starts.push_back(static_cast<std::uint32_t>(i + 1));
    }
    m_ends.push_back(static_cast<std::uint32_t>(text.size()));
}

std::optional<std::size_t> LineIndex::Offset(Position at) const
{
    if (at.line < 0 || at.line >= LineCount() || at.column < 0)
        return std::nullopt;
    const std::size_t start = m_starts[at.line];
    return std::min<std::size_t>(start + static_cast<std::size_t>(at.column), m_ends[at.line]);
}

Position LineIndex::PositionOf(std::size_t offset) const
{
    auto it = std::upper_bound(m_starts.begin(), m_starts.end(), offset,
                               [](std::size_t o, std::uint32_t start) { return o < start; });
    const int line = static_cast<int>(it - m_starts.begin()) - 1;
    const std::size_t column = std::min<std::size_t>(offset, m_ends[line]) - m_starts[line];
    return {line, static_cast<int>(column)};
}

Position LineCursor::Advance(std::size_t offset)
{
    offset = std::min(offset, m_text.size());
    for (; m_offset < offset; ++m_offset) {
        const char c = m_text[m_offset];
        if (c != '\n' && c != '\r')
            continue;
        // A CR LF is one break; an offset between its two bytes stays on the
        // line it ends.
        if (c == '\r' && m_offset + 1 < m_text.size() && m_text[m_offset + 1] == '\n') {
            if (m_offset + 1 == offset)
                break;
            ++m_offset;
        }
        ++m_line;
        m_lineStart = m_offset + 1;
    }
    std::size_t column = offset - m_lineStart;
    // Between the two bytes of a CR LF: at the end of the line, as
    // LineIndex::PositionOf says.
    if (offset < m_text.size() && m_text[offset] == '\n' && offset > m_lineStart &&
        m_text[offset - 1] == '\r')
        --column;
    return {m_line, static_cast<int>(column)};
}

} // namespace korvax::service
