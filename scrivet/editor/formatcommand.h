// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_FORMATCOMMAND_H
#define SCRIVET_EDITOR_FORMATCOMMAND_H

// Format Document and Format Selection: the library's formatter over a
// view's text, applied as one undo step.

#include "korvax/service/service.h"

#include <optional>
#include <string>
#include <vector>

class CScrivetView;

// Lays the view's script out in the style (only the commands on the
// selection's lines, when asked) as the smallest replacement, one undo
// step; the caret and the selection's other end stay on their tokens. The
// script is read with the prefix words of typed operands given (its
// project's, korvax::service::OperandPrefixes). A script that does not
// parse is left as it is: the line where it stops is returned.
std::optional<int> FormatView(CScrivetView &view, const korvax::service::FormatStyle &style,
                              const std::vector<std::string> &operandPrefixes, bool selectionOnly);

#endif
