// SPDX-License-Identifier: MIT
// The formatter: one pass over the scanner's tokens that follows the
// grammar as it goes and decides the blanks before each token from the
// place the token holds. Every token is copied as written; only the blanks
// and line ends between tokens change, so the formatted text means what the
// original meant. The pass keeps its own stack of open forms, so that deep
// nesting costs no recursion.

#include "korvax/service/service.h"

#include "korvax/lexical/lexical.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace korvax::service {

namespace {

using lexical::TokenKind;
using lexical::Token;

// The widest line a load-random may take before it is broken one option a
// line, and the width a tab level counts for in it.
constexpr int kLineWidth = 80;
constexpr int kTabWidth = 8;

// Indentation: levels of the style's indent, then spaces for alignment.
struct Indent {
    int levels = 0;
    int spaces = 0;
};

enum class Sep : std::uint8_t { none, space, line };

// Where a token goes: after nothing, a space or a line break; when on a new
// line, with that indentation (also when a comment forces the break) and at
// most that many blank lines kept from the text.
struct Placement {
    Sep sep = Sep::none;
    Indent indent;
    int blanks = 0;
};

// The output with the position of its end.
class Writer {
public:
    Writer(std::string &out, const FormatStyle &style, std::string_view eol)
        : m_out(out), m_style(style), m_eol(eol)
    {
    }

    void Break(int blanks, Indent at)
    {
        if (m_started) {
            for (int i = 0; i <= blanks; ++i)
                m_out += m_eol;
        }
        m_started = true;
        for (int i = 0; i < at.levels; ++i) {
            if (m_style.indent > 0)
                m_out.append(static_cast<std::size_t>(m_style.indent), ' ');
            else
                m_out += '\t';
        }
        m_out.append(static_cast<std::size_t>(at.spaces), ' ');
        m_line = at;
        m_column = 0;
        ++m_lineId;
    }

    void Space()
    {
        m_out += ' ';
        ++m_column;
    }

    void Put(std::string_view text)
    {
        m_out += text;
        const std::size_t lastBreak = text.rfind('\n');
        if (lastBreak == std::string_view::npos) {
            m_column += Width(text);
        } else {
            // A string continued on the next line: that line has no
            // indentation of its own.
            m_line = {};
            m_column = Width(text.substr(lastBreak + 1));
            ++m_lineId;
        }
    }

    void EndLine() { m_out += m_eol; }

    // Where the next byte goes, as indentation that would line up with it.
    Indent Here() const { return {m_line.levels, m_line.spaces + m_column}; }
    int LineId() const { return m_lineId; }
    std::size_t Size() const { return m_out.size(); }

private:
    // Characters, not bytes, for UTF-8 text; one a byte otherwise.
    static int Width(std::string_view text)
    {
        int n = 0;
        for (char c : text)
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    }

