// SPDX-License-Identifier: MIT
// Semantic tokens: every token by what it names, so that an editor can tell
// a fact, an action, a parameter symbol, a define, a constant and an unknown
// name apart.

#include "korvax/service/service_p.h"

#include <algorithm>

namespace korvax::service {

void EachSemanticTokenOf(const DocumentView &doc, const std::function<void(const SemanticToken &)> &each)
{
    const TextIndex &index = *doc.index;
    const std::string &source = index.Source();
    const ConstantScope constants(doc);
    // The tokens come in text order: their places are read on, line by
    // line, with no search.
    LineCursor cursor(source);
    TokenScanner scanner(source);
    for (Token token; scanner.Next(token);) {
        const Position start = cursor.Advance(token.offset);
        TokenKind kind;
        switch (token.kind) {
        case Tok::lparen:
        case Tok::rparen:
        case Tok::invalid:
            continue;
        case Tok::keyword:
        case Tok::logic: kind = TokenKind::keyword; break;
        case Tok::hash:
        case Tok::directive: kind = TokenKind::directive; break;
        case Tok::arrow:
        case Tok::relop: kind = TokenKind::operation; break;
        case Tok::integer: kind = TokenKind::number; break;
        case Tok::string: kind = TokenKind::string; break;
        case Tok::comment: kind = TokenKind::comment; break;
        case Tok::symbol: {
            const std::string_view name = token.Text(index.Source());
            const Word *w = doc.vocabulary->Find(name);
            if (w) {
                kind = w->cls == SymbolClass::fact     ? TokenKind::fact
                       : w->cls == SymbolClass::action ? TokenKind::action
                       : w->cls == SymbolClass::define ? TokenKind::define
                                                       : TokenKind::parameter;
            } else {
                kind = constants.Find(name, doc.path, start)
                           ? TokenKind::constant
                           : TokenKind::unknown;
            }
            break;
        }
        default:
            continue;
        }
        // One token per line of a token that spans lines.
        const std::size_t end = token.End();
        std::size_t begin = token.offset;
        Position at = start;
        LineCursor within(source, token.offset, start.line, token.offset - static_cast<std::size_t>(start.column));
        for (;;) {
            const std::optional<std::size_t> next = within.NextLine(end);
            const std::size_t stop = next ? ContentEnd(source, *next) : end;
            if (stop > begin)
                each({at.line, at.column, static_cast<int>(stop - begin), kind});
            if (!next || *next >= end)
                break;
            begin = *next;
            at = {at.line + 1, 0};
        }
    }
}

} // namespace korvax::service
