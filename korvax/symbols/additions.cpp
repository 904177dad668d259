// SPDX-License-Identifier: MIT
// Vocabulary additions: registering what a vocabulary file adds, all or
// nothing, and removing every addition again.
//
// An addition is first checked and planned in full (every name, type and
// id decided) without touching a table; only a plan that holds is
// committed. A commit that runs out of memory undoes what it did.

#include "korvax/symbols/symbols.h"
#include "korvax/symbols/symboltable_p.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using korvax::symbols::AddFunction;
using korvax::symbols::AddType;
using korvax::symbols::TypeCode;

// Turns a vocabulary addition into registered types, symbols, facts, actions and options.
// AI_AddVocabulary has a Plan resolve names to ids and type codes, then writes the plan to the
// symbol tables and notes origin, description and value in the process-wide State(). The later
// lookups read those notes, and AI_RemoveVocabularies uses them to find what it must unregister.
// Nothing here takes a lock, so callers on several threads must serialise access themselves.
constexpr unsigned int kSetSymbols[2] = {1500, 1599};
// Both ends are included, which leaves 70 ids. Defines and new directive symbols of all additions
// draw on them together.
constexpr unsigned int kAddedDefines[2] = {230, 299};

struct AddedSymbol {
    // Points into Additions::origins, so a note must not outlive the string held there.
    const std::string *origin;
    std::string description;
    // Stays 0 for facts, actions, defines and symbols first named in a type's list; a value comes
    // from an entry of the addition's params.
    int nValue = 0;
};

struct AddedTypeNote {
    const std::string *origin;
    std::string description;
};

// What every addition so far registered.
struct Additions {
    // Each string has its own heap allocation, so the origin pointers in the notes stay valid when
    // this vector grows.
    std::vector<std::unique_ptr<std::string>> origins;
    std::map<unsigned int, AddedSymbol> symbols;
    // Ordered by code, which lets an undo drop the newest types as one run from lower_bound to the
    // end.
    std::map<int, AddedTypeNote> types;
    AI_LanguageOptions options;
};

// The object is built on first use, so other static initialisers can call in here without
// depending on the order in which source files are initialised.
Additions &State()
{
    static Additions state;
    return state;
}

// Removes one added id, whatever its class.
void RemoveSymbol(unsigned int nSID)
{
    // An id that is neither a fact nor an action goes to AI_DeleteParam. That covers defines,
    // which are registered through AI_AddParam too, and an id whose registration threw before it
    // was complete.
    if (AI_Fact(nSID))
        AI_DeleteFact(nSID);
    else if (AI_Action(nSID))
        AI_DeleteAction(nSID);
    else
        AI_DeleteParam(nSID);
}

// Whether the scanner can read the word, with a colon after it, as a typed
// operand's prefix: the bytes of a symbol, and no integer.
bool IsPrefixWord(std::string const &word)
{
    // The parameter is unsigned char because isalnum and isdigit are undefined for negative
    // values, which a plain char can hold for bytes above 127.
    const auto symbolByte = [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; };
    // Skips a leading minus sign so that "-12" is refused as a number just like "12", while "12a"
    // passes. A lone "-" is not skipped: the digit test would otherwise run over nothing, succeed,
    // and refuse it.
    const std::size_t digits = word.size() > 1 && word[0] == '-' ? 1 : 0;
    return !word.empty() && std::all_of(word.begin(), word.end(), symbolByte) &&
           !std::all_of(word.begin() + static_cast<std::ptrdiff_t>(digits), word.end(),
                        [](unsigned char c) { return std::isdigit(c); });
}

// The plan of one addition: checked, with every id and code decided.
class Plan {
public:
    explicit Plan(AI_VocabularyError &error) : m_error(error) {}

    struct NewType {
        std::string name;
        AI_ParamTypeInfo::IntRange integers;
        std::vector<unsigned int> symbols;
        std::string description;
        // The code the type is expected to get at commit; later entries of the same addition
        // already refer to it.
        int code;
    };
    struct NewFunction {
        bool bFact;
        unsigned int id;
        std::string name;
        std::vector<int> params;
        std::string description;
    };
    struct NewSymbol {
        unsigned int id;
        std::string name;
        int nValue;
        std::string description;
    };

