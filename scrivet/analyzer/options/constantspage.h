// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_OPTIONS_CONSTANTSPAGE_H
#define SCRIVET_ANALYZER_OPTIONS_CONSTANTSPAGE_H

#include "scrivet/widgets/entrylistpage.h"

#include "scrivet/analyzer/options/constantentry.h"

class QTreeWidget;

// "Constants": the extra constants defined before every analysed script, in
// their order; a name may appear more than once. Owns its controls.
class CConstantsPage : public CEntryListPage<CConstantEntry>
{
    Q_OBJECT
public:
    explicit CConstantsPage(QWidget *parent = nullptr);

protected:
    std::optional<CConstantEntry> editEntry(const CConstantEntry &entry) override;
    void refill() override;

private:
    QTreeWidget *m_list;
};

#endif
