// The structure of one text: its parenthesised forms, what each stands for
// (a command, a condition, an action), and its conditional blocks.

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
    // Compares token indexes: in "(defrule (a) => (b))" the arrow is token 5, so (a), opened at 2,
    // is a condition and (b), opened at 6, an action. With no arrow both are conditions. The arrow
    // must be known by now, so roles wait for the whole scan.
    if (p.role == FormRole::command && word == "defrule")
        return p.arrow >= 0 && p.arrow < form.open ? FormRole::action : FormRole::condition;
    // Only a logic word passes the condition role down; a form nested in an action, or under
    // another head, is other.
    if (p.role == FormRole::condition && head >= 0 && outline.Tokens()[head].kind == Tok::logic)
        return FormRole::condition;
    return FormRole::other;
}

} // namespace

Outline::Outline(SharedText text)
    : m_text(std::move(text)), m_lines(*m_text), m_tokens(Tokenize(*m_text))
{
    // Stays -1 for every token but a parenthesis that opens or closes a form; FormAt relies on
    // this to step over an unmatched ')'.
    m_formOf.assign(m_tokens.size(), -1);
    std::vector<int> open;   // forms not yet closed, innermost last
    std::vector<int> blocks; // blocks not yet closed
    for (int t = 0; t < static_cast<int>(m_tokens.size()); ++t) {
        const Tok kind = m_tokens[t].kind;
        const int current = open.empty() ? -1 : open.back();
        if (kind == Tok::comment)
            continue;
        // A '#' inside an open form is no directive here: it falls through and becomes one of the
        // form's items.
        if (kind == Tok::hash && open.empty()) {
            const int d = t + 1 < static_cast<int>(m_tokens.size()) ? t + 1 : -1;
            const std::string_view word = d >= 0 && m_tokens[d].kind == Tok::directive
                                              ? TextOf(d)
                                              : std::string_view();
            if (word == "load-if-defined" || word == "load-if-not-defined") {
                // The block is recorded even without a define, so that its end-if closes it and
                // not the block around it.
                const int define =
                    d + 1 < static_cast<int>(m_tokens.size()) && m_tokens[d + 1].kind == Tok::symbol
                        ? d + 1
                        : -1;
                m_blocks.push_back({t, define, -1, -1, blocks.empty() ? -1 : blocks.back()});
                blocks.push_back(static_cast<int>(m_blocks.size()) - 1);
            } else if (word == "else" && !blocks.empty()) {
                m_blocks[blocks.back()].elseHash = t;
            } else if (word == "end-if" && !blocks.empty()) {
                m_blocks[blocks.back()].endHash = t;
                blocks.pop_back();
            }
            continue;
        }
        if (kind == Tok::lparen) {
            Form form{t, -1, current, FormRole::other, -1, {}};
            if (current >= 0)
                m_forms[current].items.push_back(t);
            m_forms.push_back(std::move(form));
            const int index = static_cast<int>(m_forms.size()) - 1;
            m_formOf[t] = index;
            open.push_back(index);
            continue;
        }
        if (kind == Tok::rparen) {
            if (current >= 0) {
                m_forms[current].close = t;
                m_formOf[t] = current;
                open.pop_back();
            }
            continue;
        }
        if (current < 0)
            continue;
        // The first arrow divides the form; a later one is only an item.
        if (kind == Tok::arrow && m_forms[current].arrow < 0)
            m_forms[current].arrow = t;
        m_forms[current].items.push_back(t);
    }
    // Roles, parents before children (forms are in order of their '(').
    for (Form &form : m_forms)
        form.role = RoleOf(m_forms, form, *this);
}

Range Outline::RangeOf(std::size_t begin, std::size_t end) const
{
    return {m_lines.PositionOf(begin), m_lines.PositionOf(end)};
}

Range Outline::TokenRange(int token) const
{
    return RangeOf(m_tokens[token].offset, m_tokens[token].End());
}

int Outline::FormOpenedBy(int token) const
{
    // A ')' has an entry in m_formOf too, so the kind is checked before the lookup.
    if (token < 0 || token >= static_cast<int>(m_tokens.size()) || m_tokens[token].kind != Tok::lparen)
        return -1;
    return m_formOf[token];
}

int Outline::TokenBefore(std::size_t offset) const
{
    // The last token that starts strictly before the offset, or -1; the binary search needs the
    // tokens in text order.
    auto it = std::partition_point(m_tokens.begin(), m_tokens.end(),
                                   [&](const Token &t) { return t.offset < offset; });
    return static_cast<int>(it - m_tokens.begin()) - 1;
}

int Outline::TokenAt(std::size_t offset) const
{
    // One past the offset, so that a token starting exactly there counts. For a symbol from 5 to
    // 8, offset 5 finds it, and offset 8 does so only when no other token starts at 8.
    const int t = TokenBefore(offset + 1);
    if (t < 0)
        return -1;
    const Token &token = m_tokens[t];
    if (offset < token.End())
        return t;
    // The cursor right after a word is on that word.
    if (offset == token.End() && t >= 0) {
        const Tok k = token.kind;
        if (k == Tok::symbol || k == Tok::keyword || k == Tok::logic || k == Tok::relop ||
            k == Tok::directive || k == Tok::integer)
            return t;
    }
    return -1;
}

int Outline::FormAt(std::size_t offset) const
{
    // Walk back from the last token before the offset; a closed form on the
    // way is skipped whole, and the first '(' met opens the answer.
    for (int u = TokenBefore(offset); u >= 0; --u) {
        const Tok kind = m_tokens[u].kind;
        // Moving to the '(' of a closed form lets the loop's own step pass it. In "(a (b) c" with
        // the offset at c, the walk goes from the ')' at token 4 to 2, then 1, then 0, the outer
        // form.
        if (kind == Tok::rparen && m_formOf[u] >= 0)
            u = m_forms[m_formOf[u]].open;
        else if (kind == Tok::lparen)
            return m_formOf[u];
    }
    return -1;
}

int Outline::Head(int form) const
{
    if (form < 0)
        return -1;
    const Form &f = m_forms[form];
    if (f.items.empty() || m_tokens[f.items.front()].kind == Tok::lparen)
        return -1;
    return f.items.front();
}

std::string LoadTarget(const std::string &file, const std::string &name)
{
    // The parts are joined with nothing between them, so the directory must bring its own
    // separator. The loading file's extension is added even if the name already has one.
    const korvax::PathParts parts = korvax::SplitPath(file);
    return parts.drive + parts.dir + name + parts.ext;
}

} // namespace korvax::service
