// SPDX-License-Identifier: MIT
// Quick fixes: each did-you-mean suggestion of a diagnostic in the range, as
// the edit that puts it in place.

#include "korvax/service/service_p.h"

namespace korvax::service {

std::vector<QuickFix> QuickFixesFor(const std::vector<Diagnostic> &diagnostics, Range range)
{
    std::vector<QuickFix> out;
    for (const Diagnostic &d : diagnostics) {
        if (d.range.end < range.start || range.end < d.range.start)
            continue;
        for (const std::string &s : d.suggestions)
            out.push_back({"Change to '" + s + "'", d, d.file, d.range, s});
    }
    return out;
}

} // namespace korvax::service
