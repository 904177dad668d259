// Line starts of a text and the conversion between offsets and positions.

#include "korvax/service/service_p.h"

#include <algorithm>
#include <cstring>

namespace korvax::service {

LineIndex::LineIndex(std::string_view text) : m_text(text)
{
    // The line breaks found with memchr: the next "\n" and the next "\r",
    // each searched again only once passed.
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    auto find = [&](const char *from, char c) {
        const void *hit = from < end ? std::memchr(from, c, static_cast<std::size_t>(end - from)) : nullptr;
        return hit ? static_cast<const char *>(hit) : end;
    };
    m_starts.reserve(text.size() / 24 + 1);
    m_starts.push_back(0);
    const char *lf = find(begin, '\n');
    const char *cr = find(begin, '\r');
    while (lf != end || cr != end) {
        const char *at = std::min(lf, cr);
        // lf == end also means no "\n" is left: a "\r" that ends the text
        // is a break of its own.
        const char *next = at + (at == cr && cr + 1 == lf && lf != end ? 2 : 1);
        m_starts.push_back(static_cast<std::uint32_t>(next - begin));
        if (lf < next)
            lf = find(next, '\n');
        if (cr < next)
            cr = find(next, '\r');
    }
    m_starts.shrink_to_fit();
}

std::size_t LineIndex::LineEnd(int line) const
{
    if (line + 1 >= LineCount())
        return m_text.size();
    const std::size_t next = m_starts[line + 1];
    return next >= 2 && m_text[next - 2] == '\r' && m_text[next - 1] == '\n' ? next - 2 : next - 1;
}

std::optional<std::size_t> LineIndex::Offset(Position at) const
{
    if (at.line < 0 || at.line >= LineCount() || at.column < 0)
        return std::nullopt;
    const std::size_t start = m_starts[at.line];
    return std::min<std::size_t>(start + static_cast<std::size_t>(at.column), LineEnd(at.line));
}

Position LineIndex::PositionOf(std::size_t offset) const
{
    auto it = std::upper_bound(m_starts.begin(), m_starts.end(), offset,
                               [](std::size_t o, std::uint32_t start) { return o < start; });
    const int line = static_cast<int>(it - m_starts.begin()) - 1;
    const std::size_t column = std::min<std::size_t>(offset, LineEnd(line)) - m_starts[line];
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
