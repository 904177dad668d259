// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_LIVE_PROBLEMTEXT_H
#define SCRIVET_ANALYZER_LIVE_PROBLEMTEXT_H

#include <QString>

#include <string>
#include <string_view>

// How a problem of the language service reads in the Problems panel and in
// a squiggle's tool tip: its message with control characters written as
// "\x0d" (as the checker writes them), a byte order mark named, and the
// column counted as the status bar counts it.

// The message; atMarkedStart: the problem stands at line 1, column 1 of a file
// that begins with a UTF-8 byte order mark.
QString ProblemMessage(const std::string &message, bool atMarkedStart);

// Whether the bytes begin with a UTF-8 byte order mark.
bool StartsWithByteOrderMark(std::string_view text);

// The 0-based column the status bar shows for a byte column of a line of
// text (lines end at CR LF, LF or CR): a tab counts the tab size, a UTF-8
// character one.
int ShownColumn(std::string_view text, int line, int byteColumn, bool utf8, int tabSize);

#endif
