#include "scrivet/editor/inactivebranches.h"

#include "scrivet/editor/builtinnames.h"

#include "korvax/symbols/symbols.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

bool IsNameCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'
        || c == '_';
}

// The characters the directive scan stops at: line ends, and what starts a
// comment, a string or a directive. Everything else is skipped in a tight
// loop, which matters on scripts of many megabytes.
constexpr std::array<bool, 256> StopCharacters = [] {
    std::array<bool, 256> stops{};
    for (const unsigned char c : {'\n', '\r', ';', '"', '#'})
        stops[c] = true;
    return stops;
}();

// A directive and the line it stands on.
struct Directive
{
    enum Kind { IfDefined, IfNotDefined, Else, EndIf } kind;
    int line;
    std::string define;
};

std::vector<Directive> Directives(std::string_view text)
{
    std::vector<Directive> found;
    int line = 0;
    std::size_t i = 0;
    const auto name = [&](std::size_t from) {
        std::size_t end = from;
        while (end < text.size() && IsNameCharacter(text[end]))
            ++end;
        return end;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            ++line;
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        } else if (c == ';') {
            while (i < text.size() && text[i] != '\n' && text[i] != '\r')
                ++i;
        } else if (c == '"') {
            for (++i; i < text.size() && text[i] != '"' && text[i] != '\n' && text[i] != '\r'; ++i)
                if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] != '\n' && text[i + 1] != '\r')
                    ++i;
            if (i < text.size() && text[i] == '"')
                ++i;
        } else if (c == '#') {
            const std::size_t start = i + 1;
            const std::size_t end = name(start);
            const std::string_view word = text.substr(start, end - start);
            i = end;
            std::optional<Directive::Kind> kind;
            if (word == "load-if-defined")
                kind = Directive::IfDefined;
            else if (word == "load-if-not-defined")
                kind = Directive::IfNotDefined;
            else if (word == "else")
                kind = Directive::Else;
            else if (word == "end-if")
                kind = Directive::EndIf;
            if (!kind)
                continue;
            std::string define;
            if (*kind == Directive::IfDefined || *kind == Directive::IfNotDefined) {
                std::size_t at = i;
                while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
                    ++at;
                const std::size_t defineEnd = name(at);
                define.assign(text.substr(at, defineEnd - at));
                i = defineEnd;
            }
            found.push_back({*kind, line, std::move(define)});
        } else {
            ++i;
            while (i < text.size() && !StopCharacters[static_cast<unsigned char>(text[i])])
                ++i;
        }
    }
    return found;
}

// Whether the block's test holds; nothing for a name that is not a
// built-in define.
std::optional<bool> Holds(const Directive &test, const AI_GameSettings &settings)
{
    const unsigned int id = BuiltinId(test.define);
    if (id == 0 || !AI_IsDefine(id))
        return std::nullopt;
    const bool defined = AI_EvaluateDefine(settings, id) != 0;
    return test.kind == Directive::IfDefined ? defined : !defined;
}

} // namespace

std::vector<std::pair<int, int>> InactiveBranchLines(std::string_view text,
                                                     const AI_GameSettings &settings)
{
    const std::vector<Directive> directives = Directives(text);
    std::vector<std::pair<int, int>> lines;
    // Finds the block opened at directives[open]; returns the index of its
    // #end-if, or directives.size() when it is not closed. Adds the
    // left-out branches when decide is set.
    const auto block = [&](auto &self, std::size_t open, bool decide) -> std::size_t {
        const std::optional<bool> holds = decide ? Holds(directives[open], settings) : std::nullopt;
        std::size_t branchStart = open;
        bool thenBranch = true;
        std::vector<std::pair<int, int>> found;
        for (std::size_t i = open + 1; i < directives.size(); ++i) {
            const Directive &d = directives[i];
            if (d.kind == Directive::IfDefined || d.kind == Directive::IfNotDefined) {
                // Inside a branch that stays, an inner block decides for
                // itself; inside one left out, everything is out anyway.
                const bool out = holds && *holds != thenBranch;
                i = self(self, i, decide && !out);
                continue;
            }
            const bool ends = d.kind == Directive::EndIf;
            if (d.kind == Directive::Else || ends) {
                if (holds && *holds != thenBranch && d.line - 1 >= directives[branchStart].line + 1)
                    found.emplace_back(directives[branchStart].line + 1, d.line - 1);
                if (ends) {
                    lines.insert(lines.end(), found.begin(), found.end());
                    return i;
                }
                thenBranch = false;
                branchStart = i;
            }
        }
        return directives.size();
    };
    for (std::size_t i = 0; i < directives.size(); ++i)
        if (directives[i].kind == Directive::IfDefined || directives[i].kind == Directive::IfNotDefined)
            i = block(block, i, true);
    std::sort(lines.begin(), lines.end());
    return lines;
}
