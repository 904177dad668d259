// SPDX-License-Identifier: MIT
// Definition and references: a constant's defconsts and uses across the
// strategy's files, a load's file.

#include "korvax/service/service_p.h"

#include <algorithm>
#include <filesystem>

namespace korvax::service {

namespace {

// The file a string in a load names, if the string is one.
std::optional<std::string> LoadedFile(const DocumentView &doc, int token)
{
    const Outline &o = *doc.outline;
    const int form = o.FormAt(o.Tokens()[token].offset);
    const int head = o.Head(form);
    if (form < 0 || head < 0 || o.Forms()[form].role != FormRole::command ||
        (o.TextOf(head) != "load" && o.TextOf(head) != "load-random"))
        return std::nullopt;
    return AI_CLanguageService::NormalPath(LoadTarget(doc.path, StringValue(o.TextOf(token))));
}

// Follows the forms of a text token by token, to tell whether a symbol is
// the name a (defconst NAME ...) form defines, at whatever depth.
class DefinedNames {
public:
    // Takes every token of the text in order; true when this one is such a
    // name.
    bool Next(const Token &token, std::string_view source)
    {
        if (token.kind == TokenKind::comment)
            return false;
        if (token.kind == TokenKind::rparen) {
            if (!m_open.empty())
                m_open.pop_back();
            return false;
        }
        bool defined = false;
        if (!m_open.empty()) {
            Open &form = m_open.back();
            if (form.items == 0)
                form.defconst = token.kind != TokenKind::lparen && token.Text(source) == "defconst";
            defined = form.items == 1 && form.defconst;
            ++form.items;
        }
        if (token.kind == TokenKind::lparen)
            m_open.push_back({});
        return defined;
    }

private:
    struct Open {
        int items = 0;
        bool defconst = false;
    };
    std::vector<Open> m_open;
};

} // namespace

std::vector<Location> DefinitionAt(const DocumentView &doc, std::size_t offset)
{
    const Outline &o = *doc.outline;
    const int t = o.TokenAt(offset);
    if (t < 0)
        return {};
    if (o.Tokens()[t].kind == TokenKind::string) {
        if (auto file = LoadedFile(doc, t))
            return {Location{*file, {}}};
        return {};
    }
    if (o.Tokens()[t].kind != TokenKind::symbol)
        return {};
    const ConstantScope scope(doc);
    const Position at = o.TokenRange(t).start;
    const KnownConstant *k = scope.Find(o.TextOf(t), doc.path, at);
    return k ? scope.DefinitionsBefore(*k, doc.path, at) : std::vector<Location>();
}

std::vector<Location> ReferencesAt(const DocumentView &doc, std::size_t offset,
                                   bool includeDeclaration, const Overlay &overlay)
{
    const Outline &o = *doc.outline;
    const int t = o.TokenAt(offset);
    if (t < 0 || o.Tokens()[t].kind != TokenKind::symbol)
        return {};
    const std::string name(o.TextOf(t));
    const ConstantScope scope(doc);
    if (!scope.Find(name, doc.path, o.TokenRange(t).start))
        return {};
    // Every use where the analyzer knows the name as this constant: none
    // before its first defconst.
    std::vector<Location> out;
    for (const std::string &file : scope.Files()) {
        std::shared_ptr<const TextIndex> index =
            file == doc.path ? doc.index : std::make_shared<const TextIndex>(ReadSource(file, overlay));
        const std::string &source = index->Source();
        if (source.find(name) == std::string::npos)
            continue;
        TokenScanner scanner(source);
        DefinedNames defined;
        for (Token u; scanner.Next(u);) {
            const bool declaration = defined.Next(u, source);
            if (u.kind != TokenKind::symbol || u.Text(source) != name)
                continue;
            if (!includeDeclaration && declaration)
                continue;
            const Range range = index->TokenRange(u);
            if (scope.Find(name, file, range.start))
                out.push_back({file, range});
        }
    }
    return out;
}

} // namespace korvax::service
