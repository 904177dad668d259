// SPDX-License-Identifier: MIT
// What an open document keeps of its text: the lexical model's lines and
// structure of it.

#include "korvax/service/service_p.h"

namespace korvax::service {

TextIndex::TextIndex(SharedText text)
    : m_text(std::move(text)), m_lines(*m_text), m_structure(lexical::StructureOf(*m_text))
{
}

std::size_t TextIndex::PieceEnd(std::size_t piece) const
{
    const std::vector<Piece> &pieces = m_structure.pieces;
    return piece + 1 < pieces.size() ? pieces[piece + 1].begin : m_text->size();
}

Range TextIndex::RangeOf(std::size_t begin, std::size_t end) const
{
    return {m_lines.PositionOf(begin), m_lines.PositionOf(end)};
}

} // namespace korvax::service
