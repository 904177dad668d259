// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_WIDGETS_SCRIPTFILEDIALOG_H
#define SCRIVET_WIDGETS_SCRIPTFILEDIALOG_H

#include <QString>

class QFileDialog;
class QWidget;

// Sizes a file dialog (of Qt's own widgets; the platform's sizes itself) so
// that names and every column of its detail view show in full.
void FitFileDialog(QFileDialog &dialog);

enum class ScriptFileDialog { Open, Save };

// Asks for a script file name with the script filters and the default
// extension "per", starting from initialPath. Open accepts a name that does
// not exist; Save asks before an existing file is replaced. Returns the
// chosen absolute path, or an empty string when the user cancels.
QString ChooseScriptFile(QWidget *parent, ScriptFileDialog mode, const QString &title,
                         const QString &initialPath);

// Asks for an existing vocabulary file (JSON), starting from initialPath.
// Returns the chosen absolute path, or an empty string when the user cancels.
QString ChooseVocabularyFile(QWidget *parent, const QString &title, const QString &initialPath);

#endif
