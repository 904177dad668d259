// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_OPTIONS_CONSTANTDLG_H
#define SCRIVET_ANALYZER_OPTIONS_CONSTANTDLG_H

#include "scrivet/analyzer/options/constantentry.h"

#include <QDialog>

class QLineEdit;

// "Constant": edits one extra constant. The name is taken as typed; the
// value must be a whole number from 0 to 32767, or the dialog stays open.
// Owns its controls.
class CConstantDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CConstantDlg(const CConstantEntry &entry, QWidget *parent = nullptr);

    CConstantEntry entry() const { return m_entry; }

    void accept() override;

private:
    CConstantEntry m_entry;
    QLineEdit *m_name;
    QLineEdit *m_value;
};

#endif
