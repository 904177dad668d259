#include "clienttext.h"

namespace korvaxlsp {

ClientText::ClientText(std::shared_ptr<const std::string> text)
    : m_text(std::move(text)), m_utf8(IsValidUtf8(*m_text))
{
    // Counted first, so that the table is allocated once at its size
    // instead of growing by doubling.
    const std::string &s = *m_text;
    auto eachBreak = [&s](auto &&found) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '\n' && s[i] != '\r')
                continue;
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            found(i + 1);
        }
    };
    std::size_t lines = 1;
    eachBreak([&lines](std::size_t) { ++lines; });
    m_starts.reserve(lines);
    m_starts.push_back(0);
    eachBreak([this](std::size_t start) { m_starts.push_back(static_cast<std::uint32_t>(start)); });
}

std::string_view ClientText::Line(int line) const
{
    if (line < 0 || line >= static_cast<int>(m_starts.size()))
        return {};
    const std::string &s = *m_text;
    std::size_t end = line + 1 < static_cast<int>(m_starts.size()) ? m_starts[line + 1] : s.size();
    while (end > m_starts[line] && (s[end - 1] == '\n' || s[end - 1] == '\r'))
        --end;
    return std::string_view(s).substr(m_starts[line], end - m_starts[line]);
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
