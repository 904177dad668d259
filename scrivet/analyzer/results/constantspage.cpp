// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/results/constantspage.h"

#include "scrivet/analyzer/librarytext.h"
#include "scrivet/widgets/listcells.h"

#include "korvax/strategy/strategy.h"
#include "korvax/symbols/symbols.h"

#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The values as "1, 2, 3", built no further than a cell shows.
std::string JoinValues(const std::vector<int> &values)
{
    std::string text;
    for (const int value : values) {
        // The text is empty only before the first number, so the separator goes between values and
        // never in front. No values give an empty cell.
        if (!text.empty())
            text += ", ";
        text += std::to_string(value);
        // Tested after a whole number has been added: the text can run a little past the limit,
        // but is never cut inside a number.
        if (text.size() > std::size_t(MaxCellLength))
            break;
    }
    return text;
}

} // namespace

CAConstantsPage::CAConstantsPage(CAnalyzerHost &app, QWidget *parent)
    : CResultsPage(QStringLiteral("Constants"), app, parent)
    , m_list(CreateNameValueList(200, this))
{
    m_list->setObjectName(QStringLiteral("constants"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Constants"), this));
    layout->addWidget(m_list);
}

// Collects plain rows first and makes the list items after sorting, so the order depends on the
// library's own names and not on their display form.
void CAConstantsPage::fillControls()
{
    struct Row
    {
        std::string name;
        std::string values;
    };
    // Held as strings, because the values are joined before the sort. Constants of equal name keep
    // the strategy's order, as the sort is stable.
    std::vector<Row> rows;
    for (const auto &entry : m_pStrategy->GetConstants())
        rows.push_back({AI_String(entry.GetID()), JoinValues(entry.GetValues())});
    // std::string compares bytes as unsigned char: capitals before small
    // letters, whatever the locale.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row &a, const Row &b) { return a.name < b.name; });

    m_list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(rows.size()));
    // "Zeta" is placed before "alpha" here, since Z is byte 90 and a is byte 97. Only now does
    // DisplayText() turn the name into what the user sees.
    for (const Row &row : rows)
        items.append(CreateNameValueRow(DisplayText(row.name), QString::fromStdString(row.values)));
    m_list->addTopLevelItems(items);
}
