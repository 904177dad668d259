// SPDX-License-Identifier: MIT
// The structure of a stretch of one text: its parenthesised forms and what
// each stands for (a command, a condition, an action).

#include "korvax/service/service_p.h"

#include "korvax/base/path.h"

#include <algorithm>

namespace korvax::service {

namespace {

// The role of a form, from the form it is opened in.
FormRole RoleOf(const std::vector<Form> &forms, const Form &form, const Outline &outline)
{
    const int parent = form.parent;
    if (parent < 0)
        return FormRole::command;
    const Form &p = forms[parent];
    const int head = outline.Head(parent);
    const std::string_view word = head >= 0 ? outline.TextOf(head) : std::string_view();
    if (p.role == FormRole::command && word == "defrule")
        return p.arrow >= 0 && p.arrow < form.open ? FormRole::action : FormRole::condition;
    if (p.role == FormRole::condition && head >= 0 && outline.Tokens()[head].kind == TokenKind::logic)
        return FormRole::condition;
    return FormRole::other;
}

} // namespace

Outline::Outline(SharedText text)
    : m_index(std::make_shared<const TextIndex>(std::move(text)))
{
    Read(0, m_index->Source().size());
}

Outline::Outline(std::shared_ptr<const TextIndex> index, std::size_t firstPiece, std::size_t lastPiece)
    : m_index(std::move(index))
{
    const auto &pieces = m_index->Pieces();
    if (pieces.empty()) {
        Read(0, m_index->Source().size());
        return;
    }
    Read(firstPiece == 0 ? 0 : pieces[firstPiece].begin, m_index->PieceEnd(lastPiece));
}

std::shared_ptr<const Outline> Outline::Around(std::shared_ptr<const TextIndex> index, std::size_t offset)
{
    const auto &pieces = index->Pieces();
    auto it = std::partition_point(pieces.begin(), pieces.end(),
                                   [&](const TextIndex::Piece &p) { return p.begin <= offset; });
    const std::size_t holding = it == pieces.begin() ? 0 : static_cast<std::size_t>(it - pieces.begin()) - 1;
    return std::make_shared<const Outline>(std::move(index), holding == 0 ? 0 : holding - 1, holding);
}

void Outline::Read(std::size_t begin, std::size_t end)
{
    const std::string_view text = std::string_view(Source()).substr(begin, end - begin);
    m_tokens = Tokenize(text);
    for (Token &token : m_tokens)
        token.offset += static_cast<std::uint32_t>(begin);
    m_forms.reserve(static_cast<std::size_t>(std::count_if(
        m_tokens.begin(), m_tokens.end(), [](const Token &t) { return t.kind == TokenKind::lparen; })));
    m_items.reserve(m_tokens.size() - std::min(m_tokens.size(), m_forms.capacity()));
    std::vector<int> open;    // forms not yet closed, innermost last
    std::vector<int> pending; // the items of the open forms, each one's after its parent's
    std::vector<std::size_t> pendingFrom; // where each open form's items begin in pending
    // A form's items move to m_items when it closes (or at the end).
    auto finish = [&] {
        Form &form = m_forms[open.back()];
        form.firstItem = static_cast<std::uint32_t>(m_items.size());
        form.itemCount = static_cast<std::uint32_t>(pending.size() - pendingFrom.back());
        m_items.insert(m_items.end(), pending.begin() + static_cast<std::ptrdiff_t>(pendingFrom.back()),
                       pending.end());
        pending.resize(pendingFrom.back());
        pendingFrom.pop_back();
        open.pop_back();
    };
    for (int t = 0; t < static_cast<int>(m_tokens.size()); ++t) {
        const TokenKind kind = m_tokens[t].kind;
        const int current = open.empty() ? -1 : open.back();
        if (kind == TokenKind::comment)
            continue;
        if (kind == TokenKind::lparen) {
            if (current >= 0)
                pending.push_back(t);
            m_forms.push_back({t, -1, current, -1, 0, 0, FormRole::other});
            open.push_back(static_cast<int>(m_forms.size()) - 1);
            pendingFrom.push_back(pending.size());
            continue;
        }
        if (kind == TokenKind::rparen) {
            if (current >= 0) {
                m_forms[current].close = t;
                finish();
            }
            continue;
        }
        // Outside every form only '(' counts; the blocks are the index's.
        if (current < 0)
            continue;
        if (kind == TokenKind::arrow && m_forms[current].arrow < 0)
            m_forms[current].arrow = t;
        pending.push_back(t);
    }
    while (!open.empty())
        finish();
    // Roles, parents before children (forms are in order of their '(').
    for (Form &form : m_forms)
        form.role = RoleOf(m_forms, form, *this);
}

int Outline::FormOpenedBy(int token) const
{
    if (token < 0 || token >= static_cast<int>(m_tokens.size()) || m_tokens[token].kind != TokenKind::lparen)
        return -1;
    auto it = std::lower_bound(m_forms.begin(), m_forms.end(), token,
                               [](const Form &f, int t) { return f.open < t; });
    return it != m_forms.end() && it->open == token ? static_cast<int>(it - m_forms.begin()) : -1;
}

int Outline::TokenBefore(std::size_t offset) const
{
    auto it = std::partition_point(m_tokens.begin(), m_tokens.end(),
                                   [&](const Token &t) { return t.offset < offset; });
    return static_cast<int>(it - m_tokens.begin()) - 1;
}

int Outline::TokenAt(std::size_t offset) const
{
    const int t = TokenBefore(offset + 1);
    if (t < 0)
        return -1;
    const Token &token = m_tokens[t];
    if (offset < token.End())
        return t;
    // The cursor right after a word is on that word.
    if (offset == token.End() && t >= 0) {
        const TokenKind k = token.kind;
        if (k == TokenKind::symbol || k == TokenKind::keyword || k == TokenKind::logic || k == TokenKind::relop ||
            k == TokenKind::directive || k == TokenKind::integer)
            return t;
    }
    return -1;
}

int Outline::FormAt(std::size_t offset) const
{
    // The last form opened before the offset, or the nearest of its
    // ancestors that is not closed before it: forms that close before the
    // offset hold it no more than their children do.
    auto it = std::partition_point(m_forms.begin(), m_forms.end(), [&](const Form &f) {
        return m_tokens[f.open].offset < offset;
    });
    int form = static_cast<int>(it - m_forms.begin()) - 1;
    while (form >= 0 && m_forms[form].close >= 0 && m_tokens[m_forms[form].close].offset < offset)
        form = m_forms[form].parent;
    return form;
}

int Outline::Head(int form) const
{
    if (form < 0)
        return -1;
    const std::span<const int> items = Items(m_forms[form]);
    if (items.empty() || m_tokens[items.front()].kind == TokenKind::lparen)
        return -1;
    return items.front();
}

std::string LoadTarget(const std::string &file, const std::string &name)
{
    const korvax::PathParts parts = korvax::SplitPath(file);
    return parts.drive + parts.dir + name + parts.ext;
}

} // namespace korvax::service
