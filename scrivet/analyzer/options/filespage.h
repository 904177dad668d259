// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_OPTIONS_FILESPAGE_H
#define SCRIVET_ANALYZER_OPTIONS_FILESPAGE_H

#include "scrivet/widgets/entrylistpage.h"

#include <QString>

class QListWidget;

// "Files": the extra files analysed with every script, in their order.
// Owns its controls.
class CFilesPage : public CEntryListPage<QString>
{
    Q_OBJECT
public:
    explicit CFilesPage(QWidget *parent = nullptr);

protected:
    std::optional<QString> editEntry(const QString &path) override;
    void refill() override;

private:
    QListWidget *m_list;
};

#endif
