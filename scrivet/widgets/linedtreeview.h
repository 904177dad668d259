// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_WIDGETS_LINEDTREEVIEW_H
#define SCRIVET_WIDGETS_LINEDTREEVIEW_H

#include <QTreeView>

// A tree that draws the dotted lines joining each item to its parent and
// its siblings, the root items too, whatever the style draws itself; the
// style still draws the expand buttons. "*" expands the current item and
// everything below it with one layout of the rows at the end.
class CLinedTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit CLinedTreeView(QWidget *parent = nullptr);

protected:
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void keyPressEvent(QKeyEvent *event) override;
};

#endif
