// SPDX-License-Identifier: MIT
#include "unifieddiff.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace korvaxformat {

namespace {

constexpr std::size_t kContext = 3;
// Beyond this many differences a diff is written without looking for the
// fewest.
constexpr std::ptrdiff_t kMaxDifferences = 4096;

// The lines of a text, each with its line end.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, next - at));
        at = next;
    }
    return lines;
}

enum class Op : char { same = ' ', removed = '-', added = '+' };

// The shortest edit script (Myers' greedy algorithm), from its end back.
// Formatting changes few lines of a text, so the number of differences D is
// small and the O((N + M) D) time and O(D^2) memory stay low; the common
// head and tail are taken off first.
std::vector<Op> Script(const std::vector<std::string_view> &a, const std::vector<std::string_view> &b)
{
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const auto n = static_cast<std::ptrdiff_t>(a.size() - head - tail);
    const auto m = static_cast<std::ptrdiff_t>(b.size() - head - tail);
    auto A = [&](std::ptrdiff_t i) { return a[head + static_cast<std::size_t>(i)]; };
    auto B = [&](std::ptrdiff_t j) { return b[head + static_cast<std::size_t>(j)]; };

    const std::ptrdiff_t max = std::min(n + m, kMaxDifferences);
    std::vector<std::ptrdiff_t> v(static_cast<std::size_t>(2 * max + 3), 0);
    const std::ptrdiff_t offset = max + 1;
    // trace[d]: v for the diagonals -d..d as it stood before step d.
    std::vector<std::vector<std::ptrdiff_t>> trace;
    std::ptrdiff_t found = -1;
    for (std::ptrdiff_t d = 0; d <= max && found < 0; ++d) {
        trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
        for (std::ptrdiff_t k = -d; k <= d; k += 2) {
            std::ptrdiff_t x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]))
                                   ? v[offset + k + 1]
                                   : v[offset + k - 1] + 1;
            std::ptrdiff_t y = x - k;
            while (x < n && y < m && A(x) == B(y))
                ++x, ++y;
            v[offset + k] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    std::vector<Op> middle;
    if (found < 0) {
        // Too many differences to find the fewest: all of one, then the other.
        middle.assign(static_cast<std::size_t>(m), Op::added);
        middle.insert(middle.end(), static_cast<std::size_t>(n), Op::removed);
    }
    std::ptrdiff_t x = found < 0 ? 0 : n, y = found < 0 ? 0 : m;
    for (std::ptrdiff_t d = found; d > 0; --d) {
        const std::vector<std::ptrdiff_t> &w = trace[static_cast<std::size_t>(d)];
        auto at = [&](std::ptrdiff_t k) { return w[static_cast<std::size_t>(k + d)]; };
        const std::ptrdiff_t k = x - y;
        const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
        const std::ptrdiff_t prevK = down ? k + 1 : k - 1;
        const std::ptrdiff_t prevX = at(prevK);
        const std::ptrdiff_t prevY = prevX - prevK;
        while (x > prevX && y > prevY) {
            middle.push_back(Op::same);
            --x, --y;
        }
        middle.push_back(down ? Op::added : Op::removed);
        x = prevX;
        y = prevY;
    }
    while (x > 0 && y > 0) {
        middle.push_back(Op::same);
        --x, --y;
    }
    std::vector<Op> ops(head, Op::same);
    ops.insert(ops.end(), middle.rbegin(), middle.rend());
    ops.insert(ops.end(), tail, Op::same);
    return ops;
}

std::string Range(std::size_t start, std::size_t count)
{
    // An empty range names the line before it, as diff -u does.
    std::string text = std::to_string(count == 0 ? start : start + 1);
    if (count != 1) {
        text += ',';
        text += std::to_string(count);
    }
    return text;
}

void Line(std::string &out, char mark, std::string_view line)
{
    out += mark;
    out += line;
    if (line.empty() || line.back() != '\n')
        out += "\n\\ No newline at end of file\n";
}

} // namespace

std::string UnifiedDiff(std::string_view before, std::string_view after, const std::string &oldName,
                        const std::string &newName)
{
    if (before == after)
        return {};
    const std::vector<std::string_view> a = Lines(before);
    const std::vector<std::string_view> b = Lines(after);
    const std::vector<Op> ops = Script(a, b);

    std::string out = "--- " + oldName + "\n+++ " + newName + "\n";
    std::size_t i = 0;
    while (i < ops.size()) {
        if (ops[i] == Op::same) {
            ++i;
            continue;
        }
        // A hunk: from kContext lines before this change to kContext lines
        // after the last change that is at most 2 * kContext lines on.
        std::size_t start = i >= kContext ? i - kContext : 0;
        std::size_t end = i;
        for (std::size_t j = i; j < ops.size(); ++j) {
            if (ops[j] != Op::same)
                end = j + 1;
            else if (j - end >= 2 * kContext)
                break;
        }
        end = std::min(ops.size(), end + kContext);
        std::size_t ai = 0, bi = 0;
        for (std::size_t j = 0; j < start; ++j) {
            ai += ops[j] != Op::added;
            bi += ops[j] != Op::removed;
        }
        std::size_t na = 0, nb = 0;
        for (std::size_t j = start; j < end; ++j) {
            na += ops[j] != Op::added;
            nb += ops[j] != Op::removed;
        }
        out += "@@ -" + Range(ai, na) + " +" + Range(bi, nb) + " @@\n";
        for (std::size_t j = start; j < end; ++j) {
            if (ops[j] == Op::added)
                Line(out, '+', b[bi++]);
            else if (ops[j] == Op::removed)
                Line(out, '-', a[ai++]);
            else {
                Line(out, ' ', a[ai++]);
                ++bi;
            }
        }
        i = end;
    }
    return out;
}

} // namespace korvaxformat
