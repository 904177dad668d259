// SPDX-License-Identifier: MIT
// Lines of a text in both numberings and the conversion between offsets
// and positions.

#include "korvax/lexical/lexical.h"

#include <algorithm>
#include <cstring>

namespace korvax::lexical {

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
    auto offsetOf = [&](const char *p) { return static_cast<std::uint32_t>(p - begin); };
    m_places.reserve(text.size() / (24 * kLinesApart) + text.size() / kBytesApart + 1);
    m_places.push_back({0, 0, 0});
    std::uint32_t line = 0;
    const char *lineStart = begin;
    // Places inside the line up to where its content ends, kBytesApart
    // apart, so that no position is far from a place.
    auto fill = [&](const char *contentEnd) {
        while (offsetOf(contentEnd) - m_places.back().offset > kBytesApart)
            m_places.push_back({m_places.back().offset + static_cast<std::uint32_t>(kBytesApart), line,
                                offsetOf(lineStart)});
    };
    const char *lf = find(begin, '\n');
    const char *cr = find(begin, '\r');
    while (lf != end || cr != end) {
        const char *at = std::min(lf, cr);
        // lf == end also means no "\n" is left: a "\r" that ends the text
        // is a break of its own.
        const char *next = at + (at == cr && cr + 1 == lf && lf != end ? 2 : 1);
        fill(at);
        ++line;
        lineStart = next;
        if (line % kLinesApart == 0 || offsetOf(next) - m_places.back().offset > kBytesApart)
            m_places.push_back({offsetOf(next), line, offsetOf(next)});
        if (lf < next)
            lf = find(next, '\n');
        if (cr < next)
            cr = find(next, '\r');
    }
    fill(end);
    m_count = static_cast<int>(line) + 1;
    m_places.shrink_to_fit();
}

std::size_t LineIndex::LineStart(int line) const
{
    // The last place on a line at or before this one; the lines between
    // are read from there.
    auto it = std::partition_point(m_places.begin(), m_places.end(), [&](const Place &p) {
        return p.line <= static_cast<std::uint32_t>(line);
    });
    const Place &place = *(it - 1);
    if (place.line == static_cast<std::uint32_t>(line))
        return place.lineStart;
    LineCursor cursor(m_text, place.offset, static_cast<int>(place.line), place.lineStart);
    std::size_t start = place.lineStart;
    for (std::uint32_t l = place.line; l < static_cast<std::uint32_t>(line); ++l)
        start = cursor.NextLine(m_text.size()).value_or(m_text.size());
    return start;
}

std::size_t LineIndex::LineEnd(int line) const
{
    if (line + 1 >= LineCount())
        return m_text.size();
    return ContentEnd(m_text, LineStart(line + 1));
}

std::optional<std::size_t> LineIndex::Offset(Position at) const
{
    if (at.line < 0 || at.line >= LineCount() || at.column < 0)
        return std::nullopt;
    const std::size_t start = LineStart(at.line);
    return std::min<std::size_t>(start + static_cast<std::size_t>(at.column), LineEnd(at.line));
}

Position LineIndex::PositionOf(std::size_t offset) const
{
    offset = std::min(offset, m_text.size());
    auto it = std::partition_point(m_places.begin(), m_places.end(),
                                   [&](const Place &p) { return p.offset <= offset; });
    const Place &place = *(it - 1);
    LineCursor cursor(m_text, place.offset, static_cast<int>(place.line), place.lineStart);
    return cursor.Advance(offset);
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

std::optional<std::size_t> LineCursor::NextLine(std::size_t limit)
{
    limit = std::min(limit, m_text.size());
    for (std::size_t at = m_offset; at < limit; ++at) {
        const char c = m_text[at];
        if (c != '\n' && c != '\r')
            continue;
        const std::size_t next =
            at + (c == '\r' && at + 1 < m_text.size() && m_text[at + 1] == '\n' ? 2 : 1);
        m_offset = m_lineStart = next;
        ++m_line;
        return next;
    }
    return std::nullopt;
}

AnalyzerLines::AnalyzerLines(std::string_view text) : m_size(text.size())
{
    m_starts.push_back(0);
    for (const char *at = text.data(), *end = at + text.size();;) {
        const void *lf = at < end ? std::memchr(at, '\n', static_cast<std::size_t>(end - at)) : nullptr;
        if (!lf)
            break;
        at = static_cast<const char *>(lf) + 1;
        m_starts.push_back(static_cast<std::uint32_t>(at - text.data()));
    }
}

std::size_t AnalyzerLines::Offset(int line, int column) const
{
    const std::size_t index = static_cast<std::size_t>(std::max(1, line)) - 1;
    const std::size_t start = index < m_starts.size() ? m_starts[index] : m_size;
    return std::min(start + static_cast<std::size_t>(std::max(1, column) - 1), m_size);
}

} // namespace korvax::lexical
