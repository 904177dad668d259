// SPDX-License-Identifier: MIT
#include "korvax/strategy/constanttable.h"

// Keeps two structures in step: a hash map that owns the entries and answers lookups, and bucket
// chains that link the same entries in walk order. Append links a new entry at its bucket's head,
// and Remove unlinks it before the map frees it. Clear empties both, since the heads would
// otherwise dangle.
const std::vector<int> *AI_CConstantTable::Find(unsigned int id) const
{
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : &it->second.m_values;
}

void AI_CConstantTable::Append(unsigned int id, int value)
{
    auto [it, inserted] = m_entries.try_emplace(id, id);
    Entry &entry = it->second;
    if (inserted) {
        // Ids 16 and 300 share bucket 1, as 300 >> 4 is 18 and 18 % 17 is 1.
        Entry *&head = m_heads[BucketOf(id)];
        entry.m_next = head;
        if (head)
            head->m_prev = &entry;
        head = &entry;
    }
    try {
        entry.m_values.push_back(value);
    } catch (...) {
        // An entry always holds at least one value: undo the insertion.
        if (inserted)
            Remove(id);
        throw;
    }
}

bool AI_CConstantTable::Remove(unsigned int id)
{
    auto it = m_entries.find(id);
    if (it == m_entries.end())
        return false;
    Entry &entry = it->second;
    if (entry.m_prev)
        entry.m_prev->m_next = entry.m_next;
    else
        m_heads[BucketOf(id)] = entry.m_next;
    if (entry.m_next)
        entry.m_next->m_prev = entry.m_prev;
    m_entries.erase(it);
    return true;
}

void AI_CConstantTable::DestroyValues()
{
    // Swapping with an empty temporary frees the storage, which clear() would keep. Find then
    // returns an empty vector, not null.
    for (auto &[id, entry] : m_entries)
        std::vector<int>().swap(entry.m_values);
}

void AI_CConstantTable::Clear()
{
    m_entries.clear();
    for (Entry *&head : m_heads)
        head = nullptr;
}
