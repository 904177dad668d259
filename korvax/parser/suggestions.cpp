/*
 * Ranks candidate names by closeness to a given one. Both sides are lowercased and compared by a
 * bounded edit distance. Those within the bound are sorted, then copied out without repeats up to
 * the caller's maximum.
 */
#include "korvax/parser/suggestions_p.h"

#include <algorithm>
#include <cstdlib>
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

// The edit distance of a and b, or nLimit + 1 when it exceeds nLimit.
std::size_t Distance(const std::string &a, const std::string &b, std::size_t nLimit)
{
    const std::size_t na = a.size(), nb = b.size();
    // Each extra character costs at least one edit, so a larger length gap is rejected without
    // filling the table.
    if ((na > nb ? na - nb : nb - na) > nLimit)
        return nLimit + 1;
    std::vector<std::size_t> row(nb + 1), next(nb + 1);
    for (std::size_t j = 0; j <= nb; ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= na; ++i) {
        next[0] = i;
        std::size_t best = next[0];
        for (std::size_t j = 1; j <= nb; ++j) {
            const std::size_t substitute = row[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            next[j] = std::min({substitute, row[j] + 1, next[j - 1] + 1});
            best = std::min(best, next[j]);
        }
        // Later rows build on this one and cannot have a smaller minimum, so the limit is already
        // exceeded.
        if (best > nLimit)
            return nLimit + 1;
        std::swap(row, next);
    }
    return std::min(row[nb], nLimit + 1);
}

} // namespace

std::vector<std::string> AI_NearestNames(const std::string &name,
                                         const std::vector<std::string> &candidates,
                                         std::size_t nMax)
{
    const std::string lower = Lowered(name);
    // Integer division: 2 characters allow 0 edits, so only case variants match; 5 allow 1, and 6
    // or more allow 2.
    const std::size_t nLimit = std::min<std::size_t>(2, name.size() / 3);
    std::vector<std::pair<std::size_t, const std::string *>> near;
    for (const std::string &candidate : candidates) {
        if (candidate == name)
            continue;
        const std::size_t d = Distance(lower, Lowered(candidate), nLimit);
        if (d <= nLimit)
            near.emplace_back(d, &candidate);
    }
    std::sort(near.begin(), near.end(), [](const auto &x, const auto &y) {
        return x.first != y.first ? x.first < y.first : *x.second < *y.second;
    });
    std::vector<std::string> names;
    // Equal strings have equal distances and sort side by side, so comparing with the last name
    // kept drops every repeat.
    for (std::size_t i = 0; i < near.size() && names.size() < nMax; ++i)
        if (names.empty() || names.back() != *near[i].second)
            names.push_back(*near[i].second);
    return names;
}
