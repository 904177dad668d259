// SPDX-License-Identifier: MIT
#include "annotations.h"

namespace servicetest {

// Copies the marked script without its marks and records each mark as a position in the remaining
// text, so marks take up no columns. An unmatched "]]" stays as text.
Annotated Annotate(const std::string &marked)
{
    using korvax::service::Position;
    Annotated a;
    Position at;
    std::vector<Position> open;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] == '^') {
            a.cursor = at;
            continue;
        }
        if (marked.compare(i, 2, "[[") == 0) {
            open.push_back(at);
            ++i;
            continue;
        }
        if (marked.compare(i, 2, "]]") == 0 && !open.empty()) {
            // Ranges are stored as they close, inner before outer: "[[a[[b]]]]" gives b's range
            // first.
            a.ranges.push_back({open.back(), at});
            open.pop_back();
            ++i;
            continue;
        }
        a.text += marked[i];
        if (marked[i] == '\n') {
            ++at.line;
            at.column = 0;
        } else {
            ++at.column;
        }
    }
    return a;
}

} // namespace servicetest
