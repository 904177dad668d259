// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/editorswitches.h"

#include "scrivet/res/resource.h"

// Hands out a constant table that pairs command ids with pointers to members, so a caller can read
// or set an option through options.*option without naming it. The booleans readOnly,
// autoWordSelection and wordWrap have no entry.
std::span<const EditorSwitch> EditorSwitches()
{
    // Static storage is needed because the returned span only points at the array.
    static constexpr EditorSwitch switches[] = {
        {ID_VIEW_LINE_NUMBERS, &EditorOptions::lineNumbers},
        {ID_VIEW_CURRENT_LINE, &EditorOptions::highlightCurrentLine},
        {ID_VIEW_MATCH_PARENTHESES, &EditorOptions::matchParentheses},
        {ID_VIEW_FOLDING, &EditorOptions::folding},
        {ID_VIEW_AUTO_INDENT, &EditorOptions::autoIndent},
        {ID_VIEW_REOPEN_SCRIPTS, &EditorOptions::reopenScripts},
        {ID_VIEW_BACKGROUND_ANALYSIS, &EditorOptions::backgroundAnalysis},
        {ID_VIEW_PROBLEMS, &EditorOptions::problemsPanel},
        {ID_VIEW_AUTO_COMPLETION, &EditorOptions::autoCompletion},
        {ID_VIEW_CALL_TIPS, &EditorOptions::callTips},
        {ID_VIEW_DIM_INACTIVE, &EditorOptions::dimInactiveBranches},
    };
    return switches;
}
