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
            if (o.Tokens()[item].kind == Tok::string)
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

void EachSymbolOf(const Outline &o, const std::function<void(const DocumentSymbol &)> &each)
{
    // Top-level commands and blocks in text order; a stack of open blocks
    // receives what lies inside them. A top-level symbol is handed on as
    // soon as it is complete, so that no more than one is held at a time.
    struct Open {
        DocumentSymbol symbol;
        int endToken;
    };
    std::vector<Open> stack;
    auto place = [&](DocumentSymbol symbol) {
        if (stack.empty())
            each(symbol);
        else
            stack.back().symbol.children.push_back(std::move(symbol));
    };
    auto close = [&](int beforeToken) {
        while (!stack.empty() && stack.back().endToken >= 0 && stack.back().endToken < beforeToken) {
            DocumentSymbol done = std::move(stack.back().symbol);
            stack.pop_back();
            place(std::move(done));
        }
    };
    const auto &forms = o.Forms();
    const auto &blocks = o.Blocks();
    std::size_t f = 0, b = 0;
    while (f < forms.size() || b < blocks.size()) {
        if (f < forms.size() && forms[f].parent >= 0) {
            ++f;
            continue;
        }
        const bool takeBlock = b < blocks.size() && (f >= forms.size() || blocks[b].hash < forms[f].open);
        const int at = takeBlock ? blocks[b].hash : forms[f].open;
        close(at);
        if (takeBlock) {
            const Block &block = blocks[b++];
            DocumentSymbol s;
            s.kind = SymbolKind::block;
            const int directive = block.hash + 1;
            // Built by appending: g++ 12 warns falsely (-Wrestrict) on "#" + string.
            s.name = "#";
            s.name += o.TextOf(directive);
            if (block.define >= 0) {
                s.name += ' ';
                s.name += o.TextOf(block.define);
            }
            s.detail = "block";
            const std::size_t end = block.endHash >= 0 && block.endHash + 1 < static_cast<int>(o.Tokens().size())
                                        ? o.Tokens()[block.endHash + 1].End()
                                        : o.Source().size();
            s.range = o.RangeOf(o.Tokens()[block.hash].offset, end);
            s.selectionRange = o.TokenRange(block.define >= 0 ? block.define : directive);
            stack.push_back({std::move(s), block.endHash});
        } else {
            if (auto s = CommandSymbol(o, static_cast<int>(f)))
                place(std::move(*s));
            ++f;
        }
    }
    close(static_cast<int>(o.Tokens().size()));
    while (!stack.empty()) {
        DocumentSymbol done = std::move(stack.back().symbol);
        stack.pop_back();
        place(std::move(done));
    }
}

} // namespace korvax::service