    std::string &m_out;
    const FormatStyle &m_style;
    std::string_view m_eol;
    Indent m_line;
    int m_column = 0;
    int m_lineId = 0;
    bool m_started = false;
};

enum class Frame : std::uint8_t {
    list,       // a command list: the file's, or a block's part
    hash,       // after '#': a directive's word is due
    define,     // after the directive word: the define's name is due
    command,    // after '(' in a command list: the command's keyword is due
    rule,       // a defrule: conditions (state 0), then actions (state 1)
    condition,  // after '(' where a condition is due
    logic,      // not, and, or, ...: count of operands given, state needed
    action,     // after '(' where an action is due
    call,       // a fact or action with its arguments
    defconst,   // state: 0 name due, 1 value due, 2 ')' due
    load,       // state: 0 file due, 1 ')' due
    loadRandom, // state: 0 option, default or ')', 1 option's file, 2 ')'
};

struct Open {
    Frame frame = Frame::list;
    int depth = 0; // block depth of the command list it is in
    // list: 0 the file's, 1 first part, 2 else part; a call: 1 after a
    // typed operand's prefix word, 2 after its colon
    int state = 0;
    int count = 0; // commands, conditions, actions or operands so far
    // A rule: nothing placed since its keyword or arrow. A load-random: laid
    // out one option a line.
    bool flag = false;
    int unit = -1; // a command: its index among the units
    // Flow forms (conditions and actions): where '(' stands, on which
    // output line, and where the first argument stands when it is on that
    // line.
    Indent open;
    int openLine = 0;
    int tokens = 0;
    bool aligned = false;
    Indent argument;
};

// A command as a unit of range formatting: where it lies in the text and in
// the output.
struct Unit {
    std::size_t textStart = 0, textEnd = 0;
    std::size_t outStart = 0, outEnd = 0;
    int firstLine = 0, lastLine = 0;
};

bool IsExpression(const Token &t)
{
    return t.kind == TokenKind::symbol || t.kind == TokenKind::integer || t.kind == TokenKind::relop ||
           (t.kind == TokenKind::string && t.closed);
}

class Formatter {
public:
    Formatter(std::string_view text, const FormatRequest &request, std::string &out, std::string_view eol)
        : m_text(text), m_style(request.style), m_tokens(lexical::Tokenize(text)), m_writer(out, m_style, eol),
          m_wanted(request.positions), m_prefixes(request.operandPrefixes)
    {
        m_blanks = std::max(0, m_style.blankLines);
        m_order.resize(m_wanted.size());
        std::iota(m_order.begin(), m_order.end(), std::size_t(0));
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](std::size_t a, std::size_t b) { return m_wanted[a] < m_wanted[b]; });
        m_found.assign(m_wanted.size(), 0);
    }

    // False with the offset where the text stops following the grammar.
    bool Run(std::size_t &errorOffset);

    const std::vector<Unit> &Units() const { return m_units; }
    // Where the text kept as written after the formatted part starts.
    std::size_t Tail() const { return m_tail; }
    // The positions asked for, found in the output.
    const std::vector<std::size_t> &Found() const { return m_found; }

private:
    bool Step(std::size_t i, int breaks);
    void Emit(const Placement &p, std::size_t i, int breaks);
    void Comment(std::size_t i, int breaks);
    void Follow(std::size_t start, std::size_t end, std::size_t outStart, std::size_t outEnd);
    bool LaidOutBroken(std::size_t open, std::size_t keyword, int depth) const;
    std::size_t NextSignificant(std::size_t i) const;
    Indent Continuation(const Open &f) const { return f.aligned ? f.argument : Indent{f.open.levels + 1, f.open.spaces}; }
    Indent ContentIndent() const;
    void Push(Open f) { m_stack.push_back(f); }
    bool IsPrefix(std::string_view word) const
    {
        return std::find(m_prefixes.begin(), m_prefixes.end(), word) != m_prefixes.end();
    }
    int RuleBlanks(Open &rule)
    {
        const int blanks = rule.flag ? 0 : m_blanks;
        rule.flag = false;
        return blanks;
    }

    std::string_view m_text;
    const FormatStyle &m_style;
    std::vector<Token> m_tokens;
    std::size_t m_tail = std::string_view::npos;
    Writer m_writer;
    int m_blanks = 1;
    std::vector<Open> m_stack;
    std::vector<Unit> m_units;
    bool m_mustBreak = false;
    bool m_anything = false;
    int m_line = 1;

    // Following positions: the requested ones in ascending order, the next
    // one to place, and where the last token placed ended.
    const std::vector<std::size_t> &m_wanted;
    const std::vector<std::string> &m_prefixes;
    std::vector<std::size_t> m_order;
    std::vector<std::size_t> m_found;
    std::size_t m_nextWanted = 0;
    std::size_t m_lastEnd = 0;
    std::size_t m_lastOutEnd = 0;
};

std::size_t Formatter::NextSignificant(std::size_t i) const
{
    for (++i; i < m_tokens.size(); ++i)
        if (m_tokens[i].kind != TokenKind::comment)
            return i;
    return m_tokens.size();
}

// A load-random goes one option a line when it spans lines already or would
// not fit on one.
bool Formatter::LaidOutBroken(std::size_t open, std::size_t keyword, int depth) const
{
    int width = depth * (m_style.indent > 0 ? m_style.indent : kTabWidth) + 1 +
                static_cast<int>(m_tokens[keyword].length);
    std::size_t i = keyword + 1;
    for (; i < m_tokens.size() && m_tokens[i].kind != TokenKind::rparen; ++i) {
        if (m_tokens[i].kind == TokenKind::comment)
            return true;
        width += 1 + static_cast<int>(m_tokens[i].length);
    }
    const std::size_t end = i < m_tokens.size() ? m_tokens[i].End() : m_text.size();
    const std::size_t from = m_tokens[open].offset;
    return width + 1 > kLineWidth || std::memchr(m_text.data() + from, '\n', end - from) != nullptr;
}