    // The order matters, since each step sees what earlier ones planned. Types come first so that
    // functions, parameters and options can name them, and defines come before options so that a
    // directive symbol can refer to one. The first failing step ends the chain and leaves its
    // message in the error; the half-filled plan is then of no use.
    bool Make(AI_VocabularyAddition const &a)
    {
        return Types(a.types) && Ranges(a.ranges) && Functions("facts", a.facts, true, 300, 499) &&
               Functions("actions", a.actions, false, 500, 699) && Params(a.params) &&
               Defines(a.defines) && Options(a.options);
    }

    std::vector<NewType> types;
    std::vector<std::pair<int, AI_ParamTypeInfo::IntRange>> ranges;
    std::vector<NewFunction> functions;
    std::vector<NewSymbol> symbols; // parameter symbols and defines
    // The registered options with this addition's merged in.
    AI_LanguageOptions options;

private:
    // index is the entry's place in the named list and item the place inside that entry, such as
    // the second parameter of a function (1). An item of -1 means that the field has no inner
    // list.
    bool Fail(char const *list, std::size_t index, char const *field, int item, std::string message)
    {
        m_error = {list, index, field, item, std::move(message)};
        return false;
    }

    // A name not registered and not given before in this addition.
    bool FreshName(char const *list, std::size_t index, char const *field, int item,
                   std::string const &name)
    {
        if (name.empty())
            return Fail(list, index, field, item, "a name must not be empty");
        if (AI_Symbol(name.c_str()) != 0)
            return Fail(list, index, field, item, "'" + name + "' is already a name of the vocabulary");
        if (!m_names.insert(name).second)
            return Fail(list, index, field, item, "'" + name + "' is given twice");
        return true;
    }

    // The lowest id of first-last that is neither registered nor planned.
    unsigned int FreeId(unsigned int first, unsigned int last)
    {
        for (unsigned int id = first; id <= last; ++id)
            if (AI_String(id).empty() && !m_ids.count(id)) {
                m_ids.insert(id);
                return id;
            }
        return 0;
    }

    // The code of a type name: built in, added before, or planned here.
    int CodeOf(std::string const &name) const
    {
        if (int code = TypeCode(name))
            return code;
        for (NewType const &t : types)
            if (t.name == name)
                return t.code;
        return 0;
    }

    bool Types(std::vector<AI_VocabularyAddition::Type> const &list)
    {
        // Finds the first code without a type. Planned types count up from there, so if codes 1-37
        // are taken, two new types get 38 and 39.
        int next = 1;
        while (AI_GetParamType(next))
            ++next;
        for (std::size_t i = 0; i < list.size(); ++i) {
            AI_VocabularyAddition::Type const &t = list[i];
            if (t.name.empty())
                return Fail("types", i, "name", -1, "a name must not be empty");
            // Planned types are appended at the end of each round, so this also catches a name
            // used twice within one addition.
            if (CodeOf(t.name))
                return Fail("types", i, "name", -1, "'" + t.name + "' is already a parameter type");
            NewType planned{t.name, {0, 0, 0}, {}, t.description, next++};
            if (t.bRange) {
                if (t.nLow > t.nHigh)
                    return Fail("types", i, "high", -1, "the range's high end is below its low end");
                planned.integers = {1, t.nLow, t.nHigh};
            } else if (t.symbols.empty()) {
                return Fail("types", i, "symbols", -1, "a type needs a range or at least one symbol");
            }
            for (std::size_t k = 0; k < t.symbols.size(); ++k) {
                std::string const &name = t.symbols[k];
                const unsigned int existing = AI_Symbol(name.c_str());
                // A parameter symbol that is already registered is shared: the type lists its
                // existing id and no new symbol is planned. A registered name of another kind
                // falls through to FreshName, which refuses it.
                if (existing && AI_IsParam(existing)) {
                    planned.symbols.push_back(existing);
                    continue;
                }
                if (!FreshName("types", i, "symbols", static_cast<int>(k), name))
                    return false;
                const unsigned int id = FreeId(kSetSymbols[0], kSetSymbols[1]);
                if (!id)
                    return Fail("types", i, "symbols", static_cast<int>(k),
                                "no free id is left for symbols of new types");
                // Membership of a new type is this list of ids, not an id range. With 1500-1599
                // unused, a type with three new names lists 1500, 1501 and 1502.
                planned.symbols.push_back(id);
                symbols.push_back({id, name, 0, {}});
            }
            types.push_back(std::move(planned));
        }
        return true;
    }

