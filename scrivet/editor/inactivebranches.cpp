// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/inactivebranches.h"

#include "scrivet/editor/builtinnames.h"

#include "korvax/lexical/lexical.h"
#include "korvax/symbols/symbols.h"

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
    // Without a '#' there is no block: a large script is not read at all.
    if (text.find('#') == std::string_view::npos)
        return {};
    const korvax::lexical::Structure structure = korvax::lexical::StructureOf(text);
    return korvax::lexical::LeftOutLines(structure.blocks, korvax::lexical::LineIndex(text),
                                         [&](const Block &block) { return Holds(block, text, settings); });
}
