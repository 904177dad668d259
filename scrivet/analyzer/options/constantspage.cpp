// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/options/constantspage.h"

#include "scrivet/analyzer/options/constantdlg.h"
#include "scrivet/widgets/listcells.h"

#include <QTreeWidget>

CConstantsPage::CConstantsPage(QWidget *parent)
    : CEntryListPage(QStringLiteral("Constants"), QStringLiteral("Constants"), parent)
    , m_list(CreateNameValueList(60, this))
{
    m_list->setObjectName(QStringLiteral("constants"));
    setView(m_list);
}

// Cancel and an empty name both give no entry. The dialog has already closed when the name is
// tested, so a value typed beside an empty name is lost with it.
std::optional<CConstantEntry> CConstantsPage::editEntry(const CConstantEntry &entry)
{
    CConstantDlg dialog(entry, this);
    if (dialog.exec() != QDialog::Accepted || dialog.entry().name.isEmpty())
        return std::nullopt;
    return dialog.entry();
}

// Rebuilds the whole list from m_entries, one row per entry and unsorted, so that row n shows
// entry n even when names repeat.
void CConstantsPage::refill()
{
    m_list->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(m_entries.size());
    for (const CConstantEntry &entry : std::as_const(m_entries))
        rows.append(CreateNameValueRow(entry.name, QString::number(entry.value)));
    // One call for all the rows spares the view an update per row. The tree widget owns them from
    // here on.
    m_list->addTopLevelItems(rows);
}
