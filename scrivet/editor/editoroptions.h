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

    bool operator==(const EditorOptions &) const = default;
};

#endif
