// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_APP_TOOLSCOMMANDS_H
#define SCRIVET_APP_TOOLSCOMMANDS_H

class CMainFrame;
class CScrivetApp;
class QWidget;

// Connects the main frame's Tools commands to their work: Analyze (also the
// toolbar's button), Analyzer Options and Settings. The connections live as
// long as the frame.
void InstallToolsCommands(CScrivetApp &app, CMainFrame &frame);

// The Settings command. With OK the options and formats go back to the
// application; the views of the open scripts take the options again when one
// changed and are coloured again when a format changed.
void RunSettingsCommand(CScrivetApp &app, QWidget *parent);

#endif