    bool Ranges(std::vector<AI_VocabularyAddition::Range> const &list)
    {
        for (std::size_t i = 0; i < list.size(); ++i) {
            AI_VocabularyAddition::Range const &r = list[i];
            // TypeCode is asked instead of CodeOf, so a type planned in this addition is not
            // found; one added earlier is found but has a code above 37.
            const int code = TypeCode(r.type);
            if (code < 1 || code > 37)
                return Fail("ranges", i, "type", -1, "'" + r.type + "' is not a built-in parameter type");
            // This is the range as registered now, including what earlier additions widened. If it
            // is 0-100, then 0-250 is accepted while 10-250 fails on its low end; ranges can
            // therefore grow but not shrink.
            const AI_ParamTypeInfo::IntRange current = AI_GetParamType(code)->integers;
            if (!current.bAny)
                return Fail("ranges", i, "type", -1, "'" + r.type + "' takes no integers");
            if (r.nLow > r.nHigh)
                return Fail("ranges", i, "high", -1, "the range's high end is below its low end");
            if (r.nLow > current.nLow)
                return Fail("ranges", i, "low", -1,
                            "the range must include the type's own, from " + std::to_string(current.nLow));
            if (r.nHigh < current.nHigh)
                return Fail("ranges", i, "high", -1,
                            "the range must include the type's own, to " + std::to_string(current.nHigh));
            // Both entries would be checked against the registered range and not against each
            // other, so the second could undo part of the first at commit.
            for (auto const &planned : ranges)
                if (planned.first == code)
                    return Fail("ranges", i, "type", -1, "'" + r.type + "' is widened twice");
            ranges.emplace_back(code, AI_ParamTypeInfo::IntRange{1, r.nLow, r.nHigh});
        }
        return true;
    }

