// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_FOLDLEVELS_H
#define SCRIVET_EDITOR_FOLDLEVELS_H

#include "korvax/lexical/lexical.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

// How a script's lines fold: by its forms and its conditional blocks, as
// the lexical model reads them (korvax/lexical/lexical.h), so that a block
// folds exactly where the analyzer sees one: "# load-if-defined" and a
// directive word on the line after its '#' open a block, a directive word
// without its '#', or inside a string or a comment, opens nothing. Nothing
// here knows Qt or the view.
//
// A line's level is the depth (forms and blocks open) at its start, or
// lower when it closes and then opens again (a line "#else" or ") (" lies
// one level out); it heads a fold when it leaves more open than that. A
// line that only closes stays inside the fold it ends. A directive counts
// on the line of its word.
struct LineFold
{
    std::uint64_t level = 0;
    bool header = false;
    friend bool operator==(const LineFold &, const LineFold &) = default;
};

// The lines of a piece of text one after another, from the nesting at the
// piece's start (the start of a line that follows a line feed).
class CLineFolds
{
public:
    CLineFolds(std::string_view text, korvax::lexical::Nesting at);
    // The fold of the next line, which ends where the line after it begins
    // (lineEnd, an offset into the piece), or at the piece's end.
    LineFold Next(std::size_t lineEnd);
    // The nesting at the end of the last line read, for the line after it.
    const korvax::lexical::Nesting &At() const { return m_at; }

private:
    korvax::lexical::NestingReader m_reader;
    korvax::lexical::Nesting m_at;
    std::size_t m_size;
    korvax::lexical::Nesting m_beforeToken; // before the token read ahead
    korvax::lexical::Token m_token {};
    korvax::lexical::NestingStep m_step = korvax::lexical::NestingStep::none;
    bool m_ahead = false; // m_token is read but lies on a later line
    // The last token of an earlier line: a string that goes on past a line
    // end leaves the next line inside it.
    bool m_lastIsString = false;
    std::size_t m_lastEnd = 0;
};

// A nesting as an editor's line state, which is a non-negative int: one
// that fits is packed into the int; a deeper one is kept here, and the
// state is its place in this table.
class CNestingStates
{
public:
    int StateOf(const korvax::lexical::Nesting &nesting);
    korvax::lexical::Nesting NestingOf(int state) const;

private:
    std::vector<korvax::lexical::Nesting> m_deep;
    std::map<korvax::lexical::Nesting, int> m_deepStates;
};

#endif
