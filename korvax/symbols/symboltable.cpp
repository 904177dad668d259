// SPDX-License-Identifier: MIT
// The five process-wide tables, the next-constant counter, and
// every lookup, classification, registration and removal over them.

#include "korvax/symbols/symbols.h"
#include "korvax/symbols/flatmap_p.h"
#include "korvax/symbols/symboltable_p.h"

#include "korvax/base/statelock.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using korvax::symbols::FlatMap;

template <class Word>
Word Load(const char *p) noexcept
{
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The last n bytes (1 to 7) of a text of nSize bytes that end at p + n, in
// the low bytes of a word in memory order, the rest zero: what copying them
// into a zeroed word gives, read with whole loads (a copy of a variable
// length into memory, read back at once, waits for the copy).
std::uint64_t TailWord(const char *p, std::size_t n, std::size_t nSize) noexcept
{
    if constexpr (std::endian::native == std::endian::little) {
        if (nSize >= 8)
            return Load<std::uint64_t>(p + n - 8) >> (8 * (8 - n));
        if (n >= 4)
            return std::uint64_t(Load<std::uint32_t>(p)) |
                   std::uint64_t(Load<std::uint32_t>(p + n - 4)) << (8 * (n - 4));
        if (n >= 2)
            return std::uint64_t(Load<std::uint16_t>(p)) |
                   std::uint64_t(Load<std::uint16_t>(p + n - 2)) << (8 * (n - 2));
        return static_cast<unsigned char>(*p);
    } else {
        std::uint64_t word = 0;
        std::memcpy(&word, p, n);
        return word;
    }
}

// A hash of a name, eight bytes at a time: names are short, and the parser
// looks one up for every symbol of a script.
std::uint64_t HashOf(std::string_view text) noexcept
{
    std::uint64_t hash = 0x243F6A8885A308D3ull ^ text.size();
    const char *p = text.data();
    std::size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    if (n > 0) {
        hash = (hash ^ TailWord(p, n, text.size())) * 0xC4CEB9FE1A85EC53ull;
        hash ^= hash >> 29;
    }
    return hash;
}

// A key of the name table: the name and its hash, computed once when the
// name is registered.
struct Name {
    std::string text;
    std::uint64_t hash;
};

// Whether two texts of n bytes are the same, in whole loads that stay
// inside both (the last ones overlap the ones before): a name is short, and
// a call of the library's comparison costs more than comparing it.
bool SameBytes(const char *a, const char *b, std::size_t n) noexcept
{
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (Load<std::uint64_t>(a + i) != Load<std::uint64_t>(b + i))
                return false;
        return Load<std::uint64_t>(a + n - 8) == Load<std::uint64_t>(b + n - 8);
    }
    if (n >= 4)
        return Load<std::uint32_t>(a) == Load<std::uint32_t>(b) &&
               Load<std::uint32_t>(a + n - 4) == Load<std::uint32_t>(b + n - 4);
    if (n >= 2)
        return Load<std::uint16_t>(a) == Load<std::uint16_t>(b) &&
               Load<std::uint16_t>(a + n - 2) == Load<std::uint16_t>(b + n - 2);
    return n == 0 || *a == *b;
}

// Names compared byte for byte; a lookup by std::string_view allocates
// nothing.
struct NameOps {
    static std::uint64_t Hash(const Name &name) noexcept { return name.hash; }
    static std::uint64_t Hash(std::string_view text) noexcept { return HashOf(text); }
    static bool Equal(const Name &stored, std::string_view text, std::uint64_t hash) noexcept
    {
        return stored.hash == hash && stored.text.size() == text.size() &&
               SameBytes(stored.text.data(), text.data(), text.size());
    }
    static bool Equal(const Name &stored, const Name &name, std::uint64_t hash) noexcept
    {
        return Equal(stored, std::string_view(name.text), hash);
    }
};

