// SPDX-License-Identifier: MIT
// Semantic tokens: every token by what it names, so that an editor can tell
// a fact, an action, a parameter symbol, a define, a constant and an unknown
// name apart. A prefix word of typed operands that the project's vocabulary
// declares is one keyword token with the colon right after it.

#include "korvax/service/service_p.h"

#include <algorithm>

namespace korvax::service {

void EachSemanticTokenOf(const DocumentView &doc, const std::function<void(const SemanticToken &)> &each)
{
    const TextIndex &index = *doc.index;
    const std::string &source = index.Source();
    const ConstantScope constants(doc);
    const std::vector<std::string> prefixWords = OperandPrefixes(doc.project);
    // The tokens come in text order: their places are read on, line by
    // line, with no search.
    LineCursor cursor(source);
    TokenScanner scanner(source);
    for (Token token; scanner.Next(token);) {
        const Position start = cursor.Advance(token.offset);
        std::size_t end = token.End();
        SemanticKind kind;
        switch (token.kind) {
        case TokenKind::lparen:
        case TokenKind::rparen:
        case TokenKind::invalid:
            continue;
        case TokenKind::keyword:
        case TokenKind::logic: kind = SemanticKind::keyword; break;
        case TokenKind::hash:
        case TokenKind::directive: kind = SemanticKind::directive; break;
        case TokenKind::arrow:
        case TokenKind::relop: kind = SemanticKind::operation; break;
        case TokenKind::integer: kind = SemanticKind::number; break;
        case TokenKind::string: kind = SemanticKind::string; break;
        case TokenKind::comment: kind = SemanticKind::comment; break;
        case TokenKind::symbol: {
            const std::string_view name = token.Text(index.Source());
            if (end < source.size() && source[end] == ':'
                && std::find(prefixWords.begin(), prefixWords.end(), name) != prefixWords.end()) {
                kind = SemanticKind::keyword;
                ++end;
                break;
            }
            const Word *w = doc.vocabulary->Find(name);
            if (w) {
                kind = w->cls == SymbolClass::fact     ? SemanticKind::fact
                       : w->cls == SymbolClass::action ? SemanticKind::action
                       : w->cls == SymbolClass::define ? SemanticKind::define
                                                       : SemanticKind::parameter;
            } else {
                kind = constants.Find(name, doc.path, start)
                           ? SemanticKind::constant
                           : SemanticKind::unknown;
            }
            break;
        }
        default:
            continue;
        }
        // One token per line of a token that spans lines.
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
