#ifndef SCRIVET_APP_HELPVIEWER_H
#define SCRIVET_APP_HELPVIEWER_H

#include <QString>

// The help files: the host game's strategy guide "CPSB.HLP" and the
// editor's own help, both looked for beside the editor's program and opened
// with the desktop's handler for the file. A missing file, or one that no
// program opens, is reported to the user. Holds no state.
class CHelpViewer
{
public:
    static QString guidePath();
    static QString editorHelpPath();

    // Opens the guide. The desktop's handlers open a file at its beginning
    // only: keyword help selects its keyword and opens the guide.
    static bool showGuide();
    static bool showEditorHelp();

private:
    static bool open(const QString &path);
};

#endif
