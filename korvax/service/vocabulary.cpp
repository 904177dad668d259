// The service's copy of the built-in vocabulary, and every text that
// describes it (hover texts, completion details): written here once, from
// the library's own tables, for every front end.

#include "korvax/service/service_p.h"

#include "korvax/symbols/symbols.h"

#include <algorithm>

namespace korvax::service {

namespace {

struct ClassRange {
    unsigned int first, last;
    SymbolClass cls;
};

constexpr ClassRange kClasses[] = {
    {100, 299, SymbolClass::define},
    {300, 499, SymbolClass::fact},
    {500, 699, SymbolClass::action},
    {1100, 3499, SymbolClass::parameter},
};

std::string Join(const std::vector<std::string> &parts, const char *separator)
{
    std::string out;
    for (const std::string &p : parts)
        out += (out.empty() ? "" : separator) + p;
    return out;
}

} // namespace

Vocabulary::Vocabulary()
{
    for (const ClassRange &r : kClasses) {
        for (unsigned int id = r.first; id <= r.last; ++id) {
            std::string name = AI_String(id);
            if (name.empty())
                continue;
            Word w{id, std::move(name), r.cls, {}};
            const AI_CFunction *f = r.cls == SymbolClass::fact     ? AI_Fact(id)
                                    : r.cls == SymbolClass::action ? AI_Action(id)
                                                                   : nullptr;
            if (f)
                w.params = f->GetParams();
            m_words.push_back(std::move(w));
        }
    }
    for (const Word &w : m_words) {
        m_byName.emplace(w.name, &w);
        m_byId.emplace(w.id, &w);
        m_byClass[w.cls].push_back(&w);
    }
}

const Word *Vocabulary::Find(std::string_view name) const
{
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

const Word *Vocabulary::ById(unsigned int id) const
{
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

const std::vector<const Word *> &Vocabulary::OfClass(SymbolClass cls) const
{
    static const std::vector<const Word *> none;
    auto it = m_byClass.find(cls);
    return it == m_byClass.end() ? none : it->second;
}

std::span<const Vocabulary::RelOpSign> Vocabulary::RelOpSigns()
{
    static constexpr RelOpSign signs[] = {
        {"<", "less-than"},     {"<=", "less-or-equal"}, {">", "greater-than"},
        {">=", "greater-or-equal"}, {"==", "equal"},      {"!=", "not-equal"},
    };
    return signs;
}

std::string Vocabulary::ParameterName(int code)
{
    const AI_ParamTypeInfo *type = AI_GetParamType(code);
    if (!type)
        return "parameter-" + std::to_string(code);
    std::string_view internal = type->pszName;
    if (internal.substr(0, 5) == "AI_pt")
        internal.remove_prefix(5);
    // The operator's name is one word in the scripts' own vocabulary.
    if (internal == "RelOp")
        return "relop";
    std::string out;
    for (std::size_t i = 0; i < internal.size(); ++i) {
        const char c = internal[i];
        const bool upper = c >= 'A' && c <= 'Z';
        if (upper && i > 0)
            out += '-';
        out += upper ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

std::string Vocabulary::Signature(const Word &function)
{
    std::string out = "(" + function.name;
    for (int code : function.params)
        out += " " + ParameterName(code);
    return out + ")";
}

bool Vocabulary::Accepts(int code, const Word &parameter)
{
    const AI_ParamTypeInfo *type = AI_GetParamType(code);
    return parameter.cls == SymbolClass::parameter &&
           (!type || AI_ParamTypeAcceptsId(*type, parameter.id));
}

bool Vocabulary::AcceptsValue(int code, int value)
{
    return AI_IsOfType(code, value) != 0;
}

std::string Vocabulary::TypeText(int code) const
{
    const AI_ParamTypeInfo *type = AI_GetParamType(code);
    if (!type)
        return "type " + std::to_string(code) + ": any symbol";
    std::vector<std::string> accepted;
    for (const AI_ParamTypeInfo::IdRange &r : type->aSymbols) {
        if (r.nFirst == 0)
            continue;
        std::vector<std::string> names;
        for (auto it = m_byId.lower_bound(r.nFirst); it != m_byId.end() && it->first <= r.nLast; ++it)
            names.push_back(it->second->name);
        std::string kind = AI_ParamKind(r.nFirst);
        // Long kinds (research items, strategic numbers, units) are named,
        // not listed.
        if (names.size() <= 20)
            kind += " (" + Join(names, ", ") + ")";
        else
            kind += " (" + std::to_string(names.size()) + " symbols)";
        accepted.push_back(kind);
        std::vector<std::string> signs;
        for (const RelOpSign &sign : RelOpSigns())
            if (const Word *w = Find(sign.name); w && w->id >= r.nFirst && w->id <= r.nLast)
                signs.emplace_back(sign.sign);
        if (!signs.empty())
            accepted.push_back("the signs " + Join(signs, " "));
    }
    if (type->integers.bAny)
        accepted.push_back("an integer from " + std::to_string(type->integers.nLow) + " to " +
                           std::to_string(type->integers.nHigh));
    if (type->bString)
        accepted.push_back("a string");
    return ParameterName(code) + ": " + Join(accepted, ", or ");
}

std::string Vocabulary::Describe(const Word &word, const AI_GameSettings &settings) const
{
    switch (word.cls) {
    case SymbolClass::fact:
    case SymbolClass::action: {
        std::string out = Signature(word) + "\n" +
                          (word.cls == SymbolClass::fact ? "a fact: a condition that a rule tests; "
                                                         : "an action: what a rule does when it fires; ") +
                          (word.params.empty() ? std::string("no parameters")
                                               : std::to_string(word.params.size()) +
                                                     (word.params.size() == 1 ? " parameter"
                                                                              : " parameters"));
        for (int code : word.params)
            out += "\n  " + TypeText(code);
        return out;
    }
    case SymbolClass::define: {
        std::string out = word.name + "\ndefine " + std::to_string(word.id);
        AI_DefineSetting setting{};
        if (AI_GetDefineSetting(word.id, setting)) {
            out += ": holds when the " + std::string(setting.pszSetting) +
                   (setting.nValue < 0 ? std::string(" setting is on")
                                       : " setting is " + std::to_string(setting.nValue));
            out += std::string("\nunder the current settings: ") +
                   (AI_EvaluateDefine(settings, word.id) ? "holds" : "does not hold");
        }
        return out;
    }
    case SymbolClass::parameter: {
        std::vector<std::string> types;
        for (int code = 1; AI_GetParamType(code); ++code)
            if (Accepts(code, word))
                types.push_back(ParameterName(code));
        return word.name + "\n" + AI_ParamKind(word.id) + ", symbol " + std::to_string(word.id) +
               "\naccepted as " + (types.empty() ? std::string("no parameter") : Join(types, ", "));
    }
    case SymbolClass::none:
        break;
    }
    return word.name;
}

} // namespace korvax::service