Indent Formatter::ContentIndent() const
{
    const Open &f = m_stack.back();
    switch (f.frame) {
    case Frame::list:
    case Frame::hash:
    case Frame::define:
        return {f.depth, 0};
    case Frame::condition:
    case Frame::logic:
    case Frame::action:
    case Frame::call:
        return Continuation(f);
    default:
        return {f.depth + 1, 0};
    }
}

void Formatter::Follow(std::size_t start, std::size_t end, std::size_t outStart, std::size_t outEnd)
{
    for (; m_nextWanted < m_order.size(); ++m_nextWanted) {
        const std::size_t k = m_order[m_nextWanted];
        const std::size_t at = m_wanted[k];
        if (at >= end)
            break;
        if (at >= start)
            m_found[k] = outStart + (at - start);
        else
            m_found[k] = at == m_lastEnd && m_anything ? m_lastOutEnd : outStart;
    }
    m_lastEnd = end;
    m_lastOutEnd = outEnd;
}

void Formatter::Comment(std::size_t i, int breaks)
{
    const Token &t = m_tokens[i];
    if (m_anything && breaks == 0) {
        m_writer.Space();
    } else {
        int blanks = 0;
        Open &f = m_stack.back();
        if (f.frame == Frame::list)
            blanks = m_blanks;
        else if (f.frame == Frame::rule)
            blanks = RuleBlanks(f);
        m_writer.Break(std::min(std::max(breaks - 1, 0), blanks), ContentIndent());
    }
    const std::size_t outStart = m_writer.Size();
    m_writer.Put(t.Text(m_text));
    Follow(t.offset, t.End(), outStart, m_writer.Size());
    m_mustBreak = true;
    m_anything = true;
}

void Formatter::Emit(const Placement &p, std::size_t i, int breaks)
{
    if (p.sep == Sep::line)
        m_writer.Break(std::min(std::max(breaks - 1, 0), p.blanks), p.indent);
    else if (m_mustBreak)
        m_writer.Break(0, p.indent);
    else if (p.sep == Sep::space)
        m_writer.Space();
    m_mustBreak = false;
    const Token &t = m_tokens[i];
    const std::size_t outStart = m_writer.Size();
    m_writer.Put(t.Text(m_text));
    Follow(t.offset, t.End(), outStart, m_writer.Size());
    m_anything = true;
}

