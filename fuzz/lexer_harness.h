// SPDX-License-Identifier: MIT
#ifndef KORVAX_FUZZ_LEXER_HARNESS_H
#define KORVAX_FUZZ_LEXER_HARNESS_H

// One case of the view's lexer fuzzer, shared with the editor's tests that
// replay them.
//
// The case's bytes are the text of a QScintilla editor whose lexer is the
// editor's script lexer; some formats strike their text out. The text is
// styled three times, each time after its styles are cleared: in
// consecutive pieces whose boundaries the case's hash chooses (anywhere,
// inside a token or a line end too), whole, and in the same pieces in a
// shuffled order. Each time every byte's style must be the one the
// reference colouring scanner (colour_reference.h) gives it, and a struck
// element's bytes, and only those, carry its indicator; the pieces styled
// in order and the whole text must give the same fold levels.
//
// A Qt application must exist, and the built-in vocabulary be registered
// (the lexer asks the symbol table which symbols are built in).

#include "scrivet/editor/scriptlexer.h"

#include <Qsci/qsciscintilla.h>

#include <string>
#include <string_view>

namespace korvaxfuzz {

class CLexerCase {
public:
    CLexerCase();
    // A description of the first expectation broken, or "".
    std::string Run(std::string_view input);

private:
    QsciScintilla m_view;
    CScriptLexer m_lexer;
};

} // namespace korvaxfuzz

#endif
