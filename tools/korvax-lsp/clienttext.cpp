// SPDX-License-Identifier: MIT
#include "clienttext.h"

#include <algorithm>

namespace korvaxlsp {

// Converts between byte columns and the client's columns within one shared, unchanging text.
// Column and ToService both fetch their line through Line, then leave the counting to the encoding
// functions; Position and Range wrap Column's result as JSON. The const methods write the mutable
// line and mark caches, so calls on one object must not overlap.
ClientText::ClientText(std::shared_ptr<const std::string> text)
    : m_text(std::move(text)), m_utf8(IsValidUtf8(*m_text)), m_lines(*m_text)
{
}

std::string_view ClientText::Line(int line) const
{
    using korvax::lexical::LineCursor;
    if (line < 0 || line >= m_lines.LineCount())
        return {};
    if (line != m_lastLine || m_lastEnd == std::string::npos) {
        const std::size_t size = m_text->size();
        // A line shortly after the last one is read on from there; any other
        // is found by the index.
        std::size_t start = 0;
        if (m_lastEnd != std::string::npos && line > m_lastLine && line - m_lastLine <= kReadOn) {
            LineCursor cursor(*m_text, m_lastEnd, m_lastLine, m_lastStart);
            for (int at = m_lastLine; at < line; ++at)
                start = cursor.NextLine(size).value_or(size);
        } else {
            start = m_lines.LineStart(line);
        }
        LineCursor cursor(*m_text, start, line, start);
        const std::optional<std::size_t> next = cursor.NextLine(size);
        m_lastLine = line;
        m_lastStart = start;
        m_lastEnd = next ? korvax::lexical::ContentEnd(*m_text, *next) : size;
    }
    return std::string_view(*m_text).substr(m_lastStart, m_lastEnd - m_lastStart);
}

int ClientText::Column(int line, int byteColumn, Units units) const
{
    const std::string_view text = Line(line);
    if (text.size() <= 4 * kBytesPerColumnMark || byteColumn <= 0)
        return korvaxlsp::ToClient(text, byteColumn, m_utf8, units);
    if (line != m_markedLine || units != m_markedUnits) {
        m_markedLine = line;
        m_markedUnits = units;
        m_columnMarks.clear();
        std::size_t at = 0;
        int column = 0;
        for (std::size_t next = 0; next < text.size(); next += kBytesPerColumnMark) {
            column += ToClientFrom(text, at, static_cast<int>(next), m_utf8, units);
            m_columnMarks.push_back({at, column});
        }
    }
    const std::size_t byte = static_cast<std::size_t>(byteColumn);
    // Byte 600 gives index 2, whose mark lies at byte 512 or just after, leaving fewer than 90
    // bytes to count. The min keeps a column past the line's end on the last mark.
    std::size_t i = std::min(byte / kBytesPerColumnMark, m_columnMarks.size() - 1);
    // A mark past the byte (it lies inside a character) gives way to the
    // one before, which is at most a character past its own start.
    if (i > 0 && m_columnMarks[i].byte > byte)
        --i;
    std::size_t at = m_columnMarks[i].byte;
    return m_columnMarks[i].column + ToClientFrom(text, at, byteColumn, m_utf8, units);
}

nlohmann::json ClientText::Position(korvax::service::Position p, Units units) const
{
    return {{"line", p.line}, {"character", Column(p.line, p.column, units)}};
}

nlohmann::json ClientText::Range(korvax::service::Range r, Units units) const
{
    return {{"start", Position(r.start, units)}, {"end", Position(r.end, units)}};
}

korvax::service::Position ClientText::ToService(int line, int character, Units units) const
{
    return {line, FromClient(Line(line), character, m_utf8, units)};
}

} // namespace korvaxlsp
