// SPDX-License-Identifier: MIT
// One pass over a text's tokens: what each opens and closes, and from that
// its top-level pieces, its conditional blocks and its top-level defconsts.

#include "korvax/lexical/lexical.h"

#include <algorithm>

namespace korvax::lexical {

bool NestingReader::Next(Token &t, NestingStep &step)
{
    if (!m_scanner.Next(t))
        return false;
    step = NestingStep::none;
    m_at.inString = t.kind == TokenKind::string && !t.closed && t.End() == m_text.size();
    if (t.kind == TokenKind::comment)
        return true;
    if (m_at.afterHash) {
        // The token after a '#' names the directive; an #else or #end-if
        // belongs to the innermost block still open.
        m_at.afterHash = false;
        if (t.kind == TokenKind::directive) {
            const std::string_view word = t.Text(m_text);
            if (word == "load-if-defined" || word == "load-if-not-defined") {
                ++m_at.blocks;
                step = NestingStep::openBlock;
            } else if (m_at.blocks > 0 && word == "else") {
                step = NestingStep::elseBlock;
            } else if (m_at.blocks > 0) {
                --m_at.blocks;
                step = NestingStep::closeBlock;
            }
            return true;
        }
    }
    if (t.kind == TokenKind::hash && m_at.forms == 0) {
        m_at.afterHash = true;
        step = NestingStep::hash;
    } else if (t.kind == TokenKind::lparen) {
        ++m_at.forms;
        step = NestingStep::openForm;
    } else if (t.kind == TokenKind::rparen && m_at.forms > 0) {
        --m_at.forms;
        step = NestingStep::closeForm;
    }
    return true;
}

Nesting NestingAfter(std::string_view text, Nesting at)
{
    NestingReader reader(text, at);
    Token token;
    NestingStep step;
    while (reader.Next(token, step)) {
    }
    return reader.At();
}

Structure StructureOf(std::string_view source)
{
    Structure out;
    std::vector<std::size_t> openBlocks; // innermost last
    std::uint32_t hash = 0;              // the last top-level '#'
    bool expectDefine = false;
    // The top-level form being read: how many items so far, and those a
    // defconst is made of.
    int items = 0;
    bool defconst = false;
    Defconst candidate {};
    auto endForm = [&] {
        if (defconst && items >= 2)
            out.defconsts.push_back(candidate);
    };
    NestingReader reader(source);
    Token t;
    NestingStep step;
    while (reader.Next(t, step)) {
        // Comments are left out, as the analyzer skips them. A load-if
        // directive's define is the next token when it is a symbol.
        if (t.kind == TokenKind::comment)
            continue;
        if (expectDefine) {
            expectDefine = false;
            if (t.kind == TokenKind::symbol)
                out.blocks.back().define = t;
        }
        const std::uint32_t forms = reader.At().forms;
        switch (step) {
        case NestingStep::hash:
            out.pieces.push_back({t.offset, Piece::kDirective});
            hash = t.offset;
            continue;
        case NestingStep::openBlock:
            out.blocks.push_back({hash, t, {}, Block::kNone, 0, Block::kNone, 0});
            openBlocks.push_back(out.blocks.size() - 1);
            expectDefine = true;
            continue;
        case NestingStep::elseBlock: {
            Block &block = out.blocks[openBlocks.back()];
            block.elseHash = hash;
            block.elseEnd = static_cast<std::uint32_t>(t.End());
            continue;
        }
        case NestingStep::closeBlock: {
            Block &block = out.blocks[openBlocks.back()];
            block.endHash = hash;
            block.end = static_cast<std::uint32_t>(t.End());
            openBlocks.pop_back();
            continue;
        }
        case NestingStep::openForm:
            if (forms == 1) {
                out.pieces.push_back({t.offset, Piece::kUnclosed});
                items = 0;
                defconst = false;
                continue;
            }
            break;
        case NestingStep::closeForm:
            if (forms == 0) {
                out.pieces.back().close = t.offset;
                endForm();
            }
            continue;
        case NestingStep::none:
            break;
        }
        // An item of the top-level form, its head, then its arguments: a
        // token right inside it, or a form it opens.
        if (forms - (step == NestingStep::openForm ? 1 : 0) != 1)
            continue;
        if (items == 0)
            defconst = t.kind == TokenKind::keyword && t.Text(source) == "defconst";
        else if (items == 1)
            defconst = defconst && t.kind == TokenKind::symbol;
        if (defconst && items == 1)
            candidate = {t, {}};
        else if (defconst && items == 2)
            candidate.value = t;
        ++items;
    }
    if (reader.At().forms > 0)
        endForm();
    out.pieces.shrink_to_fit();
    return out;
}

std::vector<std::pair<int, int>> LeftOutLines(const std::vector<Block> &blocks, const LineIndex &lines,
                                              const std::function<std::optional<bool>(const Block &)> &holds)
{
    std::vector<std::pair<int, int>> out;
    const auto add = [&](std::size_t contentStart, std::size_t contentEnd) {
        const int first = lines.PositionOf(contentStart).line + 1;
        const int last = lines.PositionOf(contentEnd).line - 1;
        if (last >= first)
            out.emplace_back(first, last);
    };
    // The blocks that hold the one being read, innermost last, each with
    // whether its content is left out whole and whether its test holds. A
    // block not closed holds everything after it.
    struct Open {
        const Block *block;
        bool out;
        std::optional<bool> holds;
    };
    std::vector<Open> open;
    for (const Block &block : blocks) {
        while (!open.empty() && open.back().block->endHash != Block::kNone
               && open.back().block->endHash < block.hash)
            open.pop_back();
        bool leftOut = false;
        if (!open.empty()) {
            const Open &parent = open.back();
            const bool inThen = parent.block->elseHash == Block::kNone || block.hash < parent.block->elseHash;
            leftOut = parent.out || (parent.holds && *parent.holds != inThen);
        }
        // Inside a branch left out, everything is out already.
        const std::optional<bool> test =
            leftOut || block.endHash == Block::kNone ? std::nullopt : holds(block);
        open.push_back({&block, leftOut, test});
        if (!test)
            continue;
        const bool hasElse = block.elseHash != Block::kNone;
        if (!*test)
            add(block.HeaderEnd(), hasElse ? block.elseHash : block.endHash);
        else if (hasElse)
            add(block.elseEnd, block.endHash);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace korvax::lexical
