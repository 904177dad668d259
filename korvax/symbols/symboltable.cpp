// The five process-wide tables, the next-constant counter, and
// every lookup, classification, registration and removal over them.

#include "korvax/symbols/symbols.h"
#include "korvax/symbols/symboltable_p.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// A key of the name table: the name and its hash, computed once when the
// name is registered. The standard table keeps no hash of its own for a
// custom hasher and hashes the stored names again while it walks a bucket,
// to see where the bucket ends; that was about half the time of a lookup,
// and the parser looks up every symbol of a script.
struct Name {
    std::string text;
    std::size_t hash;
};

std::size_t HashOf(std::string_view text) noexcept
{
    return std::hash<std::string_view>{}(text);
}

// Hash and equality that let the name table be searched with a
// std::string_view, so a lookup by char const * allocates nothing.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return HashOf(s); }
    std::size_t operator()(Name const &name) const noexcept { return name.hash; }
};

struct NameEqual {
    using is_transparent = void;
    bool operator()(Name const &a, Name const &b) const noexcept { return a.text == b.text; }
    bool operator()(std::string_view a, Name const &b) const noexcept { return a == b.text; }
    bool operator()(Name const &a, std::string_view b) const noexcept { return a.text == b; }
};

struct SymbolTable {
    // name -> id, every class; keys compared byte for byte.
    std::unordered_map<Name, unsigned int, NameHash, NameEqual> names;
    // id -> name, every class; an id is registered when it has an entry.
    std::unordered_map<unsigned int, std::string> ids;
    // fact id -> signature record, owned.
    std::unordered_map<unsigned int, std::unique_ptr<AI_CFunction>> facts;
    // action id -> signature record, owned.
    std::unordered_map<unsigned int, std::unique_ptr<AI_CFunction>> actions;
    // constant id -> value list (never empty), owned.
    std::unordered_map<unsigned int, std::vector<int>> constants;
    // The next constant's id; only ever grows.
    unsigned int nextConstant = 4001;
};

// Created on first use, so that registration from any static initialiser
// finds the tables ready; lives until the library is unloaded.
SymbolTable &Table()
{
    static SymbolTable table;
    return table;
}

// Sets name -> id and id -> name, overwriting whatever either held; nothing
// else is tested (interning).
void Intern(unsigned int nSID, char const *pszName)
{
    SymbolTable &t = Table();
    std::string_view name = pszName ? pszName : "";
    auto it = t.names.find(name);
    if (it != t.names.end())
        it->second = nSID;
    else
        t.names.emplace(Name{std::string(name), HashOf(name)}, nSID);
    t.ids.insert_or_assign(nSID, std::string(name));
}

// Steps 1 and 2 of removing one symbol: unregister the id and drop its
// name's entry from the name table. Returns whether the id was registered.
bool Unregister(unsigned int nSID)
{
    SymbolTable &t = Table();
    auto it = t.ids.find(nSID);
    if (it == t.ids.end())
        return false;
    auto name = t.names.find(std::string_view(it->second));
    if (name != t.names.end())
        t.names.erase(name);
    t.ids.erase(it);
    return true;
}

bool InRange(unsigned int nSID, unsigned int first, unsigned int last)
{
    return nSID >= first && nSID <= last;
}

int Classify(unsigned int nSID, unsigned int first, unsigned int last)
{
    return InRange(nSID, first, last) && korvax::symbols::IsRegistered(nSID);
}

// Removing a class: unregister every id the table holds, then release and
// empty the table.
template <typename Map>
void DeleteClass(Map &map)
{
    for (auto const &entry : map)
        Unregister(entry.first);
    map.clear();
}

} // namespace

bool korvax::symbols::IsRegistered(unsigned int nSID)
{
    return Table().ids.contains(nSID);
}

// ---------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------

std::vector<unsigned int> AI_SymbolsInRange(unsigned int nFirst, unsigned int nLast)
{
    std::vector<unsigned int> ids;
    for (auto const &entry : Table().ids)
        if (InRange(entry.first, nFirst, nLast))
            ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    return ids;
}

unsigned int AI_Symbol(char const *pszName)
{
    if (!pszName)
        return 0;
    SymbolTable const &t = Table();
    auto it = t.names.find(std::string_view(pszName));
    return it == t.names.end() ? 0 : it->second;
}

std::string AI_String(unsigned int nSID)
{
    SymbolTable const &t = Table();
    auto it = t.ids.find(nSID);
    return it == t.ids.end() ? std::string() : it->second;
}

