// SPDX-License-Identifier: MIT
// Folding ranges: every rule or other command over more than one line, and
// every conditional block.

#include "korvax/service/service_p.h"

#include <algorithm>

namespace korvax::service {

// Turns the index's closed pieces and finished conditional blocks into line ranges, sorted by
// start line.
std::vector<FoldingRange> FoldingOf(const TextIndex &index)
{
    std::vector<FoldingRange> out;
    auto add = [&](std::size_t begin, std::size_t end) {
        const int first = index.Lines().PositionOf(begin).line;
        const int last = index.Lines().PositionOf(end).line;
        if (last > first)
            out.push_back({first, last});
    };
    // These two values of close are markers, not offsets, so they must not reach add.
    for (const TextIndex::Piece &p : index.Pieces())
        if (p.close != TextIndex::Piece::kUnclosed && p.close != TextIndex::Piece::kDirective)
            add(p.begin, p.close);
    for (const Block &b : index.Blocks()) {
        if (b.endHash == Block::kNone)
            continue;
        if (b.elseHash != Block::kNone) {
            // Ends one byte before the '#' of else: when that '#' opens its line, the byte is the
            // line feed before it, so the first part stops a line above the second.
            add(b.hash, b.elseHash - 1);
            add(b.elseHash, b.endHash);
        } else {
            add(b.hash, b.endHash);
        }
    }
    std::sort(out.begin(), out.end(), [](const FoldingRange &a, const FoldingRange &b) {
        // With the same start line the longer range comes first, so an outer fold precedes the
        // inner one.
        return a.startLine != b.startLine ? a.startLine < b.startLine : a.endLine > b.endLine;
    });
    return out;
}

} // namespace korvax::service
