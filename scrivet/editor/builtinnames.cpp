#include "scrivet/editor/builtinnames.h"

#include "korvax/service/service.h"
#include "korvax/symbols/symbols.h"

#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

struct CBuiltinNames
{
    CBuiltinNames()
    {
        // The id ranges of defines, facts, actions and parameter symbols.
        constexpr std::pair<unsigned int, unsigned int> ranges[] = {
            {100, 699}, {1100, 3499}};
        std::lock_guard<std::mutex> lock(korvax::service::VocabularyMutex());
        for (const auto &[first, last] : ranges)
            for (unsigned int id = first; id <= last; ++id)
                if (std::string name = AI_String(id); !name.empty())
                    storage.push_back(std::move(name));
        for (const std::string &name : storage)
            names.insert(name);
    }

    std::vector<std::string> storage;
    std::unordered_set<std::string_view> names; // views into storage
};

const CBuiltinNames &Names()
{
    static const CBuiltinNames names;
    return names;
}

} // namespace

bool IsBuiltinName(std::string_view name)
{
    return Names().names.count(name) != 0;
}

void CaptureBuiltinNames()
{
    Names();
}
