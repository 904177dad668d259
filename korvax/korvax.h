// SPDX-License-Identifier: MIT
#ifndef KORVAX_KORVAX_H
#define KORVAX_KORVAX_H

// The whole analyzer library (C++20 or later, see export.h); the guide for
// programs that use it is docs/library.md.
//
// Who owns what: the strategy (AI_CStrategy) owns the command list of every
// file it parsed and through them the whole object tree; a list owns its
// elements and an object the children it holds by pointer (model.h); every
// pointer a getter hands out is non-owning. The symbol table owns the
// vocabulary (symbols.h). Diagnostics are plain values (diagnostic.h).
//
// The process-wide state (the vocabulary, the running parse, the expand
// switch, the random generator) has one lock, korvax::StateLock
// (base/statelock.h): AI_CAnalysisRun holds it from Prepare to End,
// AI_AddBuiltins, AI_DeleteAll and AI_EnsureVocabulary take it, and any
// other use from more than one thread holds it while it runs.
//
// Modes: in the first-error mode (the default) the first script error raises
// AI_CParseException and nothing returns past it; with a collector that
// goes on after errors (AI_AnalysisRequest::allErrors) every error becomes a
// diagnostic and the parse resumes at the next top-level command.
#include "korvax/base/export.h"
#include "korvax/base/base.h"
#include "korvax/lexical/lexical.h"
#include "korvax/symbols/symbols.h"
#include "korvax/model/model.h"
#include "korvax/parser/parser.h"
#include "korvax/strategy/strategy.h"
#include "korvax/service/service.h"

#endif
