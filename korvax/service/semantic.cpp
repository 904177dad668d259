// Semantic tokens: every token by what it names, so that an editor can tell
// a fact, an action, a parameter symbol, a define, a constant and an unknown
// name apart.

#include "korvax/service/service_p.h"

#include <algorithm>

namespace korvax::service {

void EachSemanticTokenOf(const DocumentView &doc, const std::function<void(const SemanticToken &)> &each)
{
    const TextIndex &index = *doc.index;
    const LineIndex &lines = index.Lines();
    const ConstantScope constants(doc);
    TokenScanner scanner(index.Source());
    for (Token token; scanner.Next(token);) {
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
                kind = constants.Find(name, doc.path, lines.PositionOf(token.offset))
                           ? TokenKind::constant
                           : TokenKind::unknown;
            }
            break;
        }
        default:
            continue;
        }
        // One token per line of a token that spans lines.
        std::size_t begin = token.offset;
        const std::size_t end = token.End();
        while (begin < end) {
            const Position p = lines.PositionOf(begin);
            const std::size_t lineEnd = std::min(end, lines.LineEnd(p.line));
            if (lineEnd > begin)
                each({p.line, p.column, static_cast<int>(lineEnd - begin), kind});
            if (p.line + 1 >= lines.LineCount())
                break;
            begin = std::max(lineEnd, lines.LineStart(p.line + 1));
        }
    }
}

} // namespace korvax::service
