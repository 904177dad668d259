#include "korvax/parser/suggestions_p.h"

#include <algorithm>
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
