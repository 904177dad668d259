// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_INACTIVEBRANCHES_H
#define SCRIVET_EDITOR_INACTIVEBRANCHES_H

#include "korvax/symbols/gamesettings.h"

#include <string_view>
#include <utility>
#include <vector>

// The lines of a script that its conditional blocks leave out under the game
// settings: the branch after "#load-if-defined D" when D does not hold, the
// "#else" branch when it does (and the other way round for
// "#load-if-not-defined"), and everything inside a left-out branch. The
// blocks are the lexical model's, as the analyzer reads them (a space after
// '#', or the define on the next line, changes nothing; comments and
// strings hide directives). Only built-in defines are decided; a block over
// any other name, or one not closed, leaves its lines alone. Each pair is a
// first and last 0-based line of the branch's content (the lines of the
// directives themselves stay), in text order. Lines end at "\n", "\r\n" or a
// lone "\r", as in the editor. Blocks nested any number deep are read
// without recursion.
std::vector<std::pair<int, int>> InactiveBranchLines(std::string_view text,
                                                     const AI_GameSettings &settings);

#endif
