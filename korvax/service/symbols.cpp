// SPDX-License-Identifier: MIT
// Document symbols: the rules, constants, loads and blocks of a document,
// blocks holding what they enclose.

#include "korvax/service/service_p.h"

namespace korvax::service {

namespace {

// The text of a form with its blanks and line breaks collapsed, cut short.
std::string Summary(const Outline &o, int form)
{
    const Form &f = o.Forms()[form];
    const std::size_t begin = o.Tokens()[f.open].offset;
    const std::size_t end = f.close >= 0 ? o.Tokens()[f.close].End() : o.Source().size();
    std::string out;
    for (std::size_t i = begin; i < end && out.size() < 60; ++i) {
        const char c = o.Source()[i];
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return end - begin > out.size() && out.size() >= 60 ? out + "..." : out;
}

std::optional<DocumentSymbol> CommandSymbol(const Outline &o, int form)
{
    const Form &f = o.Forms()[form];
    const std::span<const int> items = o.Items(f);
    const int head = o.Head(form);
    if (head < 0)
        return std::nullopt;
    const std::string_view word = o.TextOf(head);
    const std::size_t end = f.close >= 0 ? o.Tokens()[f.close].End() : o.Source().size();
    DocumentSymbol s;
    s.range = o.RangeOf(o.Tokens()[f.open].offset, end);
    s.selectionRange = o.TokenRange(head);
    if (word == "defrule") {
        s.kind = SymbolKind::rule;
        const int first = items.size() > 1 ? o.FormOpenedBy(items[1]) : -1;
        s.name = first >= 0 ? Summary(o, first) : "defrule";
        s.detail = "defrule";
    } else if (word == "defconst") {
        s.kind = SymbolKind::constant;
        if (items.size() >= 2) {
            s.name = o.TextOf(items[1]);
            s.selectionRange = o.TokenRange(items[1]);
        }
        s.detail = items.size() >= 3 ? std::string(o.TextOf(items[2])) : std::string();
    } else if (word == "load" || word == "load-random") {
        s.kind = SymbolKind::load;
        s.detail = std::string(word);
        for (int item : items)
            if (o.Tokens()[item].kind == TokenKind::string)
            {
                if (!s.name.empty())
                    s.name += ", ";
                s.name += StringValue(o.TextOf(item));
            }
    } else {
        return std::nullopt;
    }
    if (s.name.empty())
        s.name = std::string(word);
    return s;
}

} // namespace

void EachSymbolOf(const std::shared_ptr<const TextIndex> &shared,
                  const std::function<void(const DocumentSymbol &)> &each)
{
    const TextIndex &index = *shared;
    // Top-level commands and blocks in text order; a stack of open blocks
    // receives what lies inside them. A top-level symbol is handed on as
    // soon as it is complete, so that no more than one is held at a time,
    // and each command's piece of the text is read on its own.
    struct Open {
        DocumentSymbol symbol;
        std::uint32_t endHash;
    };
    std::vector<Open> stack;
    auto place = [&](DocumentSymbol symbol) {
        if (stack.empty())
            each(symbol);
        else
            stack.back().symbol.children.push_back(std::move(symbol));
    };
    auto close = [&](std::size_t before) {
        while (!stack.empty() && stack.back().endHash != Block::kNone && stack.back().endHash < before) {
            DocumentSymbol done = std::move(stack.back().symbol);
            stack.pop_back();
            place(std::move(done));
        }
    };
    const std::string &source = index.Source();
    const auto &pieces = index.Pieces();
    const auto &blocks = index.Blocks();
    std::size_t p = 0, b = 0;
    while (p < pieces.size() || b < blocks.size()) {
        if (p < pieces.size() && pieces[p].close == TextIndex::Piece::kDirective) {
            ++p;
            continue;
        }
        const bool takeBlock = b < blocks.size() && (p >= pieces.size() || blocks[b].hash < pieces[p].begin);
        close(takeBlock ? blocks[b].hash : pieces[p].begin);
        if (takeBlock) {
            const Block &block = blocks[b++];
            DocumentSymbol s;
            s.kind = SymbolKind::block;
            // Built by appending: g++ 12 warns falsely (-Wrestrict) on "#" + string.
            s.name = "#";
            s.name += block.directive.Text(source);
            if (block.define.length > 0) {
                s.name += ' ';
                s.name += block.define.Text(source);
            }
            s.detail = "block";
            const std::size_t end = block.endHash != Block::kNone ? block.end : source.size();
            s.range = index.RangeOf(block.hash, end);
            s.selectionRange = index.TokenRange(block.define.length > 0 ? block.define : block.directive);
            stack.push_back({std::move(s), block.endHash});
        } else {
            const Outline piece(shared, p, p);
            // The piece begins with its command's '(', its first form.
            if (auto s = CommandSymbol(piece, 0))
                place(std::move(*s));
            ++p;
        }
    }
    while (!stack.empty()) {
        DocumentSymbol done = std::move(stack.back().symbol);
        stack.pop_back();
        place(std::move(done));
    }
}

} // namespace korvax::service
