// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_OPTIONS_FILEDLG_H
#define SCRIVET_ANALYZER_OPTIONS_FILEDLG_H

#include <QDialog>

class QLineEdit;

// What a path of the options names: a script analysed with every script,
// or a vocabulary file (JSON) whose names every analysis knows.
enum class OptionFile { script, vocabulary };

// "File": edits one path of the extra files or of the vocabulary files. OK
// takes the edit box's text as it stands; Browse... offers the platform's
// file chooser for that kind of file, starting from the path the dialog was
// opened with. Owns its controls.
class CFileDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CFileDlg(const QString &path, QWidget *parent = nullptr,
                      OptionFile kind = OptionFile::script);

    QString path() const { return m_path; }

    void accept() override;

private:
    void browse();

    QString m_path;
    OptionFile m_kind;
    QLineEdit *m_edit;
};

#endif