struct IdOps {
    static std::uint64_t Hash(unsigned int nSID) noexcept { return nSID; }
    static bool Equal(unsigned int stored, unsigned int nSID, std::uint64_t) noexcept
    {
        return stored == nSID;
    }
};

struct SymbolTable {
    // name -> id, every class; keys compared byte for byte.
    FlatMap<Name, unsigned int, NameOps> names;
    // id -> name, every class; an id is registered when it has an entry.
    FlatMap<unsigned int, std::string, IdOps> ids;
    // Which ids below kDirectIds have an entry in ids: the classification
    // tests of the built-in classes ask a bit, not the table.
    static constexpr unsigned int kDirectIds = 4096;
    std::bitset<kDirectIds> registered;
    // fact id -> signature record, owned.
    FlatMap<unsigned int, std::unique_ptr<AI_CFunction>, IdOps> facts;
    // action id -> signature record, owned.
    FlatMap<unsigned int, std::unique_ptr<AI_CFunction>, IdOps> actions;
    // constant id -> value list (never empty), owned.
    FlatMap<unsigned int, std::vector<int>, IdOps> constants;
    // built-in symbol id -> the constant that reuses its name.
    FlatMap<unsigned int, unsigned int, IdOps> shadows;
    // The next constant's id; only ever grows.
    unsigned int nextConstant = korvax::kConstantIds.first;
};

// Created on first use, so that registration from any static initialiser
// finds the tables ready; lives until the library is unloaded.
SymbolTable &Table()
{
    static SymbolTable table;
    return table;
}

// Every registration is all or nothing: it first makes whatever it needs
// (copies of the name, the record or value list, room in each table it
// writes), which may fail and changes nothing, and then commits, which
// cannot fail.

// A name ready to be interned: its copies for both tables, with room
// reserved in both.
struct PreparedName {
    Name key;
    std::string text;
};

PreparedName PrepareName(char const *pszName)
{
    std::string_view name = pszName ? pszName : "";
    PreparedName prepared{Name{std::string(name), HashOf(name)}, std::string(name)};
    SymbolTable &t = Table();
    t.names.Reserve(1);
    t.ids.Reserve(1);
    return prepared;
}

// Sets name -> id and id -> name, overwriting whatever either held; nothing
// else is tested (interning).
void Intern(unsigned int nSID, PreparedName &&name) noexcept
{
    SymbolTable &t = Table();
    t.names.Assign(std::move(name.key), unsigned(nSID));
    t.ids.Assign(unsigned(nSID), std::move(name.text));
    if (nSID < SymbolTable::kDirectIds)
        t.registered.set(nSID);
}

// The first half of removing one symbol: unregister the id and drop its
// name's entry from the name table. Returns whether the id was registered.
bool Unregister(unsigned int nSID) noexcept
{
    SymbolTable &t = Table();
    auto *entry = t.ids.Find(nSID);
    if (!entry)
        return false;
    t.names.Erase(std::string_view(entry->value));
    t.ids.Erase(nSID);
    if (nSID < SymbolTable::kDirectIds)
        t.registered.reset(nSID);
    return true;
}

bool InRange(unsigned int nSID, unsigned int first, unsigned int last)
{
    return nSID >= first && nSID <= last;
}

int Classify(unsigned int nSID, korvax::SymbolIdRange range)
{
    return InRange(nSID, range.first, range.last) && korvax::symbols::IsRegistered(nSID);
}

// Removing a class: unregister every id the table holds, then release and
// empty the table.
template <typename Map>
void DeleteClass(Map &map)
{
    map.ForEach([](auto const &entry) { Unregister(entry.key); });
    map.Clear();
}

} // namespace

bool korvax::symbols::IsRegistered(unsigned int nSID)
{
    SymbolTable const &t = Table();
    if (nSID < SymbolTable::kDirectIds)
        return t.registered.test(nSID);
    return t.ids.Find(nSID) != nullptr;
}

// ---------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------

