// SPDX-License-Identifier: MIT
#include "korvax/parser/suggestions_p.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(const std::string &text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

// The edit distance of a and b, a swap of two neighbouring letters counting
// as one edit (the optimal string alignment distance), or nLimit + 1 when it
// exceeds nLimit.
std::size_t Distance(std::string_view a, std::string_view b, std::size_t nLimit)
{
    const std::size_t na = a.size(), nb = b.size();
    if ((na > nb ? na - nb : nb - na) > nLimit)
        return nLimit + 1;
    std::vector<std::size_t> before(nb + 1), row(nb + 1), next(nb + 1);
    for (std::size_t j = 0; j <= nb; ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= na; ++i) {
        next[0] = i;
        std::size_t best = next[0];
        for (std::size_t j = 1; j <= nb; ++j) {
            const std::size_t substitute = row[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            next[j] = std::min({substitute, row[j] + 1, next[j - 1] + 1});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                next[j] = std::min(next[j], before[j - 2] + 1);
            best = std::min(best, next[j]);
        }
        if (best > nLimit)
            return nLimit + 1;
        std::swap(before, row);
        std::swap(row, next);
    }
    return std::min(row[nb], nLimit + 1);
}

bool HasLower(const std::string &text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool HasUpper(const std::string &text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The runs of digits of a name, in order.
std::vector<std::string_view> Numbers(std::string_view text)
{
    std::vector<std::string_view> runs;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        runs.push_back(text.substr(start, i - start));
    }
    return runs;
}

std::vector<std::string_view> Parts(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t dash = text.find('-', start);
        parts.push_back(text.substr(start, dash == std::string_view::npos ? dash : dash - start));
        if (dash == std::string_view::npos)
            return parts;
        start = dash + 1;
    }
}

// Whether a candidate within the edit budget is a likely meaning of the
// name rather than another word: it keeps the name's numbers, its way of
// writing letters (a lower-case name is not a capitals one with other
// letters), and every hyphen-separated part is a typo of the candidate's
// (one edit, two in a part of ten letters or more), not a word of its own.
bool Plausible(const std::string &name, const std::string &lowerName, const std::string &candidate,
               const std::string &lowerCandidate)
{
    if (lowerName == lowerCandidate)
        return true;
    if (Numbers(name) != Numbers(candidate))
        return false;
    const bool nameLower = HasLower(name) && !HasUpper(name);
    const bool nameUpper = HasUpper(name) && !HasLower(name);
    const bool candidateLower = HasLower(candidate) && !HasUpper(candidate);
    const bool candidateUpper = HasUpper(candidate) && !HasLower(candidate);
    if ((nameLower && candidateUpper) || (nameUpper && candidateLower))
        return false;
    const std::vector<std::string_view> a = Parts(lowerName), b = Parts(lowerCandidate);
    if (a.size() != b.size())
        return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::size_t limit = a[i].size() >= 10 ? 2 : 1;
        if (Distance(a[i], b[i], limit) > limit)
            return false;
    }
    return true;
}

} // namespace

bool AI_IsShortCapitalsName(const std::string &name)
{
    return name.size() <= 6 && HasUpper(name) && !HasLower(name);
}

std::vector<std::string> AI_NearestNames(const std::string &name,
                                         const std::vector<std::string> &candidates,
                                         std::size_t nMax)
{
    const std::string lower = Lowered(name);
    const std::size_t nLimit = std::min<std::size_t>(2, name.size() / 3);
    std::vector<std::pair<std::size_t, const std::string *>> near;
    for (const std::string &candidate : candidates) {
        if (candidate == name)
            continue;
        const std::string lowerCandidate = Lowered(candidate);
        const std::size_t d = Distance(lower, lowerCandidate, nLimit);
        if (d <= nLimit && Plausible(name, lower, candidate, lowerCandidate))
            near.emplace_back(d, &candidate);
    }
    std::sort(near.begin(), near.end(), [](const auto &x, const auto &y) {
        return x.first != y.first ? x.first < y.first : *x.second < *y.second;
    });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < near.size() && names.size() < nMax; ++i)
        if (names.empty() || names.back() != *near[i].second)
            names.push_back(*near[i].second);
    return names;
}

