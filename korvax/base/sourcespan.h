// SPDX-License-Identifier: MIT
#ifndef KORVAX_BASE_SOURCESPAN_H
#define KORVAX_BASE_SOURCESPAN_H

// Places in a script file: a position, a range of positions, and a range
// in a named file. Lines and columns count from 1, columns in bytes of the
// file as read; a range's end is just past its last byte. Line 0 means no
// position (an error about a file as a whole).

#include "korvax/base/export.h"

#include <string>

struct AI_SourcePosition {
    int line = 0;
    int column = 0;

    friend bool operator==(const AI_SourcePosition &, const AI_SourcePosition &) = default;
    friend auto operator<=>(const AI_SourcePosition &, const AI_SourcePosition &) = default;
};

struct AI_SourceSpan {
    AI_SourcePosition start;
    AI_SourcePosition end;

    bool IsKnown() const { return start.line > 0; }
    friend bool operator==(const AI_SourceSpan &, const AI_SourceSpan &) = default;
};

struct AI_SourceLocation {
    std::string file;
    AI_SourceSpan range;

    friend bool operator==(const AI_SourceLocation &, const AI_SourceLocation &) = default;
};

#endif