std::vector<unsigned int> AI_SymbolsInRange(unsigned int nFirst, unsigned int nLast)
{
    std::vector<unsigned int> ids;
    Table().ids.ForEach([&](auto const &entry) {
        if (InRange(entry.key, nFirst, nLast))
            ids.push_back(entry.key);
    });
    std::sort(ids.begin(), ids.end());
    return ids;
}

unsigned int AI_Symbol(char const *pszName)
{
    if (!pszName)
        return 0;
    auto const *entry = Table().names.Find(std::string_view(pszName));
    return entry ? entry->value : 0;
}

std::string AI_String(unsigned int nSID)
{
    auto const *entry = Table().ids.Find(nSID);
    return entry ? entry->value : std::string();
}

AI_CFunction const *AI_Fact(unsigned int nSID)
{
    auto const *entry = Table().facts.Find(nSID);
    return entry ? entry->value.get() : nullptr;
}

AI_CFunction const *AI_Action(unsigned int nSID)
{
    auto const *entry = Table().actions.Find(nSID);
    return entry ? entry->value.get() : nullptr;
}

int AI_Constant(unsigned int nSID, int nIndex)
{
    auto const *entry = Table().constants.Find(nSID);
    if (!entry)
        return AI_NoValue;
    std::vector<int> const &values = entry->value;
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= values.size())
        return AI_NoValue;
    return values[static_cast<std::size_t>(nIndex)];
}

// ---------------------------------------------------------------------------
// Classification
// ---------------------------------------------------------------------------

int AI_IsFact(unsigned int nSID) { return Classify(nSID, korvax::kFactIds); }
int AI_IsAction(unsigned int nSID) { return Classify(nSID, korvax::kActionIds); }
int AI_IsDefine(unsigned int nSID) { return Classify(nSID, korvax::kDefineIds); }
int AI_IsParam(unsigned int nSID) { return Classify(nSID, korvax::kParamIds); }
int AI_IsConstant(unsigned int nSID) { return Classify(nSID, korvax::kConstantIds); }

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

void AI_AddFact(unsigned int nSID, char const *pszName, int nParam1,
                int nParam2, int nParam3, int nParam4, int nParam5,
                int nParam6)
{
    auto record = std::make_unique<AI_CFunction>(
        nSID, pszName, nParam1, nParam2, nParam3, nParam4, nParam5, nParam6);
    PreparedName name = PrepareName(pszName);
    SymbolTable &t = Table();
    t.facts.Reserve(1);
    Intern(nSID, std::move(name));
    t.facts.Assign(unsigned(nSID), std::move(record));
}

void AI_AddAction(unsigned int nSID, char const *pszName, int nParam1,
                  int nParam2, int nParam3, int nParam4, int nParam5,
                  int nParam6)
{
    auto record = std::make_unique<AI_CFunction>(
        nSID, pszName, nParam1, nParam2, nParam3, nParam4, nParam5, nParam6);
    PreparedName name = PrepareName(pszName);
    SymbolTable &t = Table();
    t.actions.Reserve(1);
    Intern(nSID, std::move(name));
    t.actions.Assign(unsigned(nSID), std::move(record));
}

void korvax::symbols::AddFunction(bool bFact, unsigned int nSID, std::string const &name,
                                  std::vector<int> params)
{
    auto record = std::make_unique<AI_CFunction>(nSID, name.c_str(), params);
    PreparedName prepared = PrepareName(name.c_str());
    SymbolTable &t = Table();
    auto &table = bFact ? t.facts : t.actions;
    table.Reserve(1);
    Intern(nSID, std::move(prepared));
    table.Assign(unsigned(nSID), std::move(record));
}

void AI_AddDefine(unsigned int nSID, char const *pszName)
{
    Intern(nSID, PrepareName(pszName));
}

void AI_AddParam(unsigned int nSID, char const *pszName)
{
    Intern(nSID, PrepareName(pszName));
}

