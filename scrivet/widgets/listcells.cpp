// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/widgets/listcells.h"

#include "scrivet/res/strings.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

// Builds an empty two-column list and, separately, the rows to put in it; heading and rows each
// carry their own alignment, so both set the second column to the right.
QTreeWidget *CreateNameValueList(int valueWidth, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setColumnCount(2);
    list->setHeaderLabels({ResourceString(IDS_NAME), ResourceString(IDS_VALUE)});
    list->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // Otherwise the last column would take up the spare width and override the one set for it
    // below.
    list->header()->setStretchLastSection(false);
    list->setColumnWidth(0, 200);
    // Never narrower than its heading.
    list->setColumnWidth(1, std::max(valueWidth, list->header()->sectionSizeHint(1)));
    return list;
}

QTreeWidgetItem *CreateNameValueRow(const QString &name, const QString &value)
{
    // A shorter text is kept whole; a longer one loses its end without an ellipsis.
    auto *row = new QTreeWidgetItem({name.left(MaxCellLength), value.left(MaxCellLength)});
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}