// Checks the token against the grammar, places it and moves the stack on.
// Each frame's cases follow the productions of its nonterminal in
// korvax/parser/grammar.y: a change of the grammar changes them too.
bool Formatter::Step(std::size_t i, int breaks)
{
    const Token &t = m_tokens[i];
    Open &f = m_stack.back();
    const int d = f.depth;
    const bool broke = breaks > 0;
    // Within a flow form: what follows its head keeps the line breaks of
    // the text, lined up under the first argument.
    auto flow = [&](bool close) {
        Placement p;
        p.indent = close ? f.open : Continuation(f);
        p.sep = broke ? Sep::line : close ? Sep::none : Sep::space;
        return p;
    };
    auto oneLine = [&](bool close) {
        return Placement{close ? Sep::none : Sep::space, {d + (close ? 0 : 1), 0}, 0};
    };
    // The flow form the '(' just placed opens.
    auto pushForm = [&](Frame frame) {
        Open g;
        g.frame = frame;
        g.depth = d;
        g.open = m_writer.Here();
        g.open.spaces -= 1;
        g.openLine = m_writer.LineId();
        g.tokens = 1;
        Push(g);
    };
    // A token that is an argument of the flow form on top: the first one
    // sets where the others line up when it shares the line of '('.
    auto argument = [&](const Placement &p) {
        Emit(p, i, breaks);
        if (++f.tokens == 3 && m_writer.LineId() == f.openLine) {
            f.aligned = true;
            f.argument = m_writer.Here();
            f.argument.spaces -= static_cast<int>(t.length);
        }
    };
    if (t.kind == TokenKind::string && !t.closed)
        return false;
    switch (f.frame) {
    case Frame::list: {
        const Placement p{Sep::line, {d, 0}, m_blanks};
        if (t.kind == TokenKind::lparen) {
            ++f.count;
            Emit(p, i, breaks);
            Unit u;
            u.textStart = t.offset;
            u.outStart = m_writer.Size() - 1;
            u.firstLine = m_line;
            m_units.push_back(u);
            Open g;
            g.frame = Frame::command;
            g.depth = d;
            g.unit = static_cast<int>(m_units.size() - 1);
            Push(g);
            return true;
        }
        if (t.kind == TokenKind::hash) {
            const std::size_t next = NextSignificant(i);
            const bool closing = next < m_tokens.size() && m_tokens[next].kind == TokenKind::directive &&
                                 m_tokens[next].Text(m_text).substr(0, 4) != "load";
            // A block is a command of the list it opens in.
            if (!closing)
                ++f.count;
            Emit({Sep::line, {closing ? d - 1 : d, 0}, m_blanks}, i, breaks);
            Open g;
            g.frame = Frame::hash;
            g.depth = closing ? d - 1 : d;
            Push(g);
            return true;
        }
        return false;
    }
    case Frame::hash: {
        if (t.kind != TokenKind::directive)
            return false;
        const std::string_view word = t.Text(m_text);
        Emit({Sep::none, {d, 0}, 0}, i, breaks);
        m_stack.pop_back();
        Open &list = m_stack.back();
        if (word.substr(0, 4) == "load") {
            Open g;
            g.frame = Frame::define;
            g.depth = d;
            Push(g);
            return true;
        }
        // else and end-if close a block's part, which needs a command.
        if (list.state == 0 || list.count == 0)
            return false;
        if (word == "else") {
            if (list.state != 1)
                return false;
            list.state = 2;
            list.count = 0;
        } else {
            m_stack.pop_back();
        }
        return true;
    }
    case Frame::define:
        if (t.kind != TokenKind::symbol)
            return false;
        Emit({Sep::space, {d + 1, 0}, 0}, i, breaks);
        f.frame = Frame::list;
        f.depth = d + 1;
        f.state = 1;
        f.count = 0;
        return true;
    case Frame::command: {
        if (t.kind != TokenKind::keyword)
            return false;
        const std::string_view word = t.Text(m_text);
        Emit({Sep::none, {d + 1, 0}, 0}, i, breaks);
        if (word == "defrule") {
            f.frame = Frame::rule;
            f.flag = true;
        } else if (word == "defconst") {
            f.frame = Frame::defconst;
        } else if (word == "load") {
            f.frame = Frame::load;
        } else {
            f.frame = Frame::loadRandom;
            f.flag = LaidOutBroken(i - 1, i, d);
        }
        return true;
    }
    case Frame::rule:
        if (t.kind == TokenKind::lparen) {
            ++f.count;
            const Frame next = f.state == 0 ? Frame::condition : Frame::action;
            Emit({Sep::line, {d + 1, 0}, RuleBlanks(f)}, i, breaks);
            pushForm(next);
            return true;
        }
        if (f.count == 0)
            return false;
        if (f.state == 0 && t.kind == TokenKind::arrow) {
            Emit({Sep::line, {d, 0}, 0}, i, breaks);
            f.state = 1;
            f.count = 0;
            f.flag = true;
            return true;
        }
        if (f.state == 1 && t.kind == TokenKind::rparen) {
            Emit({Sep::line, {d, 0}, 0}, i, breaks);
            break;
        }
        return false;
    case Frame::condition:
        if (t.kind == TokenKind::logic) {
            Emit({Sep::none, Continuation(f), 0}, i, breaks);
            f.frame = Frame::logic;
            f.state = t.Text(m_text) == "not" ? 1 : 2;
            ++f.tokens;
            return true;
        }
        [[fallthrough]];
    case Frame::action:
        if (t.kind != TokenKind::symbol)
            return false;
        Emit({Sep::none, Continuation(f), 0}, i, breaks);
        f.frame = Frame::call;
        ++f.tokens;
        return true;
    case Frame::logic:
        if (t.kind == TokenKind::lparen && f.count < f.state) {
            ++f.count;
            argument(flow(false));
            pushForm(Frame::condition);
            return true;
        }
        if (t.kind == TokenKind::rparen && f.count == f.state) {
            Emit(flow(true), i, breaks);
            break;
        }
        return false;
    case Frame::call:
        // A typed operand: its prefix word, the colon right after it, then
        // an integer or a symbol, as the scanner reads them with the
        // language options; written "g: 5".
        if (f.state == 1 && t.kind == TokenKind::invalid && t.offset == m_tokens[i - 1].End() &&
            t.Text(m_text) == ":") {
            Emit({Sep::none, Continuation(f), 0}, i, breaks);
            f.state = 2;
            return true;
        }
        if (f.state == 2) {
            if (t.kind != TokenKind::symbol && t.kind != TokenKind::integer)
                return false;
            Emit(flow(false), i, breaks);
            f.state = 0;
            return true;
        }
        if (IsExpression(t)) {
            argument(flow(false));
            f.state = t.kind == TokenKind::symbol && IsPrefix(t.Text(m_text)) ? 1 : 0;
            return true;
        }
        if (t.kind == TokenKind::rparen) {
            Emit(flow(true), i, breaks);
            break;
        }
        return false;
    case Frame::defconst:
        if (f.state == 0 ? t.kind != TokenKind::symbol
            : f.state == 1 ? t.kind != TokenKind::symbol && t.kind != TokenKind::integer
                           : t.kind != TokenKind::rparen)
            return false;
        Emit(oneLine(f.state == 2), i, breaks);
        if (f.state++ == 2)
            break;
        return true;
    case Frame::load:
        if (f.state == 0 ? !(t.kind == TokenKind::string) : t.kind != TokenKind::rparen)
            return false;
        Emit(oneLine(f.state == 1), i, breaks);
        if (f.state++ == 1)
            break;
        return true;
    case Frame::loadRandom: {
        const bool close = t.kind == TokenKind::rparen;
        if (f.state == 1 ? t.kind != TokenKind::string
            : f.state == 2 ? !close
                           : t.kind != TokenKind::integer && t.kind != TokenKind::string && !close)
            return false;
        Placement p = oneLine(close);
        if (f.flag && (close || f.state == 0))
            p.sep = Sep::line;
        Emit(p, i, breaks);
        if (close)
            break;
        f.state = f.state == 0 && t.kind == TokenKind::integer ? 1 : f.state == 1 ? 0 : 2;
        return true;
    }
    }
    // The form on top closed with this token.
    if (m_stack.back().unit >= 0) {
        Unit &u = m_units[static_cast<std::size_t>(m_stack.back().unit)];
        u.textEnd = t.End();
        u.outEnd = m_writer.Size();
        u.lastLine = m_line;
    }
    m_stack.pop_back();
    return true;
}

