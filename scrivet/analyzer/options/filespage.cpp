// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/options/filespage.h"

#include <QListWidget>

namespace {

// Multiplied by the font's average character width, so the minimum width of the list grows with
// the font.
constexpr int MinimumPathCharacters = 50;

} // namespace

namespace {

// Works on the constructor's parameter, because the base class is built before m_kind has a value.
QString PageTitle(OptionFile kind)
{
    return kind == OptionFile::script ? QStringLiteral("Files") : QStringLiteral("Vocabulary");
}

} // namespace

CFilesPage::CFilesPage(QWidget *parent, OptionFile kind)
    : CEntryListPage(PageTitle(kind), PageTitle(kind), parent)
    , m_kind(kind)
    , m_list(new QListWidget(this))
{
    m_list->setObjectName(kind == OptionFile::script ? QStringLiteral("files")
                                                     : QStringLiteral("vocabulary"));
    // Room for a path of some length; longer ones scroll.
    m_list->setMinimumWidth(m_list->fontMetrics().averageCharWidth() * MinimumPathCharacters);
    setView(m_list);
}

std::optional<QString> CFilesPage::editEntry(const QString &path)
{
    // The page's kind goes along, so that Browse offers scripts on one page and vocabulary files
    // on the other.
    CFileDlg dialog(path, this, m_kind);
    if (dialog.exec() != QDialog::Accepted || dialog.path().isEmpty())
        return std::nullopt;
    return dialog.path();
}

// Rows follow m_entries one to one. The list must stay unsorted, since the order of the files is
// part of the setting.
void CFilesPage::refill()
{
    m_list->clear();
    m_list->addItems(m_entries);
}