    bool Functions(char const *list, std::vector<AI_VocabularyAddition::Function> const &entries,
                   bool bFact, unsigned int first, unsigned int last)
    {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            AI_VocabularyAddition::Function const &f = entries[i];
            if (!FreshName(list, i, "name", -1, f.name))
                return false;
            NewFunction planned{bFact, 0, f.name, {}, f.description};
            for (std::size_t k = 0; k < f.params.size(); ++k) {
                // Parameter types may be built in, added before or planned in this addition, which
                // is why the commit registers types ahead of functions.
                const int code = CodeOf(f.params[k]);
                if (!code)
                    return Fail(list, i, "params", static_cast<int>(k),
                                "'" + f.params[k] + "' is not a parameter type");
                planned.params.push_back(code);
            }
            // Gaps between registered ids are filled first, so an added function's id depends on
            // what was registered before it and can differ with the order of additions.
            planned.id = FreeId(first, last);
            if (!planned.id)
                return Fail(list, i, "name", -1,
                            std::string("no free id is left for ") + (bFact ? "facts" : "actions") +
                                " (" + std::to_string(first) + "-" + std::to_string(last) + ")");
            functions.push_back(std::move(planned));
        }
        return true;
    }

    bool Params(std::vector<AI_VocabularyAddition::Param> const &list)
    {
        for (std::size_t i = 0; i < list.size(); ++i) {
            AI_VocabularyAddition::Param const &p = list[i];
            if (!FreshName("parameters", i, "name", -1, p.name))
                return false;
            const int code = CodeOf(p.type);
            if (!code)
                return Fail("parameters", i, "type", -1, "'" + p.type + "' is not a parameter type");
            unsigned int id = 0;
            // A symbol joins a built-in type by having an id inside one of the type's symbol
            // ranges, so no list has to be updated. The ranges are tried in order and the next one
            // is used only when those before it are full.
            if (code <= 37) {
                const AI_ParamTypeInfo &type = *AI_GetParamType(code);
                if (type.aSymbols[0].nFirst == 0)
                    return Fail("parameters", i, "type", -1, "'" + p.type + "' holds no symbols");
                for (AI_ParamTypeInfo::IdRange const &r : type.aSymbols)
                    if (!id && r.nFirst != 0)
                        id = FreeId(r.nFirst, r.nLast);
            } else {
                // A new type holds its symbols by list, and that list can be extended only while
                // the type is still a plan. A type from an earlier addition is not in types and is
                // refused, as is a planned one that takes integers.
                auto planned = std::find_if(types.begin(), types.end(),
                                            [&](NewType const &t) { return t.code == code; });
                if (planned == types.end() || planned->integers.bAny)
                    return Fail("parameters", i, "type", -1,
                                "symbols join a built-in type or a set type of the same file");
                id = FreeId(kSetSymbols[0], kSetSymbols[1]);
                if (id)
                    planned->symbols.push_back(id);
            }
            if (!id)
                return Fail("parameters", i, "name", -1, "no free id is left for symbols of '" + p.type + "'");
            symbols.push_back({id, p.name, p.nValue, p.description});
        }
        return true;
    }

    bool Defines(std::vector<AI_VocabularyAddition::Define> const &list)
    {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!FreshName("defines", i, "name", -1, list[i].name))
                return false;
            const unsigned int id = FreeId(kAddedDefines[0], kAddedDefines[1]);
            if (!id)
                return Fail("defines", i, "name", -1, "no free id is left for defines");
            symbols.push_back({id, list[i].name, 0, list[i].description});
        }
        return true;
    }

    // A name accepted after the block directives: a define already (built
    // in, added before or by this addition), or a new one that, as every
    // added define, never holds.
    bool DirectiveSymbol(std::size_t index, std::string const &name)
    {
        const unsigned int known = AI_Symbol(name.c_str());
        if (known != 0) {
            if (AI_IsDefine(known))
                return true;
            return Fail("directiveSymbols", index, "", -1, "'" + name + "' is already a name of the vocabulary");
        }
        if (!m_names.insert(name).second) {
            // The name was given earlier in this addition. It is accepted only if it was planned
            // as a define, which the id range shows; a planned fact, action or parameter symbol of
            // that name leads to the failure below. This also lets the same directive symbol be
            // listed twice.
            for (NewSymbol const &planned : symbols)
                if (planned.name == name && planned.id >= kAddedDefines[0] && planned.id <= kAddedDefines[1])
                    return true;
            return Fail("directiveSymbols", index, "", -1, "'" + name + "' is already a name of the vocabulary");
        }
        const unsigned int id = FreeId(kAddedDefines[0], kAddedDefines[1]);
        if (!id)
            return Fail("directiveSymbols", index, "", -1, "no free id is left for defines");
        symbols.push_back({id, name, 0, {}});
        return true;
    }

    // Whether the type holds parameter symbols (built in, added before, or
    // a set type planned here).
    bool HoldsSymbols(int code) const
    {
        // Planned types must be looked up first, since AI_GetParamType does not know their codes
        // until the commit.
        for (NewType const &t : types)
            if (t.code == code)
                return !t.integers.bAny;
        AI_ParamTypeInfo const *type = AI_GetParamType(code);
        // Built-in types show their symbols as id ranges. Added types, with codes above 37, are
        // recognised by taking no integers.
        return type && (type->aSymbols[0].nFirst != 0 || (code > 37 && !type->integers.bAny));
    }

    bool Options(AI_VocabularyAddition::Options const &o)
    {
        // Starts from a copy of the registered options, so the commit can replace the whole object
        // and a failed plan leaves the registered one as it was.
        options = State().options;
        for (std::size_t i = 0; i < o.typedOperands.size(); ++i) {
            AI_VocabularyAddition::Options::Prefix const &p = o.typedOperands[i];
            if (!IsPrefixWord(p.word))
                return Fail("typedOperands", i, "word", -1,
                            "a prefix word is made of letters, digits, '-' and '_', and is no number");
            const int code = CodeOf(p.type);
            if (!code)
                return Fail("typedOperands", i, "type", -1, "'" + p.type + "' is not a parameter type");
            // Repeating a prefix with the same type is accepted and adds nothing; only a different
            // type is a conflict. This holds across additions too, because the copy already
            // contains their prefixes.
            if (const int marked = options.OperandType(p.word)) {
                if (marked != code)
                    return Fail("typedOperands", i, "word", -1,
                                "the prefix '" + p.word + "' already marks another type");
                continue;
            }
            options.operandPrefixes.push_back({p.word, code});
        }
        for (std::size_t i = 0; i < o.numbersForSymbols.size(); ++i) {
            AI_VocabularyAddition::Options::Numbers const &n = o.numbersForSymbols[i];
            const int code = CodeOf(n.type);
            if (!code)
                return Fail("numbersForSymbols", i, "type", -1, "'" + n.type + "' is not a parameter type");
            if (!HoldsSymbols(code))
                return Fail("numbersForSymbols", i, "type", -1, "'" + n.type + "' holds no symbols");
            if (n.nLow > n.nHigh)
                return Fail("numbersForSymbols", i, "high", -1, "the range's high end is below its low end");
            options.symbolNumbers.push_back({code, n.nLow, n.nHigh});
        }
        for (std::size_t i = 0; i < o.directiveSymbols.size(); ++i) {
            std::string const &name = o.directiveSymbols[i];
            if (name.empty())
                return Fail("directiveSymbols", i, "", -1, "a name must not be empty");
            if (!DirectiveSymbol(i, name))
                return false;
            if (std::find(options.directiveSymbols.begin(), options.directiveSymbols.end(), name) ==
                options.directiveSymbols.end())
                options.directiveSymbols.push_back(name);
        }
        // The switches are combined with "or": an addition can turn one on, but leaving it off
        // does not undo an earlier addition. Only AI_RemoveVocabularies resets them.
        options.bStringConstants = options.bStringConstants || o.bStringConstants;
        options.bDefconstOverParams = options.bDefconstOverParams || o.bDefconstOverParams;
        options.bDefconstOverFacts = options.bDefconstOverFacts || o.bDefconstOverFacts;
        options.bLoadsInPlace = options.bLoadsInPlace || o.bLoadsInPlace;
        options.bBackslashLoadNames = options.bBackslashLoadNames || o.bBackslashLoadNames;
        options.bCaseInsensitiveLoads = options.bCaseInsensitiveLoads || o.bCaseInsensitiveLoads;
        return true;
    }

    AI_VocabularyError &m_error;
    std::set<std::string> m_names;
    std::set<unsigned int> m_ids;
};

} // namespace

