// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_WIDGETS_MESSAGEBOX_H
#define SCRIVET_WIDGETS_MESSAGEBOX_H

#include <QMessageBox>
#include <QString>

// Every message box of the editor: titled with the editor's name, its text
// shown as plain text (never read as markup) and never wrapped at a hyphen,
// so that a name such as "my-goal" stays on one line. Returns the button
// pressed.
QMessageBox::StandardButton ShowMessageBox(
    QWidget *parent, QMessageBox::Icon icon, const QString &text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// The text as a message box shows it: a word joiner after each hyphen
// inside a word, which forbids a line break there and shows as nothing.
QString UnbrokenAtHyphens(const QString &text);

#endif
