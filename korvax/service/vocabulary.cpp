// SPDX-License-Identifier: MIT
// The service's copy of the built-in vocabulary, and every text that
// describes it (hover texts, completion details): written here once, from
// the library's own tables, for every front end.

#include "korvax/service/service_p.h"

#include "korvax/symbols/symbols.h"

#include <algorithm>

namespace korvax::service {

namespace {

// Copies the symbol and parameter type tables into words and type records, then answers lookups,
// fit checks and requests for text from that copy. The constructor works in a fixed order: words
// first, then types, then the indexes by name, id and class, which point into the word list. Type
// texts are put together from a type's id ranges, members and integer bounds, and the hover texts
// build on them. Hover texts still call the AI_ functions for a define's setting and a symbol's
// kind, so not everything comes from the copy.
struct ClassRange {
    unsigned int first, last;
    SymbolClass cls;
};

// Both ends of a range belong to it. The order here becomes the order of the word list, and it
// settles which word a name finds if two classes share it: the one listed first.
constexpr ClassRange kClasses[] = {
    {kDefineIds.first, kDefineIds.last, SymbolClass::define},
    {kFactIds.first, kFactIds.last, SymbolClass::fact},
    {kActionIds.first, kActionIds.last, SymbolClass::action},
    {kParamIds.first, kParamIds.last, SymbolClass::parameter},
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
            // An id without a name is a gap in its range and gets no word.
            if (name.empty())
                continue;
            Word w{id, std::move(name), r.cls, {}, {}, {}, 0};
            const AI_CFunction *f = r.cls == SymbolClass::fact     ? AI_Fact(id)
                                    : r.cls == SymbolClass::action ? AI_Action(id)
                                                                   : nullptr;
            if (f)
                w.params = f->GetParams();
            // A null origin marks a built-in name, which keeps an empty origin and value 0;
            // Describe tells the two kinds apart by that empty origin.
            if (const char *origin = AI_AddedSymbolOrigin(id)) {
                w.origin = origin;
                w.description = AI_AddedDescription(id);
                w.value = AI_AddedParamValue(id);
            }
            m_words.push_back(std::move(w));
        }
    }
    // Codes run from 1 up to the first null, so the type of code n lands at index n - 1, which
    // Type relies on.
    for (int code = 1; const AI_ParamTypeInfo *info = AI_GetParamType(code); ++code) {
        TypeRecord t;
        t.code = code;
        t.name = info->pszName;
        t.symbols[0] = info->aSymbols[0];
        t.symbols[1] = info->aSymbols[1];
        t.integers = info->integers;
        t.string = info->bString != 0;
        if (const char *origin = AI_AddedTypeOrigin(code)) {
            t.origin = origin;
            t.description = AI_AddedTypeDescription(code);
            // Parameter words come in ascending id order, so members ends up sorted, as the binary
            // search in Accepts needs.
            for (const Word &w : m_words)
                if (w.cls == SymbolClass::parameter && AI_ParamTypeAcceptsId(*info, w.id))
                    t.members.push_back(w.id);
        }
        m_types.push_back(std::move(t));
    }
    // The indexes hold pointers to the words, and the name index also holds views of their names.
    // Filling them before m_words is complete would leave them dangling once the vector grew. A
    // repeated name keeps its first word, because emplace does not overwrite.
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
    // A class without words gets this shared empty list, so the returned reference stays valid
    // after the call.
    static const std::vector<const Word *> none;
    auto it = m_byClass.find(cls);
    return it == m_byClass.end() ? none : it->second;
}

const TypeRecord *Vocabulary::Type(int code) const
{
    // Code 1 is index 0; zero, negative codes and codes past the last type give null.
    if (code < 1 || code > static_cast<int>(m_types.size()))
        return nullptr;
    return &m_types[static_cast<std::size_t>(code - 1)];
}

std::span<const Vocabulary::RelOpSign> Vocabulary::RelOpSigns()
{
    static constexpr RelOpSign signs[] = {
        {"<", "less-than"},     {"<=", "less-or-equal"}, {">", "greater-than"},
        {">=", "greater-or-equal"}, {"==", "equal"},      {"!=", "not-equal"},
    };
    return signs;
}