bool Formatter::Run(std::size_t &errorOffset)
{
    Open top;
    Push(top);
    std::size_t previous = 0;
    for (std::size_t i = 0; i < m_tokens.size(); ++i) {
        const Token &t = m_tokens[i];
        const int breaks = static_cast<int>(
            std::count(m_text.begin() + static_cast<std::ptrdiff_t>(previous),
                       m_text.begin() + static_cast<std::ptrdiff_t>(t.offset), '\n'));
        m_line += breaks;
        // A literal the end of the text breaks is dropped by the scanner,
        // so between top-level forms it ends the script: it is kept as
        // written after the formatted text.
        if (t.kind == TokenKind::string && !t.closed && t.End() == m_text.size() && m_stack.size() == 1) {
            m_tail = t.offset;
            break;
        }
        if (t.kind == TokenKind::comment) {
            Comment(i, breaks);
        } else if (!Step(i, breaks)) {
            errorOffset = t.offset;
            return false;
        }
        if (t.kind == TokenKind::string)
            m_line += static_cast<int>(std::count(m_text.begin() + t.offset,
                                                  m_text.begin() + static_cast<std::ptrdiff_t>(t.End()), '\n'));
        previous = t.End();
    }
    const Open &last = m_stack.back();
    if (m_stack.size() != 1 || last.count == 0) {
        errorOffset = m_text.size();
        return false;
    }
    if (m_text.substr(0, m_tail).find('\n', previous) != std::string_view::npos)
        m_writer.EndLine();
    Follow(m_text.size() + 1, m_text.size() + 1, m_writer.Size(), m_writer.Size());
    return true;
}

} // namespace

