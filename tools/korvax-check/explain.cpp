// SPDX-License-Identifier: MIT
#include "explain.h"

#include "korvax/korvax.h"

#include <cctype>
#include <string_view>

namespace korvaxcheck {

namespace {

// The code a name stands for: K007, k007, K7, 7 or unknown-symbol.
std::optional<int> CodeNamed(std::string name)
{
    // Full names are tried first, before a leading K is taken off, so a name that starts with k is
    // still matched whole.
    for (int code = 0; code < AI_dcCount; ++code)
        if (name == AI_DiagnosticName(code))
            return code;
    if (!name.empty() && (name[0] == 'K' || name[0] == 'k'))
        name.erase(0, 1);
    // A lone K is empty by now and is refused. At most three digits keeps the number below 1000,
    // so the sum cannot overflow.
    if (name.empty() || name.size() > 3)
        return std::nullopt;
    int code = 0;
    for (char c : name) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        code = code * 10 + (c - '0');
    }
    if (code >= AI_dcCount)
        return std::nullopt;
    return code;
}

} // namespace

std::optional<std::string> Explanation(const std::string &name)
{
    const std::optional<int> code = CodeNamed(name);
    if (!code)
        return std::nullopt;
    const std::string_view doc = DiagnosticsDocument();
    // The closing newline makes the whole heading line match, not just its beginning.
    const std::string heading =
        std::string("### ") + AI_DiagnosticCodeText(*code) + " " + AI_DiagnosticName(*code) + "\n";
    const std::size_t start = doc.find(heading);
    if (start == std::string_view::npos)
        return std::nullopt;
    // The section ends at the next line that starts with a hash, or at the end of the document;
    // the newline before it is kept.
    std::size_t end = doc.find("\n#", start + heading.size());
    end = end == std::string_view::npos ? doc.size() : end + 1;
    std::string text(doc.substr(start + 4, end - start - 4));
    while (text.size() > 1 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n')
        text.pop_back();
    return text;
}

} // namespace korvaxcheck
