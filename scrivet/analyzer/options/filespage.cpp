// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/options/filespage.h"

#include "scrivet/analyzer/options/filedlg.h"

#include <QListWidget>

namespace {

constexpr int MinimumPathCharacters = 50;

} // namespace

CFilesPage::CFilesPage(QWidget *parent)
    : CEntryListPage(QStringLiteral("Files"), QStringLiteral("Files"), parent)
    , m_list(new QListWidget(this))
{
    m_list->setObjectName(QStringLiteral("files"));
    // Room for a path of some length; longer ones scroll.
    m_list->setMinimumWidth(m_list->fontMetrics().averageCharWidth() * MinimumPathCharacters);
    setView(m_list);
}

std::optional<QString> CFilesPage::editEntry(const QString &path)
{
    CFileDlg dialog(path, this);
    if (dialog.exec() != QDialog::Accepted || dialog.path().isEmpty())
        return std::nullopt;
    return dialog.path();
}

void CFilesPage::refill()
{
    m_list->clear();
    m_list->addItems(m_entries);
}
