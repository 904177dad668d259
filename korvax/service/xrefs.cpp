// Definition and references: a constant's defconsts and uses across the
// strategy's files, a load's file.

#include "korvax/service/service_p.h"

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

// Whether the token is the name a defconst defines.
bool IsDefinedName(const Outline &o, int token)
{
    const int form = o.FormAt(o.Tokens()[token].offset);
    const int head = o.Head(form);
    return form >= 0 && head >= 0 && o.TextOf(head) == "defconst" &&
           o.Items(o.Forms()[form]).size() >= 2 && o.Items(o.Forms()[form])[1] == token;
}

} // namespace

std::vector<Location> DefinitionAt(const DocumentView &doc, std::size_t offset)
{
    const Outline &o = *doc.outline;
    const int t = o.TokenAt(offset);
    if (t < 0)
        return {};
    if (o.Tokens()[t].kind == Tok::string) {
        if (auto file = LoadedFile(doc, t))
            return {Location{*file, {}}};
        return {};
    }
    if (o.Tokens()[t].kind != Tok::symbol)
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
    if (t < 0 || o.Tokens()[t].kind != Tok::symbol)
        return {};
    const std::string name(o.TextOf(t));
    const ConstantScope scope(doc);
    if (!scope.Find(name, doc.path, o.TokenRange(t).start))
        return {};
    // Every use where the analyzer knows the name as this constant: none
    // before its first defconst.
    std::vector<Location> out;
    for (const std::string &file : scope.Files()) {
        std::shared_ptr<const Outline> outline =
            file == doc.path ? doc.outline : std::make_shared<const Outline>(ReadSource(file, overlay));
        if (outline->Source().find(name) == std::string::npos)
            continue;
        for (int u = 0; u < static_cast<int>(outline->Tokens().size()); ++u) {
            if (outline->Tokens()[u].kind != Tok::symbol || outline->TextOf(u) != name)
                continue;
            if (!includeDeclaration && IsDefinedName(*outline, u))
                continue;
            const Range range = outline->TokenRange(u);
            if (scope.Find(name, file, range.start))
                out.push_back({file, range});
        }
    }
    return out;
}

} // namespace korvax::service
