// SPDX-License-Identifier: MIT
#include "luatext.h"

#include <cctype>
#include <set>
#include <vector>

namespace processbench {

namespace {

// Rewrites a script as Lua in one pass from left to right, without building a tree. ToLua chooses
// a branch by the current byte, uses this test to find where a word ends, and has Atom turn the
// word into a Lua number or name. A stack with one frame for each open parenthesis tells whether
// the next word is the function's name or an argument that may need a comma.
bool IsWordByte(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '+'
           || c == '<' || c == '>' || c == '=' || c == '!';
}

// Accepts an optional sign followed by digits alone: "-12" passes, while "-" and "1-2" do not.
bool IsInteger(std::string_view word)
{
    std::size_t i = word[0] == '+' || word[0] == '-' ? 1 : 0;
    if (i == word.size())
        return false;
    for (; i < word.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

// The word as a Lua expression.
std::string Atom(std::string_view word)
{
    // These come first because replacing their bytes with '_' would make "<=" and ">=" the same
    // name, "__".
    static const std::pair<std::string_view, const char *> kSigns[] = {
        {"=>", "ARROW"}, {"<", "lt"}, {"<=", "le"}, {">", "gt"},
        {">=", "ge"},    {"==", "eq"}, {"!=", "ne"}};
    for (const auto &[sign, name] : kSigns)
        if (word == sign)
            return name;
    if (IsInteger(word))
        return std::string(word[0] == '+' ? word.substr(1) : word);
    static const std::set<std::string> kKeywords = {
        "and",   "break", "do",     "else", "elseif", "end",   "false", "for",
        "function", "goto", "if",   "in",   "local",  "nil",   "not",   "or",
        "repeat", "return", "then", "true", "until",  "while"};
    std::string name(word);
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    // A Lua name cannot start with a digit: "1-2" has become "1_2" and now becomes "n_1_2".
    if (std::isdigit(static_cast<unsigned char>(name[0])))
        name.insert(0, "n_");
    if (kKeywords.count(name))
        name += '_';
    return name;
}

} // namespace

std::string ToLua(std::string_view s)
{
    struct Frame {
        // True until the list's first word has been written as the function name.
        bool bHead = true;
        int nArguments = 0;
    };
    std::vector<Frame> frames;
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    // Before an argument: the comma after the one before it.
    auto argument = [&] {
        if (frames.empty())
            return;
        if (frames.back().nArguments++ > 0)
            out += ',';
    };
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ';') {
            const std::size_t end = s.find('\n', i);
            out += "--";
            // Stops before the line break, which the last branch then copies, ending the Lua
            // comment too.
            out.append(s.substr(i + 1, (end == std::string_view::npos ? s.size() : end) - i - 1));
            i = end == std::string_view::npos ? s.size() : end;
        } else if (c == '"') {
            argument();
            out += '"';
            for (++i; i < s.size() && s[i] != '"'; ++i) {
                if (s[i] == '\\' && i + 1 < s.size()) {
                    const char e = s[++i];
                    // Lua rejects unknown escapes, so the backslash stays only before these
                    // characters: \n is kept, \q becomes q.
                    if (std::string_view("abfnrtv\\\"'\n\r").find(e) != std::string_view::npos)
                        out += '\\';
                    out += e;
                } else {
                    out += s[i];
                }
            }
            out += '"';
            // An unterminated literal is closed as well; i then ends one past the size, which the
            // loop test allows for.
            ++i;
        } else if (c == '(') {
            // Counted in the enclosing list, so this must run before the new frame is pushed. The
            // '(' itself waits for the first word: "(food-amount > 5)" becomes "food_amount( gt
            // ,5)".
            argument();
            frames.push_back({});
            ++i;
        } else if (c == ')') {
            // "()" has no word to call and becomes "nop()". A ')' with no open list is copied and
            // leaves the stack alone.
            if (!frames.empty()) {
                if (frames.back().bHead)
                    out += "nop(";
                frames.pop_back();
            }
            out += ')';
            ++i;
        } else if (c == '#') {
            std::size_t end = ++i;
            while (end < s.size() && IsWordByte(s[end]))
                ++end;
            const std::string_view directive = s.substr(i, end - i);
            i = end;
            if (directive == "load-if-defined" || directive == "load-if-not-defined") {
                // Skips only spaces and tabs, so the symbol is looked for on the directive's own
                // line.
                while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
                    ++i;
                end = i;
                while (end < s.size() && IsWordByte(s[end]))
                    ++end;
                out += directive == "load-if-defined" ? "if " : "if not ";
                out += Atom(s.substr(i, end - i));
                out += " then";
                i = end;
            } else {
                out += directive == "else" ? "else" : "end";
            }
        } else if (IsWordByte(c)) {
            std::size_t end = i;
            while (end < s.size() && IsWordByte(s[end]))
                ++end;
            const std::string atom = Atom(s.substr(i, end - i));
            if (!frames.empty() && frames.back().bHead) {
                frames.back().bHead = false;
                out += atom;
                out += '(';
            } else {
                argument();
                out += atom;
            }
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace processbench
