// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_WIDGETS_LISTCELLS_H
#define SCRIVET_WIDGETS_LISTCELLS_H

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The longest text a cell of a name/value list shows.
inline constexpr int MaxCellLength = 255;

// A report list of constants: a "Name" column 200 wide and left-aligned and
// a right-aligned "Value" column, one selectable row at a time, unsorted.
// The list is owned by parent.
QTreeWidget *CreateNameValueList(int valueWidth, QWidget *parent);

// A row of such a list; each cell cut to MaxCellLength characters. The
// caller owns the row until it is added to a list.
QTreeWidgetItem *CreateNameValueRow(const QString &name, const QString &value);

#endif
