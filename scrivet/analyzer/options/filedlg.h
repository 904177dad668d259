// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_OPTIONS_FILEDLG_H
#define SCRIVET_ANALYZER_OPTIONS_FILEDLG_H

#include <QDialog>

class QLineEdit;

// "File": edits one path of the extra files. OK takes the edit box's text
// as it stands; Browse... offers the platform's file chooser, starting from
// the path the dialog was opened with. Owns its controls.
class CFileDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CFileDlg(const QString &path, QWidget *parent = nullptr);

    QString path() const { return m_path; }

    void accept() override;

private:
    void browse();

    QString m_path;
    QLineEdit *m_edit;
};

#endif
