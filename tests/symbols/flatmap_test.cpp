// SPDX-License-Identifier: MIT
// The symbol table's flat hash map against std::map under random inserts,
// overwrites and erases, with hashes that collide on purpose so that runs
// of neighbouring slots form, wrap round the end and are cut by erases.

#include "korvax/symbols/flatmap_p.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>

namespace {

// The inverse of the map's multiplier modulo 2^64 (Newton's iteration).
constexpr std::uint64_t Inverse(std::uint64_t k)
{
    std::uint64_t x = k;
    for (int i = 0; i < 6; ++i)
        x *= 2 - k * x;
    return x;
}
constexpr std::uint64_t kInverse = Inverse(0x9E3779B97F4A7C15ull);

// Few distinct hashes, so most keys share their home slot with others; a
// third of the keys have their home in the last slot whatever the size (the
// multiplied hash is just below 2^64), so their runs wrap round to the
// first slots.
struct CollidingOps {
    static std::uint64_t Hash(unsigned int key) noexcept
    {
        return key % 3 == 0 ? (0 - std::uint64_t(key / 3 + 1)) * kInverse : key % 61;
    }
    static bool Equal(unsigned int stored, unsigned int key, std::uint64_t) noexcept
    {
        return stored == key;
    }
};

using Map = korvax::symbols::FlatMap<unsigned int, std::string, CollidingOps>;

void ExpectSame(const Map &map, const std::map<unsigned int, std::string> &reference)
{
    ASSERT_EQ(map.Size(), reference.size());
    for (const auto &[key, value] : reference) {
        const auto *entry = map.Find(key);
        ASSERT_NE(entry, nullptr) << key;
        EXPECT_EQ(entry->value, value);
    }
    std::size_t visited = 0;
    map.ForEach([&](const Map::Entry &entry) {
        ++visited;
        auto it = reference.find(entry.key);
        ASSERT_NE(it, reference.end()) << entry.key;
        EXPECT_EQ(entry.value, it->second);
    });
    EXPECT_EQ(visited, reference.size());
}

TEST(FlatMap, AgreesWithAnOrderedMap)
{
    std::mt19937 random(12345);
    Map map;
    std::map<unsigned int, std::string> reference;
    for (int step = 0; step < 20000; ++step) {
        const unsigned int key = random() % 200;
        switch (random() % 3) {
        case 0:
        case 1: {
            std::string value = "v" + std::to_string(step);
            map.Reserve(1);
            map.Assign(unsigned(key), std::string(value));
            reference[key] = value;
            break;
        }
        default:
            EXPECT_EQ(map.Erase(key), reference.erase(key) == 1) << key;
            EXPECT_EQ(map.Find(key), nullptr);
        }
        if (step % 1000 == 0)
            ExpectSame(map, reference);
    }
    ExpectSame(map, reference);
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_EQ(map.Find(3u), nullptr);
}

} // namespace
