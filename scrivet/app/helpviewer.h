// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_APP_HELPVIEWER_H
#define SCRIVET_APP_HELPVIEWER_H

#include <QString>

#include <functional>

class QUrl;

// The help files: the host game's strategy guide "CPSB.HLP" and the
// editor's own help, both looked for beside the editor's program and opened
// with the desktop's handler for the file. A missing file, or one that no
// program opens, is reported to the user. Holds no state.
class CHelpViewer
{
public:
    static QString guidePath();
    static QString editorHelpPath();

    // Opens the guide at its contents.
    static bool showGuide();
    // Opens the guide at a keyword: on Windows the help program's keyword
    // search, elsewhere the desktop's handler with the keyword as the
    // address's fragment.
    static bool showGuideAt(const QString &keyword);
    static bool showEditorHelp();

    // What opens an address (by default the desktop's handler); tests put
    // their own here. Returns whether it opened.
    using Opener = std::function<bool(const QUrl &url)>;
    static void setOpener(Opener opener);

private:
    static bool open(const QString &path, const QString &keyword = QString());
};

#endif