std::string Vocabulary::ParameterName(int code) const
{
    const TypeRecord *type = Type(code);
    if (!type)
        return "parameter-" + std::to_string(code);
    std::string_view internal = type->name;
    if (internal.substr(0, 5) == "AI_pt")
        internal.remove_prefix(5);
    // The operator's name is one word in the scripts' own vocabulary.
    if (internal == "RelOp")
        return "relop";
    std::string out;
    // A capital becomes a hyphen and its small letter, without the hyphen at the start:
    // AI_ptStrategicNumber has lost its prefix by now and gives strategic-number.
    for (std::size_t i = 0; i < internal.size(); ++i) {
        const char c = internal[i];
        const bool upper = c >= 'A' && c <= 'Z';
        if (upper && i > 0)
            out += '-';
        out += upper ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

std::string Vocabulary::Signature(const Word &function) const
{
    std::string out = "(";
    out += function.name;
    for (int code : function.params) {
        out += ' ';
        out += ParameterName(code);
    }
    out += ')';
    return out;
}

// An unknown code lets any parameter symbol through, in line with the "any symbol" that TypeText
// writes for it. For a known code the symbol must lie in one of the two id ranges, where a first
// id of 0 marks an unused one, or among the members of a type that a vocabulary file added.
bool Vocabulary::Accepts(int code, const Word &parameter) const
{
    if (parameter.cls != SymbolClass::parameter)
        return false;
    const TypeRecord *type = Type(code);
    if (!type)
        return true;
    for (const AI_ParamTypeInfo::IdRange &r : type->symbols)
        if (r.nFirst != 0 && parameter.id >= r.nFirst && parameter.id <= r.nLast)
            return true;
    return std::binary_search(type->members.begin(), type->members.end(), parameter.id);
}

// Unlike in Accepts, an unknown code fits no integer. Both bounds are included: with 1 to 8, the
// value 8 fits and 9 does not.
bool Vocabulary::AcceptsValue(int code, int value) const
{
    const TypeRecord *type = Type(code);
    return type && type->integers.bAny && value >= type->integers.nLow && value <= type->integers.nHigh;
}

std::string Vocabulary::TypeText(int code) const
{
    const TypeRecord *type = Type(code);
    if (!type)
        return "type " + std::to_string(code) + ": any symbol";
    std::vector<std::string> accepted;
    for (const AI_ParamTypeInfo::IdRange &r : type->symbols) {
        if (r.nFirst == 0)
            continue;
        std::vector<std::string> names;
        // Walks the ids that have words, so gaps in the range add no names and do not count toward
        // the limit of 20 below.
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
    if (!type->members.empty()) {
        std::vector<std::string> names;
        for (unsigned int id : type->members)
            if (const Word *w = ById(id))
                names.push_back(w->name);
        accepted.push_back("one of " + Join(names, ", "));
    }
    if (type->integers.bAny)
        accepted.push_back("an integer from " + std::to_string(type->integers.nLow) + " to " +
                           std::to_string(type->integers.nHigh));
    if (type->string)
        accepted.push_back("a string");
    std::string out = ParameterName(code) + ": " + Join(accepted, ", or ");
    if (!type->origin.empty())
        out += " (" + (type->description.empty() ? "" : type->description + "; ") +
               "from the vocabulary file " + type->origin + ")";
    return out;
}

std::string Vocabulary::Describe(const Word &word, const AI_GameSettings &settings) const
{
    std::string text = DescribeBuiltin(word, settings);
    if (word.origin.empty())
        return text;
    const std::size_t firstLine = text.find('\n');
    const std::string added = (word.description.empty() ? "" : word.description + "\n") +
                              "from the vocabulary file " + word.origin;
    // The added lines go right behind the first line, because ReferenceOf takes that line as the
    // signature of a fact or action. A text of "x" and "symbol 7" becomes "x", "from the
    // vocabulary file f", "symbol 7"; a text of one line gets them at its end.
    return firstLine == std::string::npos ? text + "\n" + added
                                          : text.insert(firstLine + 1, added + "\n");
}

std::string Vocabulary::DescribeBuiltin(const Word &word, const AI_GameSettings &settings) const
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
        // A define with no setting behind it shows just its number. A negative nValue is worded as
        // a setting that is on, while a value of 2 reads "setting is 2".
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
        const std::string kind = AI_ParamKind(word.id);
        std::vector<std::string> types;
        // Asking Accepts for each type keeps this list in step with the check itself, set types
        // included.
        for (const TypeRecord &t : m_types)
            if (Accepts(t.code, word))
                types.push_back(ParameterName(t.code));
        return word.name + "\n" + (kind.empty() ? "" : kind + ", ") + "symbol " + std::to_string(word.id) +
               (word.value ? ", standing for " + std::to_string(word.value) : std::string()) +
               "\naccepted as " + (types.empty() ? std::string("no parameter") : Join(types, ", "));
    }
    case SymbolClass::none:
        break;
    }
    return word.name;
}

} // namespace korvax::service
