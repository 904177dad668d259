// SPDX-License-Identifier: MIT
#ifndef KORVAX_STRATEGY_CONSTANTTABLE_H
#define KORVAX_STRATEGY_CONSTANTTABLE_H

#include "korvax/base/export.h"

#include <cstddef>
#include <iterator>
#include <unordered_map>
#include <vector>

// The strategy's constant table: constant id -> the values it received, in
// the order they were added. The table owns its entries and their arrays.
//
// Lookups are O(1) (a hash map), but the walk order is the one the results
// and the pretty-print show: 17 buckets in ascending order, the bucket of an
// id being (id >> 4) % 17, and within a bucket the most recently inserted
// entry first. An entry is inserted when its id receives its first value and
// keeps its place until it is removed.
class KORVAX_API AI_CConstantTable {
public:
    static constexpr unsigned int kBuckets = 17;
    static constexpr unsigned int BucketOf(unsigned int id) { return (id >> 4) % kBuckets; }

    // One entry: the constant id and its values. Entries are linked into
    // their bucket's chain, newest first.
    class Entry {
    public:
        explicit Entry(unsigned int id) : m_id(id) {}
        unsigned int GetID() const { return m_id; }
        const std::vector<int> &GetValues() const { return m_values; }

    private:
        friend class AI_CConstantTable;
        unsigned int m_id;
        std::vector<int> m_values;
        Entry *m_prev = nullptr;
        Entry *m_next = nullptr;
    };

    // Walks the entries in the table's walk order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry *;
        using reference = const Entry &;

        const_iterator() = default;
        reference operator*() const { return *m_entry; }
        pointer operator->() const { return m_entry; }
        const_iterator &operator++()
        {
            m_entry = m_entry->m_next;
            if (!m_entry)
                SkipEmptyBuckets(m_bucket + 1);
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b)
        {
            return a.m_entry == b.m_entry;
        }

    private:
        friend class AI_CConstantTable;
        const_iterator(const AI_CConstantTable *table, unsigned int bucket) : m_table(table)
        {
            SkipEmptyBuckets(bucket);
        }
        void SkipEmptyBuckets(unsigned int bucket)
        {
            for (m_bucket = bucket; m_bucket < kBuckets; ++m_bucket)
                if ((m_entry = m_table->m_heads[m_bucket]) != nullptr)
                    return;
            m_entry = nullptr;
        }
        const AI_CConstantTable *m_table = nullptr;
        const Entry *m_entry = nullptr;
        unsigned int m_bucket = kBuckets;
    };

    AI_CConstantTable() = default;
    AI_CConstantTable(const AI_CConstantTable &) = delete;
    AI_CConstantTable &operator=(const AI_CConstantTable &) = delete;
    ~AI_CConstantTable() = default;

    // The values of id, or null when id has no entry.
    const std::vector<int> *Find(unsigned int id) const;

    // Appends value to id's values, inserting the entry (at the head of its
    // bucket) when id has none.
    void Append(unsigned int id, int value);

    // Removes id's entry with its values; whether there was one.
    bool Remove(unsigned int id);

    // Frees every entry's values, leaving the entries (and the walk) in place.
    void DestroyValues();

    // Removes every entry.
    void Clear();

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    // The number of entries, as the results show it.
    int GetCount() const { return static_cast<int>(m_entries.size()); }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(); }

private:
    // Entries live in the map (its nodes never move); the bucket chains
    // link them in walk order.
    std::unordered_map<unsigned int, Entry> m_entries;
    Entry *m_heads[kBuckets] = {};
};

#endif
