// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_RES_STRINGS_H
#define SCRIVET_RES_STRINGS_H

#include "scrivet/res/resource.h"

#include <QString>
#include <QStringList>

// The editor's string table: every text it shows, by number.

// The text of a string id; empty for an unknown id.
QString ResourceString(int id);

// The text with its placeholders ("%s", "%d") replaced, in order, by the
// arguments, each inserted as plain text and never read as a format; "%%"
// is a percent sign. A placeholder without an argument becomes empty.
QString Substitute(const QString &text, const QStringList &arguments);

// ResourceString(id) with its one "%s" replaced by the argument.
QString FormatString(int id, const QString &argument = QString());

// A command's menu text ("&Analyze...\tF4"); empty for a command without one.
QString MenuText(int commandId);
// A command's status-bar prompt and its tooltip; either may be empty.
QString StatusPrompt(int commandId);
QString ToolTipText(int commandId);

// The parts of the script document's strings (IDR_SCRIPTTYPE).
enum class DocString {
    WindowTitle,
    DocName,       // "Untitled"
    FileNewName,
    FilterName,    // "Qor AI Script Files (*.per)"
    FilterExt,     // ".per"
    RegFileTypeId, // "Scrivet.Document"
    RegFileTypeName,
};
QString DocumentString(DocString part);

#endif
