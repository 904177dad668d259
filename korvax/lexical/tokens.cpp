// SPDX-License-Identifier: MIT
// The analyzer's scanner's rules over a whole text, keeping where each token
// lies, for the front ends that need positions. The analysis itself runs the
// parser's own scanner.

#include "korvax/lexical/lexical.h"

#include <algorithm>
#include <array>

namespace korvax::lexical {

namespace {

constexpr std::array<bool, 256> kWordChars = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                   (c >= 'a' && c <= 'z');
    return table;
}();

bool IsWordChar(unsigned char c)
{
    return kWordChars[c];
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// What tells most names apart from the reserved words without comparing
// them: the letters those begin with, and their shortest and longest.
constexpr std::array<bool, 256> kReservedFirsts = [] {
    std::array<bool, 256> table{};
    for (const ReservedWord &r : kReservedWords)
        table[static_cast<unsigned char>(r.word.front())] = true;
    return table;
}();

constexpr std::size_t kShortestReserved = [] {
    std::size_t n = kReservedWords[0].word.size();
    for (const ReservedWord &r : kReservedWords)
        n = std::min(n, r.word.size());
    return n;
}();

constexpr std::size_t kLongestReserved = [] {
    std::size_t n = 0;
    for (const ReservedWord &r : kReservedWords)
        n = std::max(n, r.word.size());
    return n;
}();

TokenKind WordKind(std::string_view word)
{
    if (word.size() < kShortestReserved || word.size() > kLongestReserved ||
        !kReservedFirsts[static_cast<unsigned char>(word.front())])
        return TokenKind::symbol;
    for (const ReservedWord &r : kReservedWords)
        if (r.word == word)
            return r.kind;
    return TokenKind::symbol;
}

// Length of the integer [+-]?[0-9]+ at i, 0 if none.
std::size_t IntegerAt(std::string_view s, std::size_t i)
{
    std::size_t j = i;
    if (j < s.size() && (s[j] == '+' || s[j] == '-'))
        ++j;
    const std::size_t digits = j;
    while (j < s.size() && IsDigit(static_cast<unsigned char>(s[j])))
        ++j;
    return j > digits ? j - i : 0;
}

struct StringEnd {
    std::size_t end;
    bool closed; // at its closing quote
};

// Where a string whose text goes on at from ends: after its closing quote,
// or before the line feed that ends its line; a backslash takes the
// character after it (a CR LF as one) into the string.
StringEnd StringEndFrom(std::string_view s, std::size_t from)
{
    std::size_t j = from;
    while (j < s.size()) {
        if (s[j] == '"')
            return {j + 1, true};
        if (s[j] == '\n')
            break;
        if (s[j] == '\\' && j + 1 < s.size())
            j += (s[j + 1] == '\r' && j + 2 < s.size() && s[j + 2] == '\n') ? 3 : 2;
        else
            ++j;
    }
    return {j, false};
}

} // namespace

bool TokenScanner::Next(Token &token)
{
    const std::string_view s = m_text;
    std::size_t &i = m_at;
    auto make = [&](std::size_t length, TokenKind kind, bool closed = true) {
        if (length > Token::kMaxTokenLength) {
            length = Token::kMaxTokenLength;
            closed = false;
        }
        token.offset = static_cast<std::uint32_t>(i);
        token.length = static_cast<std::uint32_t>(length) & Token::kMaxTokenLength;
        token.closed = closed;
        token.kind = kind;
        i += length;
        return true;
    };
    if (m_inString) {
        m_inString = false;
        const StringEnd end = StringEndFrom(s, 0);
        if (end.end > 0)
            return make(end.end, TokenKind::string, end.closed);
    }
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || c == '\t' || c == '\n') {
            ++i;
            continue;
        }
        // CR LF is one line break to the analyzer's scanner.
        if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            i += 2;
            continue;
        }
        if (c == ';') {
            std::size_t j = i;
            while (j < s.size() && s[j] != '\n' && !(s[j] == '\r' && j + 1 < s.size() && s[j + 1] == '\n'))
                ++j;
            return make(j - i, TokenKind::comment);
        }
        if (c == '"') {
            const StringEnd end = StringEndFrom(s, i + 1);
            return make(end.end - i, TokenKind::string, end.closed);
        }
        if (c == '(' || c == ')' || c == '#')
            return make(1, c == '(' ? TokenKind::lparen : c == ')' ? TokenKind::rparen : TokenKind::hash);
        if (c == '=' && i + 1 < s.size() && s[i + 1] == '>')
            return make(2, TokenKind::arrow);
        if (c == '<' || c == '>' || c == '=' || c == '!') {
            const bool eq = i + 1 < s.size() && s[i + 1] == '=';
            if (eq || c == '<' || c == '>')
                return make(eq ? 2 : 1, TokenKind::relop);
            return make(1, TokenKind::invalid);
        }
        std::size_t word = 0;
        while (i + word < s.size() && IsWordChar(static_cast<unsigned char>(s[i + word])))
            ++word;
        const std::size_t integer = IntegerAt(s, i);
        if (integer > 0 && integer >= word)
            return make(integer, TokenKind::integer);
        if (word > 0)
            return make(word, WordKind(s.substr(i, word)));
        return make(1, TokenKind::invalid);
    }
    return false;
}

std::vector<Token> Tokenize(std::string_view s)
{
    std::vector<Token> out;
    out.reserve(s.size() / 6 + 1);
    TokenScanner scanner(s);
    for (Token token; scanner.Next(token);)
        out.push_back(token);
    return out;
}

std::string StringValue(std::string_view literal)
{
    std::string out;
    std::size_t i = 1;
    const std::size_t end = literal.size() >= 2 && literal.back() == '"' ? literal.size() - 1
                                                                          : literal.size();
    while (i < end) {
        char c = literal[i++];
        if (c != '\\' || i >= end) {
            out += c;
            continue;
        }
        c = literal[i++];
        switch (c) {
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '\r':
            // A CR LF after the backslash continues the literal, as LF does.
            if (i < end && literal[i] == '\n')
                ++i;
            else
                out += c;
            break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        case '\n': break;
        default: out += c; break;
        }
    }
    return out;
}

} // namespace korvax::lexical
