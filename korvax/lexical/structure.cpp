// SPDX-License-Identifier: MIT
// One pass over a text's tokens: its top-level pieces, its conditional
// blocks and its top-level defconsts.

#include "korvax/lexical/lexical.h"

namespace korvax::lexical {

namespace {

// What the next token after a top-level '#' that is no comment decides.
enum class AfterHash { nothing, directive, define };

} // namespace

Structure StructureOf(std::string_view source)
{
    Structure out;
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
            out.defconsts.push_back(candidate);
    };
    TokenScanner scanner(source);
    for (Token t; scanner.Next(t);) {
        // Comments are left out, as the analyzer skips them. The token after
        // a '#' names the directive; the one after a load-if directive is
        // its define when it is a symbol. Either is then read as any other
        // token.
        if (t.kind == Tok::comment)
            continue;
        if (expect == AfterHash::directive) {
            expect = AfterHash::nothing;
            const std::string_view word = t.kind == Tok::directive ? t.Text(source) : std::string_view();
            if (word == "load-if-defined" || word == "load-if-not-defined") {
                out.blocks.push_back({hash, t, {}, Block::kNone, 0, Block::kNone, 0});
                openBlocks.push_back(out.blocks.size() - 1);
                expect = AfterHash::define;
            } else if (word == "else" && !openBlocks.empty()) {
                Block &block = out.blocks[openBlocks.back()];
                block.elseHash = hash;
                block.elseEnd = static_cast<std::uint32_t>(t.End());
            } else if (word == "end-if" && !openBlocks.empty()) {
                Block &block = out.blocks[openBlocks.back()];
                block.endHash = hash;
                block.end = static_cast<std::uint32_t>(t.End());
                openBlocks.pop_back();
            }
        } else if (expect == AfterHash::define) {
            expect = AfterHash::nothing;
            if (t.kind == Tok::symbol)
                out.blocks.back().define = t;
        }
        if (depth == 0) {
            if (t.kind == Tok::hash) {
                out.pieces.push_back({t.offset, Piece::kDirective});
                hash = t.offset;
                expect = AfterHash::directive;
            } else if (t.kind == Tok::lparen) {
                out.pieces.push_back({t.offset, Piece::kUnclosed});
                depth = 1;
                items = 0;
                defconst = false;
            }
            continue;
        }
        if (t.kind == Tok::rparen) {
            if (--depth == 0) {
                out.pieces.back().close = t.offset;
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
    out.pieces.shrink_to_fit();
    return out;
}

} // namespace korvax::lexical
