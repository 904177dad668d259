// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_OPTIONS_FILESPAGE_H
#define SCRIVET_ANALYZER_OPTIONS_FILESPAGE_H

#include "scrivet/analyzer/options/filedlg.h"
#include "scrivet/widgets/entrylistpage.h"

#include <QString>

class QListWidget;

// "Files": the extra files analysed with every script, in their order; or
// "Vocabulary": the vocabulary files every analysis registers, in their
// order, besides those of a project file. Owns its controls.
class CFilesPage : public CEntryListPage<QString>
{
    Q_OBJECT
public:
    explicit CFilesPage(QWidget *parent = nullptr, OptionFile kind = OptionFile::script);

protected:
    std::optional<QString> editEntry(const QString &path) override;
    void refill() override;

private:
    OptionFile m_kind;
    QListWidget *m_list;
};

#endif
