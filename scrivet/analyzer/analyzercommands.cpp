/*
 * Connects three of the main frame's actions to the analysis and to two settings dialogs. The
 * frame is the context object of each connection, while app is captured by reference and must
 * outlive them.
 */
#include "scrivet/analyzer/analyzercommands.h"

#include "scrivet/analyzer/analyzecommand.h"
#include "scrivet/analyzer/analyzeroptionssheet.h"
#include "scrivet/app/mainframe.h"
#include "scrivet/editor/settingssheet.h"

#include <QAction>

void InstallAnalyzerCommands(CScrivetApp &app, CMainFrame &frame)
{
    QObject::connect(frame.analyzeAction(), &QAction::triggered, &frame, [&app] { Analyze(app); });
    QObject::connect(frame.analyzerOptionsAction(), &QAction::triggered, &frame,
                     [&app, &frame] { CAnalyzerOptionsSheet::run(app, &frame); });
    QObject::connect(frame.settingsAction(), &QAction::triggered, &frame,
                     [&app, &frame] { CSettingsSheet::run(app, &frame); });
}
