// SPDX-License-Identifier: MIT
#ifndef KORVAX_PARSER_SUGGESTIONS_P_H
#define KORVAX_PARSER_SUGGESTIONS_P_H

// "Did you mean": the candidates nearest to a name that was not accepted
// (internal to korvax/parser).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// At most nMax candidates near name, nearest first: those that differ from
// it only in letter case, then those within an edit distance (insertions,
// deletions, substitutions, swaps of two neighbouring letters; letter case
// ignored) of at most 2 and at most a third of the name's length; equally
// near ones in byte order. The name itself is never among them, nor a
// candidate that changes a number in the name, writes in capitals what the
// name writes in lower case (or the reverse), or replaces a hyphen-separated
// part by another word (more than one edit in a part, two in a part of ten
// letters or more).
// Whether a name is short (at most six characters) and written in
// capitals: such a name is a constant of the author's, and no constant of
// the strategy is offered for it.
bool AI_IsShortCapitalsName(const std::string &name);

std::vector<std::string> AI_NearestNames(const std::string &name,
                                         const std::vector<std::string> &candidates,
                                         std::size_t nMax = 3);

// The names a parse may suggest, indexed so that those near a name are found
// without comparing it with every one: each name is filed under every form
// it takes with up to two characters left out (letter case ignored; digits
// are never left out), and a name within two edits of another that keeps its
// numbers shares such a form with it. The time to find the names near one
// grows with its length, not with the number of names.
class AI_CNameIndex {
public:
    // Names added together, with room made for all of them at once.
    void AddAll(const std::vector<std::pair<std::string, unsigned int>> &names);
    void Add(std::string_view name, unsigned int nId);
    // The ids of every name within nLimit (at most 2) edits of name, and
    // some others sharing a form by chance; each once, ascending.
    std::vector<unsigned int> Near(std::string_view name, std::size_t nLimit) const;
    bool Empty() const { return m_nEntries == 0; }

private:
    // A form's hash is its slot (low bits) and its tag (high bits): two
    // forms with the same slot and tag are taken for one, which at worst
    // offers a name that the caller's distance check then refuses.
    struct Slot {
        std::uint32_t tag;
        unsigned int id; // 0: empty
    };
    void Insert(std::uint64_t hash, unsigned int nId);
    void InsertTag(std::uint32_t tag, unsigned int nId);
    // Room for nEntries entries in all, at most half the slots full.
    void Reserve(std::size_t nEntries);
    std::vector<Slot> m_slots;
    std::size_t m_nEntries = 0;
    // Four bits per slot, one set for every hash filed: most forms of
    // a name asked about are filed under no name, and this small table,
    // unlike the slots, stays in the cache.
    std::vector<std::uint64_t> m_filter;
};

#endif
