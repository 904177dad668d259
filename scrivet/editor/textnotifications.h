// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_TEXTNOTIFICATIONS_H
#define SCRIVET_EDITOR_TEXTNOTIFICATIONS_H

class QsciScintillaBase;

// QScintilla's accessible object turns byte positions into character
// offsets by counting every character from the start of the text, on each
// change of the text (for every editor showing it) and on each repaint: a
// keystroke then costs time in proportion to the size of the whole text.
//
// While no assistive technology listens (QAccessible::isActive() false),
// an editor kept quiet here stands for itself with a plain accessible
// widget, and receives of each change of its text only the notice given
// before the change (SC_MOD_BEFOREINSERT, SC_MOD_BEFOREDELETE) and fold
// level changes, which QScintilla passes on without counting. Once one
// listens, the editor gets QScintilla's accessible object and every
// notification back, and loses them again when it stops.
void KeepTextNotificationsQuiet(QsciScintillaBase *editor);

// Whether editor receives the notices after its text changed (SCN_MODIFIED
// with SC_MOD_INSERTTEXT or SC_MOD_DELETETEXT).
bool HearsTextChanges(const QsciScintillaBase &editor);

#endif
