// SPDX-License-Identifier: MIT
#include "formats.h"

#include "sourcetexts.h"

#include <algorithm>

namespace korvaxcheck {

namespace {

// Holds what the writers share: columns converted to the output's unit, a running error tally,
// slash paths and buffered output. ErrorTally::Add takes one diagnostic at a time; MostFrequent
// ranks the repeated messages and SummaryLine turns that ranking into text. Text given to Write
// reaches the stream only through Flush.
const char *const kTimes = "\xC3\x97"; // the multiplication sign, in UTF-8

} // namespace

int Columns::Of(const std::string &file, AI_SourcePosition p) const
{
    switch (m_unit) {
    case ColumnUnit::utf16:
        // The texts measure the bytes before the place, hence minus 1 going in and plus 1 coming
        // out: byte column 4 after a two-byte and a one-byte character is column 3.
        return m_texts->Utf16Units(file, p.line, p.column - 1) + 1;
    case ColumnUnit::chars:
        return m_texts->Characters(file, p.line, p.column - 1) + 1;
    default:
        return p.column;
    }
}

void ErrorTally::Add(const AI_Diagnostic &diagnostic)
{
    ++m_errors;
    const korvax::Digest digest = korvax::DigestOf(diagnostic.message);
    // A new entry starts at 0 so the increment below counts new and known messages alike.
    const auto [it, bNew] = m_counts.try_emplace(digest, Count{0, m_counts.size()});
    // True once per message, so its text is stored a single time.
    if (++it->second.times == 2)
        m_repeated.emplace(digest, diagnostic.message);
}

std::vector<ErrorTally::Frequent> ErrorTally::MostFrequent(std::size_t nMax) const
{
    struct Candidate {
        const Count *count;
        const std::string *message;
    };
    std::vector<Candidate> candidates;
    for (const auto &[digest, message] : m_repeated)
        candidates.push_back({&m_counts.at(digest), &message});
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        // No two messages share a first, so ties don't depend on the hash map's order.
        return a.count->times != b.count->times ? a.count->times > b.count->times
                                                : a.count->first < b.count->first;
    });
    std::vector<Frequent> out;
    for (std::size_t i = 0; i < candidates.size() && i < nMax; ++i)
        out.push_back({*candidates[i].message, candidates[i].count->times});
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

void StreamWriter::Write(std::string_view text)
{
    m_pending += text;
    if (m_pending.size() >= (std::size_t(1) << 16))
        Flush();
}

void StreamWriter::Flush()
{
    // After a short write the text is still dropped, and m_good stays false from then on.
    if (!m_pending.empty() &&
        std::fwrite(m_pending.data(), 1, m_pending.size(), m_out) != m_pending.size())
        m_good = false;
    m_pending.clear();
    if (std::fflush(m_out) != 0)
        m_good = false;
}

} // namespace korvaxcheck
