// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/inactivebranches.h"

#include "scrivet/editor/builtinnames.h"

#include "korvax/lexical/lexical.h"
#include "korvax/symbols/symbols.h"

#include <algorithm>
#include <optional>

namespace {

using korvax::lexical::Block;

// Whether the block's test holds; nothing for a name that is not a
// built-in define.
std::optional<bool> Holds(const Block &block, std::string_view text, const AI_GameSettings &settings)
{
    const unsigned int id = BuiltinId(block.define.Text(text));
    if (id == 0 || !AI_IsDefine(id))
        return std::nullopt;
    const bool defined = AI_EvaluateDefine(settings, id) != 0;
    return block.IfDefined() ? defined : !defined;
}

} // namespace

std::vector<std::pair<int, int>> InactiveBranchLines(std::string_view text,
                                                     const AI_GameSettings &settings)
{
    std::vector<std::pair<int, int>> lines;
    // Without a '#' there is no block: a large script is not read at all.
    if (text.find('#') == std::string_view::npos)
        return lines;
    const korvax::lexical::Structure structure = korvax::lexical::StructureOf(text);
    const korvax::lexical::LineIndex index(text);
    const auto lineOf = [&](std::size_t offset) { return index.PositionOf(offset).line; };
    const auto add = [&](std::size_t contentStart, std::size_t contentEnd) {
        const int first = lineOf(contentStart) + 1;
        const int last = lineOf(contentEnd) - 1;
        if (last >= first)
            lines.emplace_back(first, last);
    };
    // The blocks that hold the one being read, innermost last, each with
    // whether its content is left out whole and whether its test holds. A
    // block not closed holds everything after it.
    struct Open {
        const Block *block;
        bool out;
        std::optional<bool> holds;
    };
    std::vector<Open> open;
    for (const Block &block : structure.blocks) {
        while (!open.empty() && open.back().block->endHash != Block::kNone
               && open.back().block->endHash < block.hash)
            open.pop_back();
        bool out = false;
        if (!open.empty()) {
            const Open &parent = open.back();
            const bool inThen = parent.block->elseHash == Block::kNone || block.hash < parent.block->elseHash;
            out = parent.out || (parent.holds && *parent.holds != inThen);
        }
        // Inside a branch left out, everything is out already.
        const std::optional<bool> holds =
            out || block.endHash == Block::kNone ? std::nullopt : Holds(block, text, settings);
        open.push_back({&block, out, holds});
        if (!holds)
            continue;
        const bool hasElse = block.elseHash != Block::kNone;
        if (!*holds)
            add(block.HeaderEnd(), hasElse ? block.elseHash : block.endHash);
        else if (hasElse)
            add(block.elseEnd, block.endHash);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}
