// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_APP_ABOUTDIALOG_H
#define SCRIVET_APP_ABOUTDIALOG_H

#include <QDialog>

// The modal About box: the editor's picture, title and version, credits and
// OK. Owns its controls.
class CAboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDialog(QWidget *parent = nullptr);
};

#endif
