// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/options/constantdlg.h"

#include "scrivet/widgets/numberfield.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

CConstantDlg::CConstantDlg(const CConstantEntry &entry, QWidget *parent)
    : QDialog(parent)
    , m_entry(entry)
    , m_name(new QLineEdit(entry.name, this))
    , m_value(new QLineEdit(QString::number(entry.value), this))
{
    setWindowTitle(QStringLiteral("Constant"));
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setMinimumWidth(260);
    m_value->setObjectName(QStringLiteral("value"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Connected to this class's accept(), so that OK goes through the range check before the
    // dialog can close.
    connect(buttons, &QDialogButtonBox::accepted, this, &CConstantDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CConstantDlg::reject);

    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Name"), m_name);
    layout->addRow(QStringLiteral("Value"), m_value);
    layout->addRow(buttons);
}

void CConstantDlg::accept()
{
    // With 32767 typed the dialog closes; with 32768 there is no value, and the early return skips
    // QDialog::accept().
    const std::optional<int> value = ReadWholeNumber(m_value, 0, 32767);
    if (!value)
        return;
    // The only place that changes m_entry, so after Cancel entry() still returns what the
    // constructor was given. An empty name passes here and is turned down by
    // CConstantsPage::editEntry().
    m_entry = {m_name->text(), *value};
    QDialog::accept();
}
