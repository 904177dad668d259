/*
 * Finds lines in a text and converts columns between the client's units and bytes. The constructor
 * scans the text once for line starts and encoding; later lookups go through Line, which walks
 * from the nearest known start and remembers its result. The conversions pass the line it returns
 * to the functions of encoding.h.
 */
#include "clienttext.h"

namespace korvaxlsp {

ClientText::ClientText(std::shared_ptr<const std::string> text)
    : m_text(std::move(text)), m_utf8(IsValidUtf8(*m_text))
{
    const std::string &s = *m_text;
    m_marks.push_back(0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\n' && s[i] != '\r')
            continue;
        // CR LF is one line break, so the LF is skipped and not counted again.
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
            ++i;
        // m_lines is still the index of the line starting at i + 1: after the 16th break it is 16,
        // and that start becomes mark 1.
        if (m_lines % kLinesPerMark == 0)
            m_marks.push_back(static_cast<std::uint32_t>(i + 1));
        ++m_lines;
    }
    m_marks.shrink_to_fit();
}

std::size_t ClientText::NextStart(std::size_t start) const
{
    const std::string &s = *m_text;
    for (std::size_t i = start; i < s.size(); ++i) {
        if (s[i] == '\n')
            return i + 1;
        if (s[i] == '\r')
            return i + 1 < s.size() && s[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return s.size();
}

std::string_view ClientText::Line(int line) const
{
    if (line < 0 || line >= m_lines)
        return {};
    if (line == m_lastLine && m_lastEnd != std::string::npos)
        return std::string_view(*m_text).substr(m_lastStart, m_lastEnd - m_lastStart);
    int at = line / kLinesPerMark * kLinesPerMark;
    std::size_t start = m_marks[static_cast<std::size_t>(line / kLinesPerMark)];
    if (m_lastLine <= line && m_lastLine > at) {
        at = m_lastLine;
        start = m_lastStart;
    }
    for (; at < line; ++at)
        start = NextStart(start);
    const std::string &s = *m_text;
    std::size_t end = line + 1 < m_lines ? NextStart(start) : s.size();
    // The end found above lies past the line break; the view returned excludes it.
    while (end > start && (s[end - 1] == '\n' || s[end - 1] == '\r'))
        --end;
    m_lastLine = line;
    m_lastStart = start;
    m_lastEnd = end;
    return std::string_view(s).substr(start, end - start);
}

int ClientText::Column(int line, int byteColumn, Units units) const
{
    return korvaxlsp::ToClient(Line(line), byteColumn, m_utf8, units);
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
