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

// Whether the token is the name a defconst defines.
bool IsDefinedName(const Outline &o, int token)
{
    const int form = o.FormAt(o.Tokens()[token].offset);
    const int head = o.Head(form);
    return form >= 0 && head >= 0 && o.TextOf(head) == "defconst" &&
           o.Forms()[form].items.size() >= 2 && o.Forms()[form].items[1] == token;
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
    const auto known = KnownConstants(doc);
    auto k = known.find(std::string(o.TextOf(t)));
    return k == known.end() ? std::vector<Location>() : k->second.definitions;
}

std::vector<Location> ReferencesAt(const DocumentView &doc, std::size_t offset,
                                   bool includeDeclaration, const Overlay &overlay)
{
    const Outline &o = *doc.outline;
    const int t = o.TokenAt(offset);
    if (t < 0 || o.Tokens()[t].kind != Tok::symbol)
        return {};
    const std::string name(o.TextOf(t));
    const auto known = KnownConstants(doc);
    if (!known.count(name))
        return {};
    std::vector<std::string> files{doc.path};
    if (doc.analysis)
        for (const std::string &f : doc.analysis->files)
            if (std::find(files.begin(), files.end(), f) == files.end())
                files.push_back(f);
    std::vector<Location> out;
    for (const std::string &file : files) {
        std::shared_ptr<const Outline> outline =
            file == doc.path ? doc.outline : std::make_shared<const Outline>(ReadSource(file, overlay));
        if (outline->Source().find(name) == std::string::npos)
            continue;
        for (int u = 0; u < static_cast<int>(outline->Tokens().size()); ++u) {
            if (outline->Tokens()[u].kind != Tok::symbol || outline->TextOf(u) != name)
                continue;
            if (!includeDeclaration && IsDefinedName(*outline, u))
                continue;
            out.push_back({file, outline->TokenRange(u)});
        }
    }
    return out;
}

} // namespace korvax::service
