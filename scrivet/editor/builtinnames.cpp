// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/builtinnames.h"

#include "korvax/base/statelock.h"
#include "korvax/symbols/symbols.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Copies the built-in symbol names into a table once and answers both lookups from that copy.
// Whichever call reaches Names() first builds it under the library's lock; later lookups only read
// it and do not take that lock.
struct CBuiltinNames
{
    CBuiltinNames()
    {
        // Defines, facts, actions and parameter symbols.
        constexpr korvax::SymbolIdRange ranges[] = {korvax::kDefineIds, korvax::kFactIds, korvax::kActionIds,
                                                    korvax::kParamIds};
        const korvax::StateLock lock;
        for (const auto &[first, last] : ranges)
            for (unsigned int id = first; id <= last; ++id)
                if (std::string name = AI_String(id); !name.empty())
                    storage.emplace_back(std::move(name), id);
        // Views are taken only once storage has stopped growing, since a reallocation would move
        // short strings and leave views dangling. For a repeated name, emplace keeps the first id.
        for (const auto &[name, id] : storage)
            names.emplace(name, id);
    }

    std::vector<std::pair<std::string, unsigned int>> storage;
    std::unordered_map<std::string_view, unsigned int> names; // views into storage
};

const CBuiltinNames &Names()
{
    // Initialisation of a local static runs once even when threads race here.
    static const CBuiltinNames names;
    return names;
}

} // namespace

bool IsBuiltinName(std::string_view name)
{
    return Names().names.count(name) != 0;
}

unsigned int BuiltinId(std::string_view name)
{
    const auto &names = Names().names;
    const auto it = names.find(name);
    return it == names.end() ? 0 : it->second;
}

void CaptureBuiltinNames()
{
    Names();
}