ByteEdit SmallestEdit(std::string_view before, std::string_view after)
{
    std::size_t head = 0;
    const std::size_t shorter = std::min(before.size(), after.size());
    while (head < shorter && before[head] == after[head])
        ++head;
    std::size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {head, before.size() - head - tail, std::string(after.substr(head, after.size() - head - tail))};
}

std::vector<std::string> OperandPrefixes(const Project &project)
{
    std::vector<std::string> words;
    for (const VocabularyFile &file : project.vocabulary)
        for (const AI_VocabularyAddition::Options::Prefix &prefix : file.addition.options.typedOperands)
            if (std::find(words.begin(), words.end(), prefix.word) == words.end())
                words.push_back(prefix.word);
    return words;
}

FormatResult FormatScript(std::string_view whole, const FormatRequest &request)
{
    FormatResult result;
    // No analysis reads past a byte 0x1A: what follows it is kept as it is.
    const std::string_view text = whole.substr(0, std::min(whole.find('\x1A'), whole.size()));
    const auto lineFeeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    std::size_t crlf = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2))
        ++crlf;
    result.crlf = crlf > lineFeeds - crlf;
    result.mixedLineEnds = crlf > 0 && crlf < lineFeeds;

    std::string out;
    out.reserve(text.size() + text.size() / 8 + 16);
    Formatter formatter(text, request, out, result.crlf ? "\r\n" : "\n");
    if (!formatter.Run(result.errorOffset))
        return result;
    result.parsed = true;
    result.positions = formatter.Found();
    const std::size_t tail = std::min(formatter.Tail(), text.size());
    for (std::size_t k = 0; k < result.positions.size(); ++k)
        if (request.positions[k] >= tail)
            result.positions[k] = out.size() + std::min(request.positions[k], whole.size()) - tail;
    out += whole.substr(tail);

    if (!request.lines) {
        result.text = std::move(out);
        return result;
    }
    // Only the commands that touch the lines: the text from the first of
    // them to the end of the last is replaced by its formatted form.
    const auto [from, to] = *request.lines;
    const std::vector<Unit> &units = formatter.Units();
    const Unit *first = nullptr;
    const Unit *last = nullptr;
    for (const Unit &u : units) {
        if (u.lastLine < from || u.firstLine > to)
            continue;
        if (!first || u.textStart < first->textStart)
            first = &u;
        if (!last || u.textEnd > last->textEnd)
            last = &u;
    }
    if (!first) {
        result.text.assign(whole);
        result.positions = request.positions;
        return result;
    }
    std::size_t textStart = first->textStart;
    std::size_t outStart = first->outStart;
    const std::size_t lineStart = text.find_last_of('\n', textStart == 0 ? 0 : textStart - 1);
    const std::size_t blanksFrom = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    if (text.find_first_not_of(" \t", blanksFrom) == textStart) {
        textStart = blanksFrom;
        const std::size_t outLine = out.find_last_of('\n', outStart == 0 ? 0 : outStart - 1);
        outStart = outLine == std::string::npos || outStart == 0 ? 0 : outLine + 1;
    }
    const std::size_t textEnd = last->textEnd;
    const std::size_t outEnd = last->outEnd;
    result.text.reserve(whole.size() + (outEnd - outStart));
    result.text.append(whole.substr(0, textStart));
    result.text.append(out, outStart, outEnd - outStart);
    result.text.append(whole.substr(textEnd));
    for (std::size_t k = 0; k < result.positions.size(); ++k) {
        const std::size_t at = request.positions[k];
        if (at < textStart)
            result.positions[k] = at;
        else if (at >= textEnd)
            result.positions[k] = at - textEnd + textStart + (outEnd - outStart);
        else
            result.positions[k] = std::clamp(result.positions[k], outStart, outEnd) - outStart + textStart;
    }
    return result;
}

} // namespace korvax::service
