// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_SCRIPTTEXT_H
#define SCRIVET_EDITOR_SCRIPTTEXT_H

// The form of a script file's bytes, which the editor keeps as they are:
// - bytes that are valid UTF-8 are shown as UTF-8, any other file as
//   Latin-1 (one character per byte);
// - a file whose every line feed follows a carriage return has CR LF line
//   breaks, any other file with a line feed LF; a file with no line feed
//   takes the platform's. New lines typed or pasted get these breaks.
// Only QtCore is used: no widget, no application object.

#include <QByteArrayView>

enum class TextEncoding { Utf8, Latin1 };
enum class LineBreak { Lf, CrLf };

// The line breaks of new files: CR LF on Windows, LF elsewhere.
LineBreak PlatformLineBreak();

struct ScriptForm
{
    TextEncoding encoding = TextEncoding::Utf8;
    LineBreak lineBreak = PlatformLineBreak();
};

ScriptForm DetectScriptForm(QByteArrayView bytes);

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong
// form, no surrogate, nothing above U+10FFFF. Noncharacters are valid.
bool IsValidUtf8(QByteArrayView bytes);

#endif