// Returns 1 once everything is registered, or 0 with error filled in and the tables unchanged. An
// exception during the commit is passed on after the undo, so callers must expect that third
// outcome.
int AI_AddVocabulary(AI_VocabularyAddition const &addition, AI_VocabularyError &error)
{
    Plan plan(error);
    if (!plan.Make(addition))
        return 0;
    Additions &s = State();
    s.origins.push_back(std::make_unique<std::string>(addition.origin));
    const std::string *origin = s.origins.back().get();
    // The same search as in Plan::Types. It gives the first code this commit will add, which is
    // where an undo starts removing types.
    int nextType = 1;
    while (AI_GetParamType(nextType))
        ++nextType;
    // What the commit changed so far, to undo it when it fails part way.
    std::vector<std::pair<int, AI_ParamTypeInfo::IntRange>> before;
    std::vector<unsigned int> committed;
    try {
        for (auto const &[code, range] : plan.ranges) {
            // The old range is saved before the new one is set; if saving throws, this type has
            // not been changed yet.
            before.emplace_back(code, AI_GetParamType(code)->integers);
            korvax::symbols::SetTypeIntegers(code, range);
        }
        for (Plan::NewType &t : plan.types) {
            // AddType is given no code, so the planned codes hold only if it assigns them in this
            // order. The ids of new symbols in the list are registered in the next loop.
            AddType(t.name, t.integers, t.symbols);
            s.types[t.code] = {origin, t.description};
        }
        for (Plan::NewSymbol const &p : plan.symbols) {
            // Listed before it is registered, so a throw at any later point cannot leave a
            // registered id that the undo does not know about.
            committed.push_back(p.id);
            AI_AddParam(p.id, p.name.c_str());
            s.symbols[p.id] = {origin, p.description, p.nValue};
        }
        for (Plan::NewFunction const &f : plan.functions) {
            committed.push_back(f.id);
            AddFunction(f.bFact, f.id, f.name, f.params);
            s.symbols[f.id] = {origin, f.description, 0};
        }
        // Comes last so that the undo has no options to restore: whatever throws above leaves
        // s.options untouched.
        s.options = std::move(plan.options);
    } catch (...) {
        for (unsigned int id : committed) {
            RemoveSymbol(id);
            s.symbols.erase(id);
        }
        korvax::symbols::RemoveTypesFrom(nextType);
        // Drops the notes for this commit's types. Codes from earlier additions are below nextType
        // and stay.
        for (auto it = s.types.lower_bound(nextType); it != s.types.end();)
            it = s.types.erase(it);
        for (auto const &[code, range] : before)
            korvax::symbols::SetTypeIntegers(code, range);
        throw;
    }
    return 1;
}

