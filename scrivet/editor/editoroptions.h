// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_EDITOROPTIONS_H
#define SCRIVET_EDITOR_EDITOROPTIONS_H

// The options every script view applies. Values read from the settings store
// are kept unchanged, in range or not; the views cope with any value.
struct EditorOptions
{
    bool readOnly = false;
    bool autoWordSelection = true;
    bool wordWrap = false;
    int tabSize = 4; // the Settings sheet accepts 1 to 32

    // Switched in the View menu.
    bool lineNumbers = true;
    bool highlightCurrentLine = true;
    bool matchParentheses = true;
    bool folding = true;
    bool autoIndent = true;
    bool reopenScripts = true;
    // Errors under the text and in the margin, from analyses in the
    // background.
    bool backgroundAnalysis = true;
    // The Problems panel, which lists every error of the strategy.
    bool problemsPanel = true;
    // Lists of names to complete with, offered on their own after "(" and
    // at an argument.
    bool autoCompletion = true;
    // Call tips: what a name is when the mouse rests on it, the parameters
    // while typing arguments.
    bool callTips = true;
    // Branches of conditional blocks that the game settings leave out.
    bool dimInactiveBranches = true;

    bool operator==(const EditorOptions &) const = default;
};

#endif
