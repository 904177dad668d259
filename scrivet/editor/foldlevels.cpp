// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/foldlevels.h"

#include <algorithm>

using korvax::lexical::Nesting;
using korvax::lexical::NestingStep;
using korvax::lexical::TokenKind;

CLineFolds::CLineFolds(std::string_view text, Nesting at)
    : m_reader(text, at)
    , m_at(at)
    , m_size(text.size())
{
}

LineFold CLineFolds::Next(std::size_t lineEnd)
{
    std::uint64_t depth = m_at.Depth();
    std::uint64_t level = depth;
    std::uint64_t lowest = depth;
    bool opened = false;
    for (;;) {
        if (!m_ahead) {
            m_beforeToken = m_reader.At();
            if (!m_reader.Next(m_token, m_step))
                break;
            m_ahead = true;
        }
        if (m_token.offset >= lineEnd)
            break;
        m_ahead = false;
        m_lastIsString = m_token.kind == TokenKind::string;
        m_lastEnd = m_token.End();
        const bool closes = m_step == NestingStep::closeForm || m_step == NestingStep::closeBlock
            || m_step == NestingStep::elseBlock;
        const bool opens = m_step == NestingStep::openForm || m_step == NestingStep::openBlock
            || m_step == NestingStep::elseBlock;
        if (closes)
            lowest = std::min(lowest, --depth);
        if (opens) {
            if (!opened)
                level = lowest;
            opened = true;
            ++depth;
        }
    }
    // The nesting before the token that starts a later line, or after the
    // last one. A string that began before lineEnd and goes on past it
    // holds the next line; past the piece's end, only the reader knows.
    const bool lastLine = !m_ahead && lineEnd >= m_size;
    m_at = m_ahead ? m_beforeToken : m_reader.At();
    m_at.inString = (m_lastIsString && m_lastEnd > lineEnd) || (lastLine && m_reader.At().inString);
    return {level, depth > level};
}

namespace {

// A packed state: forms in bits 0-14, blocks in 15-27, then the two flags;
// bit 30 marks an index into the table of deeper nestings.
constexpr int FormBits = 15;
constexpr int BlockBits = 13;
constexpr std::uint32_t AfterHashBit = 1u << (FormBits + BlockBits);
constexpr std::uint32_t InStringBit = AfterHashBit << 1;
constexpr std::uint32_t DeepBit = InStringBit << 1;

} // namespace

int CNestingStates::StateOf(const Nesting &nesting)
{
    if (nesting.forms < (1u << FormBits) && nesting.blocks < (1u << BlockBits))
        return int(nesting.forms | (nesting.blocks << FormBits) | (nesting.afterHash ? AfterHashBit : 0)
                   | (nesting.inString ? InStringBit : 0));
    const auto [place, added] = m_deepStates.try_emplace(nesting, int(m_deep.size()));
    if (added)
        m_deep.push_back(nesting);
    return int(DeepBit | std::uint32_t(place->second));
}

Nesting CNestingStates::NestingOf(int state) const
{
    const std::uint32_t bits = std::uint32_t(state);
    if (bits & DeepBit) {
        const std::size_t place = bits & ~DeepBit;
        return place < m_deep.size() ? m_deep[place] : Nesting();
    }
    Nesting nesting;
    nesting.forms = bits & ((1u << FormBits) - 1);
    nesting.blocks = (bits >> FormBits) & ((1u << BlockBits) - 1);
    nesting.afterHash = (bits & AfterHashBit) != 0;
    nesting.inString = (bits & InStringBit) != 0;
    return nesting;
}