void AI_RemoveVocabularies()
{
    Additions &s = State();
    // Only added ids have an entry in s.symbols, so built-in symbols are not touched. RemoveSymbol
    // leaves the map itself alone, which keeps this loop valid; the map is cleared afterwards.
    for (auto const &entry : s.symbols)
        RemoveSymbol(entry.first);
    korvax::symbols::RestoreTypes();
    s.symbols.clear();
    s.types.clear();
    // Ends the life of the strings that AI_AddedSymbolOrigin and AI_AddedTypeOrigin hand out, so
    // pointers obtained from them must not be used after this call.
    s.origins.clear();
    s.options = AI_LanguageOptions();
}

// The reference is to the live object: a later addition or removal shows through it. AI_CStrategy
// falls back on it when it has no options of its own.
AI_LanguageOptions const &AI_RegisteredLanguageOptions()
{
    return State().options;
}

// Null for an id that no addition registered, built-in ones included. The text belongs to the
// state and stays valid until AI_RemoveVocabularies.
char const *AI_AddedSymbolOrigin(unsigned int nSID)
{
    auto it = State().symbols.find(nSID);
    return it == State().symbols.end() ? nullptr : it->second.origin->c_str();
}

// Also null for a built-in type that an addition merely widened, because range changes leave no
// note in s.types.
char const *AI_AddedTypeOrigin(int nType)
{
    auto it = State().types.find(nType);
    return it == State().types.end() ? nullptr : it->second.origin->c_str();
}

// Returns a copy, which stays usable after the additions are removed. An empty result can mean an
// unknown id or an added symbol without a description.
std::string AI_AddedDescription(unsigned int nSID)
{
    auto it = State().symbols.find(nSID);
    return it == State().symbols.end() ? std::string() : it->second.description;
}

std::string AI_AddedTypeDescription(int nType)
{
    auto it = State().types.find(nType);
    return it == State().types.end() ? std::string() : it->second.description;
}

// A result of 0 is ambiguous: the id may be unknown or its value may be 0. AI_AddedSymbolOrigin
// tells the two apart.
int AI_AddedParamValue(unsigned int nSID)
{
    auto it = State().symbols.find(nSID);
    return it == State().symbols.end() ? 0 : it->second.nValue;
}
