// The constants known at a document: what its strategy's last analysis
// found, updated by the document's own defconsts as they stand now, and the
// project's extra constants.

#include "korvax/service/service_p.h"

#include "korvax/base/number.h"

#include <charconv>

namespace korvax::service {

const Word *CalledFunction(const DocumentView &doc, int form)
{
    if (form < 0)
        return nullptr;
    const Outline &o = *doc.outline;
    const FormRole role = o.Forms()[form].role;
    const int head = o.Head(form);
    if (head < 0 || o.Tokens()[head].kind != Tok::symbol ||
        (role != FormRole::condition && role != FormRole::action))
        return nullptr;
    const Word *w = doc.vocabulary->Find(o.TextOf(head));
    const SymbolClass wanted = role == FormRole::condition ? SymbolClass::fact : SymbolClass::action;
    return w && w->cls == wanted ? w : nullptr;
}

std::map<std::string, KnownConstant> KnownConstants(const DocumentView &doc)
{
    std::map<std::string, KnownConstant> known;
    for (const auto &[name, value] : doc.project.constants)
        known[name].values.push_back(value);
    if (doc.analysis) {
        for (const auto &[name, facts] : doc.analysis->constants) {
            KnownConstant &k = known[name];
            k.name = name;
            if (!facts.values.empty())
                k.values = facts.values;
            for (const Location &l : facts.definitions)
                if (l.file != doc.path)
                    k.definitions.push_back(l);
        }
    }
    const Outline &o = *doc.outline;
    for (const Form &form : o.Forms()) {
        const int index = static_cast<int>(&form - o.Forms().data());
        const int head = o.Head(index);
        if (form.role != FormRole::command || head < 0 || o.TextOf(head) != "defconst" ||
            form.items.size() < 2 || o.Tokens()[form.items[1]].kind != Tok::symbol)
            continue;
        const std::string name(o.TextOf(form.items[1]));
        KnownConstant &k = known[name];
        k.name = name;
        k.definitions.push_back({doc.path, o.TokenRange(form.items[1])});
        if (!k.values.empty() || form.items.size() < 3)
            continue;
        const int valueToken = form.items[2];
        const std::string_view text = o.TextOf(valueToken);
        if (o.Tokens()[valueToken].kind == Tok::integer) {
            int value = 0;
            const char *first = text.data() + (text.front() == '+' ? 1 : 0);
            if (std::from_chars(first, text.data() + text.size(), value).ec == std::errc())
                k.values.push_back(value);
        } else if (auto other = known.find(std::string(text));
                   other != known.end() && !other->second.values.empty()) {
            k.values.push_back(other->second.values.front());
        }
    }
    for (auto &[name, k] : known)
        k.name = name;
    return known;
}

} // namespace korvax::service
