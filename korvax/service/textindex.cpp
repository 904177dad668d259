// One pass over an open document's text: its line starts, its top-level
// pieces, its conditional blocks and its top-level defconsts.

#include "korvax/service/service_p.h"

namespace korvax::service {

namespace {

// What the token after a top-level '#' and the one after its directive
// decide.
enum class AfterHash { nothing, directive, define };

} // namespace

TextIndex::TextIndex(SharedText text) : m_text(std::move(text)), m_lines(*m_text)
{
    const std::string &source = *m_text;
    std::vector<std::size_t> openBlocks; // innermost last
    int depth = 0;
    AfterHash expect = AfterHash::nothing;
    std::uint32_t hash = 0; // the '#' the expected token follows
    // The top-level form being read: how many items so far, and those a
    // defconst is made of.
    int items = 0;
    bool defconst = false;
    Defconst candidate {};
    auto endForm = [&] {
        if (defconst && items >= 2)
            m_defconsts.push_back(candidate);
    };
    TokenScanner scanner(source);
    for (Token t; scanner.Next(t);) {
        // The token right after a '#' names the directive, comment or not;
        // the one right after a load-if directive is its define when it is
        // a symbol. Either is then read as any other token.
        if (expect == AfterHash::directive) {
            expect = AfterHash::nothing;
            const std::string_view word = t.kind == Tok::directive ? t.Text(source) : std::string_view();
            if (word == "load-if-defined" || word == "load-if-not-defined") {
                m_blocks.push_back({hash, t, {}, Block::kNone, Block::kNone, 0});
                openBlocks.push_back(m_blocks.size() - 1);
                expect = AfterHash::define;
            } else if (word == "else" && !openBlocks.empty()) {
                m_blocks[openBlocks.back()].elseHash = hash;
            } else if (word == "end-if" && !openBlocks.empty()) {
                Block &block = m_blocks[openBlocks.back()];
                block.endHash = hash;
                block.end = static_cast<std::uint32_t>(t.End());
                openBlocks.pop_back();
            }
        } else if (expect == AfterHash::define) {
            expect = AfterHash::nothing;
            if (t.kind == Tok::symbol)
                m_blocks.back().define = t;
        }
        if (t.kind == Tok::comment)
            continue;
        if (depth == 0) {
            if (t.kind == Tok::hash) {
                m_pieces.push_back({t.offset, Piece::kDirective});
                hash = t.offset;
                expect = AfterHash::directive;
            } else if (t.kind == Tok::lparen) {
                m_pieces.push_back({t.offset, Piece::kUnclosed});
                depth = 1;
                items = 0;
                defconst = false;
            }
            continue;
        }
        if (t.kind == Tok::rparen) {
            if (--depth == 0) {
                m_pieces.back().close = t.offset;
                endForm();
            }
            continue;
        }
        if (depth == 1) {
            // An item of the top-level form: its head, then its arguments.
            if (items == 0)
                defconst = t.kind == Tok::keyword && t.Text(source) == "defconst";
            else if (items == 1)
                defconst = defconst && t.kind == Tok::symbol;
            if (defconst && items == 1)
                candidate = {t, {}};
            else if (defconst && items == 2)
                candidate.value = t;
            ++items;
        }
        if (t.kind == Tok::lparen)
            ++depth;
    }
    if (depth > 0)
        endForm();
    m_pieces.shrink_to_fit();
}

std::size_t TextIndex::PieceEnd(std::size_t piece) const
{
    return piece + 1 < m_pieces.size() ? m_pieces[piece + 1].begin : m_text->size();
}

Range TextIndex::RangeOf(std::size_t begin, std::size_t end) const
{
    return {m_lines.PositionOf(begin), m_lines.PositionOf(end)};
}

} // namespace korvax::service
