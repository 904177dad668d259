// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/app/toolscommands.h"

#include "scrivet/analyzer/analyzecommand.h"
#include "scrivet/analyzer/options/analyzeroptionssheet.h"
#include "scrivet/app/mainframe.h"
#include "scrivet/app/scrivetapp.h"
#include "scrivet/editor/settingssheet.h"

#include <QAction>

// Three of the frame's actions are tied to lambdas that hold the application by reference, so it
// must outlive the frame, which as context object ends the connections. The settings command works
// on copies and hands both back together only when its sheet reports success.
void InstallToolsCommands(CScrivetApp &app, CMainFrame &frame)
{
    QObject::connect(frame.analyzeAction(), &QAction::triggered, &frame, [&app] { app.analyzeCommand().run(); });
    QObject::connect(frame.analyzerOptionsAction(), &QAction::triggered, &frame,
                     [&app, &frame] { CAnalyzerOptionsSheet::run(app, &frame); });
    QObject::connect(frame.settingsAction(), &QAction::triggered, &frame,
                     [&app, &frame] { RunSettingsCommand(app, &frame); });
}

void RunSettingsCommand(CScrivetApp &app, QWidget *parent)
{
    // Being copies, these can be dropped after a cancelled sheet without touching the
    // application's values.
    EditorOptions options = app.editorOptions();
    TokenFormats formats = app.tokenFormats();
    if (CSettingsSheet::run(options, formats, parent))
        app.applyEditorSettings(options, formats);
}
