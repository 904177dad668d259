// SPDX-License-Identifier: MIT
#ifndef KORVAX_SERVICE_TEXTINDEX_P_H
#define KORVAX_SERVICE_TEXTINDEX_P_H

// What an open document keeps of its text (textindex.cpp), over the lexical
// model: its lines, pieces, blocks and defconsts. Not part of the library's
// interface.

#include "korvax/lexical/lexical.h"
#include "korvax/service/service.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvax::service {

using SharedText = std::shared_ptr<const std::string>;

// The lexical model's parts the features use.
using lexical::Block;
using lexical::ContentEnd;
using lexical::Defconst;
using lexical::LineCursor;
using lexical::LineIndex;
using lexical::StringValue;
using lexical::TokenKind;
using lexical::Token;
using lexical::Tokenize;
using lexical::TokenScanner;

// Kept for every open document while its text is current, so it holds only
// what is small beside the text: the line starts, where each top-level
// piece begins, the blocks and the defconsts. A piece begins at a
// top-level '(' or '#' and runs to the next; the forms inside one never
// reach into another, so whatever a position needs is found by reading the
// pieces around it again (Outline). An unclosed form holds everything after
// it, as the analyzer reads it.
class TextIndex {
public:
    using Piece = lexical::Piece;

    explicit TextIndex(SharedText text);
    TextIndex(const TextIndex &) = delete;
    TextIndex &operator=(const TextIndex &) = delete;

    const std::string &Source() const { return *m_text; }
    const SharedText &Text() const { return m_text; }
    const LineIndex &Lines() const { return m_lines; }
    const std::vector<Piece> &Pieces() const { return m_structure.pieces; }
    const std::vector<Block> &Blocks() const { return m_structure.blocks; }
    const std::vector<Defconst> &Defconsts() const { return m_structure.defconsts; }

    // Where the piece ends: the next one's start, or the text's end.
    std::size_t PieceEnd(std::size_t piece) const;
    Range RangeOf(std::size_t begin, std::size_t end) const;
    Range TokenRange(const Token &token) const { return RangeOf(token.offset, token.End()); }

private:
    SharedText m_text;
    LineIndex m_lines;
    lexical::Structure m_structure;
};

} // namespace korvax::service

#endif
