// Folding ranges: every rule or other command over more than one line, and
// every conditional block.

#include "korvax/service/service_p.h"

#include <algorithm>

namespace korvax::service {

std::vector<FoldingRange> FoldingOf(const Outline &o)
{
    std::vector<FoldingRange> out;
    auto add = [&](std::size_t begin, std::size_t end) {
        const int first = o.Lines().PositionOf(begin).line;
        const int last = o.Lines().PositionOf(end).line;
        if (last > first)
            out.push_back({first, last});
    };
    for (const Form &f : o.Forms())
        if (f.parent < 0 && f.close >= 0)
            add(o.Tokens()[f.open].offset, o.Tokens()[f.close].offset);
    for (const Block &b : o.Blocks()) {
        if (b.endHash < 0)
            continue;
        if (b.elseHash >= 0) {
            add(o.Tokens()[b.hash].offset, o.Tokens()[b.elseHash].offset - 1);
            add(o.Tokens()[b.elseHash].offset, o.Tokens()[b.endHash].offset);
        } else {
            add(o.Tokens()[b.hash].offset, o.Tokens()[b.endHash].offset);
        }
    }
    std::sort(out.begin(), out.end(), [](const FoldingRange &a, const FoldingRange &b) {
        return a.startLine != b.startLine ? a.startLine < b.startLine : a.endLine > b.endLine;
    });
    return out;
}

} // namespace korvax::service
