// SPDX-License-Identifier: MIT
#ifndef KORVAX_SYMBOLS_FLATMAP_P_H
#define KORVAX_SYMBOLS_FLATMAP_P_H

// Internal to korvax/symbols: not installed, not exported.
//
// A hash map over one flat array of slots with linear probing, for the
// symbol table: a lookup hashes once and reads neighbouring slots, with no
// node to follow. At most half the slots are used; an erase shifts the
// entries after it back, so there are no tombstones.
//
// Every allocation happens in Reserve. Once room is reserved, Assign
// allocates nothing and cannot fail, which lets a registration that writes
// several tables reserve in all of them first and then commit.
//
// KeyOps provides, for the stored key and every type a lookup passes:
//   static std::uint64_t Hash(const Lookup &);
//   static bool Equal(const Key &stored, const Lookup &, std::uint64_t hash);

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace korvax::symbols {

template <class Key, class Value, class KeyOps>
class FlatMap {
public:
    struct Entry {
        Key key;
        Value value;
    };

    FlatMap() = default;
    FlatMap(const FlatMap &) = delete;
    FlatMap &operator=(const FlatMap &) = delete;

    std::size_t Size() const noexcept { return m_size; }

    template <class Lookup>
    Entry *Find(const Lookup &key) noexcept
    {
        const std::size_t i = IndexOf(key);
        return i == kNone ? nullptr : &*m_slots[i];
    }

    template <class Lookup>
    const Entry *Find(const Lookup &key) const noexcept
    {
        const std::size_t i = IndexOf(key);
        return i == kNone ? nullptr : &*m_slots[i];
    }

    // Makes room for n more entries; the map is unchanged when it throws.
    void Reserve(std::size_t n)
    {
        const std::size_t needed = (m_size + n) * 2;
        if (needed <= m_capacity)
            return;
        std::size_t capacity = m_capacity ? m_capacity : 16;
        while (capacity < needed)
            capacity *= 2;
        Rehash(capacity);
    }

    // Sets the key's value, inserting the key when it is new. Needs room
    // reserved for a new key; then it cannot fail.
    void Assign(Key &&key, Value &&value) noexcept
    {
        const std::uint64_t hash = KeyOps::Hash(key);
        std::size_t i = Home(hash);
        for (; m_slots[i]; i = Next(i)) {
            if (KeyOps::Equal(m_slots[i]->key, key, hash)) {
                m_slots[i]->value = std::move(value);
                return;
            }
        }
        m_slots[i].emplace(Entry{std::move(key), std::move(value)});
        ++m_size;
    }

    // Removes the key's entry; whether there was one.
    template <class Lookup>
    bool Erase(const Lookup &key) noexcept
    {
        std::size_t hole = IndexOf(key);
        if (hole == kNone)
            return false;
        m_slots[hole].reset();
        --m_size;
        // Moves back every later entry of the run that the hole would cut
        // off from its home slot.
        for (std::size_t i = Next(hole); m_slots[i]; i = Next(i)) {
            const std::size_t home = Home(KeyOps::Hash(m_slots[i]->key));
            const bool reachable =
                hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
            if (reachable)
                continue;
            m_slots[hole] = std::move(m_slots[i]);
            m_slots[i].reset();
            hole = i;
        }
        return true;
    }

    void Clear() noexcept
    {
        for (std::size_t i = 0; i < m_capacity; ++i)
            m_slots[i].reset();
        m_size = 0;
    }

    template <class Function>
    void ForEach(Function function) const
    {
        for (std::size_t i = 0; i < m_capacity; ++i)
            if (m_slots[i])
                function(*m_slots[i]);
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    template <class Lookup>
    std::size_t IndexOf(const Lookup &key) const noexcept
    {
        if (m_size == 0)
            return kNone;
        const std::uint64_t hash = KeyOps::Hash(key);
        for (std::size_t i = Home(hash);; i = Next(i)) {
            if (!m_slots[i])
                return kNone;
            if (KeyOps::Equal(m_slots[i]->key, key, hash))
                return i;
        }
    }

    // The multiplier spreads keys whose hashes differ only in their high or
    // low bits (consecutive ids) over the whole array.
    std::size_t Home(std::uint64_t hash) const noexcept
    {
        return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    std::size_t Next(std::size_t i) const noexcept { return (i + 1) & (m_capacity - 1); }

    void Rehash(std::size_t capacity)
    {
        auto slots = std::make_unique<std::optional<Entry>[]>(capacity);
        std::unique_ptr<std::optional<Entry>[]> old = std::exchange(m_slots, std::move(slots));
        const std::size_t oldCapacity = std::exchange(m_capacity, capacity);
        m_shift = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1)
            --m_shift;
        m_size = 0;
        for (std::size_t i = 0; i < oldCapacity; ++i)
            if (old[i])
                Assign(std::move(old[i]->key), std::move(old[i]->value));
    }

    std::unique_ptr<std::optional<Entry>[]> m_slots;
    std::size_t m_capacity = 0; // a power of two, or 0
    unsigned m_shift = 64;
    std::size_t m_size = 0;
};

} // namespace korvax::symbols

#endif