AI_CFunction const *AI_Fact(unsigned int nSID)
{
    SymbolTable const &t = Table();
    auto it = t.facts.find(nSID);
    return it == t.facts.end() ? nullptr : it->second.get();
}

AI_CFunction const *AI_Action(unsigned int nSID)
{
    SymbolTable const &t = Table();
    auto it = t.actions.find(nSID);
    return it == t.actions.end() ? nullptr : it->second.get();
}

int AI_Constant(unsigned int nSID, int nIndex)
{
    SymbolTable const &t = Table();
    auto it = t.constants.find(nSID);
    if (it == t.constants.end())
        return AI_NoValue;
    std::vector<int> const &values = it->second;
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= values.size())
        return AI_NoValue;
    return values[static_cast<std::size_t>(nIndex)];
}

// ---------------------------------------------------------------------------
// Classification
// ---------------------------------------------------------------------------

int AI_IsFact(unsigned int nSID) { return Classify(nSID, 300, 499); }
int AI_IsAction(unsigned int nSID) { return Classify(nSID, 500, 699); }
int AI_IsDefine(unsigned int nSID) { return Classify(nSID, 100, 299); }
int AI_IsParam(unsigned int nSID) { return Classify(nSID, 1100, 3499); }
int AI_IsConstant(unsigned int nSID)
{
    return Classify(nSID, 4001, static_cast<unsigned int>(-1));
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

void AI_AddFact(unsigned int nSID, char const *pszName, int nParam1,
                int nParam2, int nParam3, int nParam4, int nParam5,
                int nParam6)
{
    auto record = std::make_unique<AI_CFunction>(
        nSID, pszName, nParam1, nParam2, nParam3, nParam4, nParam5, nParam6);
    Intern(nSID, pszName);
    Table().facts.insert_or_assign(nSID, std::move(record));
}

void AI_AddAction(unsigned int nSID, char const *pszName, int nParam1,
                  int nParam2, int nParam3, int nParam4, int nParam5,
                  int nParam6)
{
    auto record = std::make_unique<AI_CFunction>(
        nSID, pszName, nParam1, nParam2, nParam3, nParam4, nParam5, nParam6);
    Intern(nSID, pszName);
    Table().actions.insert_or_assign(nSID, std::move(record));
}

void AI_AddDefine(unsigned int nSID, char const *pszName)
{
    Intern(nSID, pszName);
}

void AI_AddParam(unsigned int nSID, char const *pszName)
{
    Intern(nSID, pszName);
}

unsigned int AI_AddConstant(char const *pszName, int nValue)
{
    SymbolTable &t = Table();
    unsigned int nSID = t.nextConstant;
    Intern(nSID, pszName);
    t.constants.insert_or_assign(nSID, std::vector<int>{nValue});
    ++t.nextConstant;
    return nSID;
}

void AI_AddConstantValue(unsigned int nSID, int nValue)
{
    SymbolTable &t = Table();
    auto it = t.constants.find(nSID);
    if (it != t.constants.end())
        it->second.push_back(nValue);
}

// ---------------------------------------------------------------------------
// Removal
// ---------------------------------------------------------------------------

// The id's class is not tested: any of the five removes any registered id.

int AI_DeleteFact(unsigned int nSID)
{
    if (!Unregister(nSID))
        return 0;
    Table().facts.erase(nSID);
    return 1;
}

int AI_DeleteAction(unsigned int nSID)
{
    if (!Unregister(nSID))
        return 0;
    Table().actions.erase(nSID);
    return 1;
}

int AI_DeleteDefine(unsigned int nSID) { return Unregister(nSID) ? 1 : 0; }

int AI_DeleteParam(unsigned int nSID) { return Unregister(nSID) ? 1 : 0; }

int AI_DeleteConstant(unsigned int nSID)
{
    if (!Unregister(nSID))
        return 0;
    Table().constants.erase(nSID);
    return 1;
}

void AI_DeleteFacts() { DeleteClass(Table().facts); }

void AI_DeleteActions() { DeleteClass(Table().actions); }

void AI_DeleteConstants() { DeleteClass(Table().constants); }

void AI_DeleteAll()
{
    AI_DeleteFacts();
    AI_DeleteActions();
    AI_DeleteConstants();
    SymbolTable &t = Table();
    t.ids.clear();
    t.names.clear();
    // The next-constant counter keeps its value.
}