unsigned int AI_AddConstant(char const *pszName, int nValue)
{
    std::vector<int> values{nValue};
    PreparedName name = PrepareName(pszName);
    SymbolTable &t = Table();
    t.constants.Reserve(1);
    const unsigned int nSID = t.nextConstant;
    Intern(nSID, std::move(name));
    t.constants.Assign(unsigned(nSID), std::move(values));
    ++t.nextConstant;
    return nSID;
}

unsigned int AI_AddShadowConstant(unsigned int nBuiltinSID, int nValue)
{
    std::vector<int> values{nValue};
    SymbolTable &t = Table();
    std::string name = AI_String(nBuiltinSID);
    t.ids.Reserve(1);
    t.constants.Reserve(1);
    t.shadows.Reserve(1);
    const unsigned int nSID = t.nextConstant;
    t.ids.Assign(unsigned(nSID), std::move(name));
    if (nSID < SymbolTable::kDirectIds)
        t.registered.set(nSID);
    t.constants.Assign(unsigned(nSID), std::move(values));
    t.shadows.Assign(unsigned(nBuiltinSID), unsigned(nSID));
    ++t.nextConstant;
    return nSID;
}

unsigned int AI_ShadowConstant(unsigned int nBuiltinSID)
{
    auto const *entry = Table().shadows.Find(nBuiltinSID);
    return entry ? entry->value : 0;
}

void AI_AddConstantValue(unsigned int nSID, int nValue)
{
    // push_back leaves the list as it was when it fails.
    if (auto *entry = Table().constants.Find(nSID))
        entry->value.push_back(nValue);
}

// ---------------------------------------------------------------------------
// Removal
// ---------------------------------------------------------------------------

// The id's class is not tested: any of the five removes any registered id.

int AI_DeleteFact(unsigned int nSID)
{
    if (!Unregister(nSID))
        return 0;
    Table().facts.Erase(nSID);
    return 1;
}

int AI_DeleteAction(unsigned int nSID)
{
    if (!Unregister(nSID))
        return 0;
    Table().actions.Erase(nSID);
    return 1;
}

int AI_DeleteDefine(unsigned int nSID) { return Unregister(nSID) ? 1 : 0; }

int AI_DeleteParam(unsigned int nSID) { return Unregister(nSID) ? 1 : 0; }

namespace {

// A constant that reuses a symbol's name never had the name: removing it
// leaves the name to the symbol.
bool UnregisterShadow(unsigned int nSID) noexcept
{
    SymbolTable &t = Table();
    if (nSID < SymbolTable::kDirectIds)
        t.registered.reset(nSID);
    return t.ids.Erase(nSID);
}

} // namespace

int AI_DeleteConstant(unsigned int nSID)
{
    SymbolTable &t = Table();
    unsigned int nShadowed = 0;
    t.shadows.ForEach([&](auto const &entry) {
        if (entry.value == nSID)
            nShadowed = entry.key;
    });
    if (nShadowed) {
        t.shadows.Erase(nShadowed);
        t.constants.Erase(nSID);
        return UnregisterShadow(nSID) ? 1 : 0;
    }
    if (!Unregister(nSID))
        return 0;
    t.constants.Erase(nSID);
    return 1;
}

void AI_DeleteFacts() { DeleteClass(Table().facts); }

void AI_DeleteActions() { DeleteClass(Table().actions); }

void AI_DeleteConstants()
{
    SymbolTable &t = Table();
    // Their ids first, so that removing the class leaves the names alone.
    t.shadows.ForEach([](auto const &entry) { UnregisterShadow(entry.value); });
    t.shadows.Clear();
    DeleteClass(t.constants);
}

void AI_DeleteAll()
{
    const korvax::StateLock lock;
    AI_DeleteFacts();
    AI_DeleteActions();
    AI_DeleteConstants();
    SymbolTable &t = Table();
    t.ids.Clear();
    t.registered.reset();
    t.names.Clear();
    // The next-constant counter keeps its value.
}
