// SPDX-License-Identifier: MIT
#include "formats.h"

#include "sourcetexts.h"

#include <algorithm>

namespace korvaxcheck {

namespace {

const char *const kTimes = "\xC3\x97"; // the multiplication sign, in UTF-8

} // namespace

int Columns::Of(const std::string &file, AI_SourcePosition p) const
{
    switch (m_unit) {
    case ColumnUnit::utf16:
        return m_texts->Utf16Units(file, p.line, p.column - 1) + 1;
    case ColumnUnit::chars:
        return m_texts->Characters(file, p.line, p.column - 1) + 1;
    default:
        return p.column;
    }
}

void ErrorTally::Add(const FileReport &report)
{
    for (const AI_Diagnostic &d : report.diagnostics) {
        ++m_errors;
        if (m_counts[d.message]++ == 0)
            m_order.push_back(d.message);
    }
}

std::vector<ErrorTally::Frequent> ErrorTally::MostFrequent(std::size_t nMax) const
{
    std::vector<Frequent> out;
    for (const std::string &message : m_order)
        if (std::size_t n = m_counts.at(message); n > 1)
            out.push_back({message, n});
    std::stable_sort(out.begin(), out.end(),
                     [](const Frequent &a, const Frequent &b) { return a.count > b.count; });
    if (out.size() > nMax)
        out.resize(nMax);
    return out;
}

std::string ErrorTally::SummaryLine(std::string (*escape)(std::string_view)) const
{
    if (m_errors == 0)
        return {};
    std::string line = std::to_string(m_errors) + (m_errors == 1 ? " error (" : " errors (") +
                       std::to_string(Distinct()) + " distinct)";
    const std::vector<Frequent> frequent = MostFrequent();
    for (std::size_t i = 0; i < frequent.size(); ++i) {
        std::string message = frequent[i].message;
        // The message's own full stop would end the list.
        if (!message.empty() && message.back() == '.')
            message.pop_back();
        line += (i == 0 ? "; most frequent: " : ", ") + escape(message) + " " + kTimes +
                std::to_string(frequent[i].count);
    }
    return line + '\n';
}

std::string SlashPath(const std::string &file)
{
    std::string path = file;
    for (char &c : path)
        if (c == '\\')
            c = '/';
    return path;
}

void StreamWriter::Write(const std::string &text)
{
    if (std::fwrite(text.data(), 1, text.size(), m_out) != text.size())
        m_good = false;
    if (std::fflush(m_out) != 0)
        m_good = false;
}

} // namespace korvaxcheck