namespace {

constexpr std::uint64_t kBase = 0x100000001B3ull;

std::uint64_t Mix(std::uint64_t hash, std::size_t length)
{
    std::uint64_t x = hash ^ (static_cast<std::uint64_t>(length) * 0x9E3779B97F4A7C15ull);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return x | 1; // never 0
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The hashes of every form of the text with up to nDeletions characters left
// out (letter case ignored), from prefix hashes: each in constant time.
// Digits are never left out: a suggestion keeps the name's numbers, and
// numbered names (GOAL-1 ... GOAL-400) would otherwise share their forms by
// the hundred.
template <class Each>
void EachForm(std::string_view text, std::size_t nDeletions, Each each)
{
    const std::size_t n = text.size();
    // Names are short: the prefix hashes stay on the stack unless one is not.
    constexpr std::size_t kShort = 64;
    std::uint64_t aPrefix[kShort + 1], aPower[kShort + 1];
    std::vector<std::uint64_t> longPrefix, longPower;
    std::uint64_t *prefix = aPrefix, *power = aPower;
    if (n > kShort) {
        longPrefix.resize(n + 1);
        longPower.resize(n + 1);
        prefix = longPrefix.data();
        power = longPower.data();
    }
    prefix[0] = 0;
    power[0] = 1;
    for (std::size_t i = 0; i < n; ++i) {
        prefix[i + 1] = prefix[i] * kBase + static_cast<unsigned char>(Lower(text[i])) + 1;
        power[i + 1] = power[i] * kBase;
    }
    auto piece = [&](std::size_t from, std::size_t to) { return prefix[to] - prefix[from] * power[to - from]; };
    each(Mix(prefix[n], n));
    if (nDeletions < 1)
        return;
    for (std::size_t i = 0; i < n; ++i) {
        if (IsDigit(text[i]))
            continue;
        each(Mix(piece(0, i) * power[n - i - 1] + piece(i + 1, n), n - 1));
        if (nDeletions < 2)
            continue;
        for (std::size_t j = i + 1; j < n; ++j)
            if (!IsDigit(text[j]))
                each(Mix((piece(0, i) * power[j - i - 1] + piece(i + 1, j)) * power[n - j - 1] +
                             piece(j + 1, n),
                         n - 2));
    }
}

// How many forms EachForm gives with two characters left out.
std::size_t FormCount(std::string_view text)
{
    std::size_t nLetters = 0;
    for (char c : text)
        nLetters += IsDigit(c) ? 0 : 1;
    return 1 + nLetters + nLetters * (nLetters - (nLetters > 0 ? 1 : 0)) / 2;
}

// What the index keeps of a form's hash: its slot, the filter's bit and the
// check of an entry found are all taken from it, so the table can grow
// without the forms' full hashes.
std::uint32_t TagOf(std::uint64_t hash)
{
    return static_cast<std::uint32_t>(hash >> 32) ^ static_cast<std::uint32_t>(hash);
}

} // namespace

void AI_CNameIndex::AddAll(const std::vector<std::pair<std::string, unsigned int>> &names)
{
    std::size_t nForms = m_nEntries;
    for (const auto &entry : names)
        nForms += FormCount(entry.first);
    Reserve(nForms);
    for (const auto &[name, nId] : names)
        Add(name, nId);
}

void AI_CNameIndex::Add(std::string_view name, unsigned int nId)
{
    EachForm(name, 2, [&](std::uint64_t hash) { Insert(hash, nId); });
}

void AI_CNameIndex::Insert(std::uint64_t hash, unsigned int nId)
{
    InsertTag(TagOf(hash), nId);
}

void AI_CNameIndex::InsertTag(std::uint32_t tag, unsigned int nId)
{
    if ((m_nEntries + 1) * 2 > m_slots.size())
        Reserve(std::max<std::size_t>(512, m_nEntries * 2));
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = tag & mask;
    while (m_slots[i].id != 0) {
        if (m_slots[i].tag == tag && m_slots[i].id == nId)
            return; // the same form twice (a doubled letter)
        i = (i + 1) & mask;
    }
    m_slots[i] = {tag, nId};
    ++m_nEntries;
    const std::uint64_t bit = tag & (m_filter.size() * 64 - 1);
    m_filter[bit / 64] |= std::uint64_t(1) << (bit % 64);
}

void AI_CNameIndex::Reserve(std::size_t nEntries)
{
    std::size_t nSlots = 1024;
    while (nSlots < nEntries * 2)
        nSlots *= 2;
    if (nSlots <= m_slots.size())
        return;
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(nSlots, Slot{0, 0});
    // Four bits per slot: at most one in eight set.
    m_filter.assign(m_slots.size() * 4 / 64, 0);
    m_nEntries = 0;
    for (const Slot &slot : old)
        if (slot.id != 0)
            InsertTag(slot.tag, slot.id);
}
std::vector<unsigned int> AI_CNameIndex::Near(std::string_view name, std::size_t nLimit) const
{
    std::vector<unsigned int> ids;
    if (m_slots.empty())
        return ids;
    const std::size_t mask = m_slots.size() - 1;
    const std::uint64_t bits = m_filter.size() * 64 - 1;
    EachForm(name, std::min<std::size_t>(nLimit, 2), [&](std::uint64_t hash) {
        const std::uint32_t tag = TagOf(hash);
        const std::uint64_t bit = tag & bits;
        if (!(m_filter[bit / 64] >> (bit % 64) & 1))
            return;
        for (std::size_t i = tag & mask; m_slots[i].id != 0; i = (i + 1) & mask)
            if (m_slots[i].tag == tag)
                ids.push_back(m_slots[i].id);
    });
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}
