#ifndef SCRIVET_ANALYZER_ANALYZERCOMMANDS_H
#define SCRIVET_ANALYZER_ANALYZERCOMMANDS_H

class CMainFrame;
class CScrivetApp;

// Connects the main frame's Tools commands to their work: Analyze (also the
// toolbar's button), Analyzer Options and Settings. The connections live as
// long as the frame.
void InstallAnalyzerCommands(CScrivetApp &app, CMainFrame &frame);

#endif
