// SPDX-License-Identifier: MIT
#include "report.h"

#include "terminal.h"

#include "korvax/model/model.h"
#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace korvaxcheck {

namespace {

// "label: text", or "label:" when the text is empty.
void Field(std::ostream &os, const char *indent, const char *label, const std::string &text)
{
    os << indent << label << ':';
    if (!text.empty())
        os << ' ' << text;
    os << '\n';
}

} // namespace

void WriteSummary(std::ostream &os, const AI_CStrategy &strategy, int expandBlocks)
{
    Field(os, "", "Top-level file", strategy.GetFilename());

    os << "Game settings:\n";
    const AI_GameSettings &gs = strategy.GetGameSettings();
    // The table is read through a separate list of indexes, so the order shown does not depend on
    // the table's own; pMember picks the setting out of gs.
    for (std::size_t index : AI_kGameSettingShownOrder) {
        const AI_GameSettingInfo &info = AI_GameSettingTable()[index];
        Field(os, "  ", info.pszLabel, AI_GameSettingText(info, gs.*info.pMember));
    }

    Field(os, "", "Expand conditional loading blocks", expandBlocks ? "Yes" : "No");

    os << "Overall statistics:\n";
    Field(os, "  ", "Files", std::to_string(strategy.GetCommandLists().GetCount()));
    Field(os, "  ", "Constants", std::to_string(strategy.GetConstants().GetCount()));

    std::vector<std::string> files;
    for (const auto &entry : strategy.GetCommandLists())
        files.push_back(entry.GetName());
    std::sort(files.begin(), files.end());
    os << "Files:\n";
    for (const std::string &file : files)
        os << "  " << file << '\n';

    // Sorted by name byte by byte as unsigned values (std::string compares
    // so); constants of equal names keep the table's order.
    std::vector<std::pair<std::string, const std::vector<int> *>> constants;
    // Pointers to the value lists are kept, not copies, so the sort moves only names and pointers.
    for (const auto &entry : strategy.GetConstants())
        constants.emplace_back(AI_String(entry.GetID()), &entry.GetValues());
    std::stable_sort(constants.begin(), constants.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    os << "Constants:\n";
    for (const auto &[name, values] : constants) {
        os << "  " << name << " =";
        // The first value follows a space, later ones a comma: 1 and 2 give "NAME = 1, 2", and a
        // constant without values ends right after the equals sign.
        const char *separator = " ";
        for (int value : *values) {
            os << separator << value;
            separator = ", ";
        }
        os << '\n';
    }
}

void WriteTree(std::ostream &os, AI_CStrategy &strategy)
{
    std::string indent;
    AI_WalkTree(&strategy, [&](AI_CObject *object, int depth) {
        indent.assign(2 * static_cast<std::size_t>(depth), ' ');
        os << indent << object->GetDescription() << '\n';
        // A failed or capped stream ends the walk: the tree of a strategy
        // that loads the same files from many places grows exponentially.
        return os.good() ? 1 : 0;
    });
}

FileStreamBuf::FileStreamBuf(std::FILE *file, bool escapeControls) : m_file(file), m_escape(escapeControls)
{
    // The whole array is the put area, with no spare byte: overflow empties it before it stores
    // the byte that did not fit.
    setp(m_buffer, m_buffer + sizeof m_buffer);
}

// Empties the put area whether or not the write succeeds. After the first failure nothing more is
// written to the C stream, and m_error keeps the errno of that failure.
bool FileStreamBuf::WriteBuffer(bool last)
{
    std::string_view piece(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // Declared outside the branch because piece views it until the fwrite below.
    std::string escaped;
    if (m_escape) {
        std::string text = m_carry;
        text.append(piece);
        m_carry.clear();
        // A two-byte control can be split between pieces: with C2 ending one and 9B starting the
        // next, neither piece shows it whole. The C2 waits in m_carry and comes out with the 9B as
        // \xc2\x9b; on the last piece it is written as it stands.
        if (!last && !text.empty() && static_cast<unsigned char>(text.back()) == 0xC2) {
            m_carry = text.substr(text.size() - 1);
            text.pop_back();
        }
        escaped = EscapeControlsKeepingLines(text);
        piece = escaped;
    }
    const std::size_t n = piece.size();
    if (n != 0 && !m_failed && std::fwrite(piece.data(), 1, n, m_file) != n) {
        m_failed = true;
        m_error = errno;
    }
    setp(m_buffer, m_buffer + sizeof m_buffer);
    return !m_failed;
}

// Runs when the put area is full. Returning eof makes the ostream set its bad bit, which is how
// WriteTree learns to stop.
FileStreamBuf::int_type FileStreamBuf::overflow(int_type ch)
{
    if (!WriteBuffer())
        return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

bool FileStreamBuf::Finish()
{
    WriteBuffer(true);
    // The C stream buffers too, so an error such as a full disk may show only at this flush.
    if (!m_failed && (std::fflush(m_file) != 0 || std::ferror(m_file))) {
        m_failed = true;
        m_error = errno;
    }
    return !m_failed;
}

} // namespace korvaxcheck
