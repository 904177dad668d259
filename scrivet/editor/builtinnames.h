// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_BUILTINNAMES_H
#define SCRIVET_EDITOR_BUILTINNAMES_H

#include <string_view>

// Whether a name is one of the library's built-in symbols (a fact, action,
// define or parameter symbol). The built-in vocabulary does not change
// while the editor runs, but an analysis on another thread adds and
// removes constants in the same tables: so the built-in names are copied
// once, under the library's StateLock, and asked from the copy.
bool IsBuiltinName(std::string_view name);
// The built-in symbol's id; 0 for any other name.
unsigned int BuiltinId(std::string_view name);

// Takes the copy now (the editor does so at start-up, before any analysis
// can hold the library); otherwise the first question takes it.
void CaptureBuiltinNames();

#endif
