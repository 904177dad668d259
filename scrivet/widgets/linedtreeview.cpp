// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/widgets/linedtreeview.h"

#include <QKeyEvent>
#include <QPainter>

CLinedTreeView::CLinedTreeView(QWidget *parent)
    : QTreeView(parent)
{
}

void CLinedTreeView::drawBranches(QPainter *painter, const QRect &rect,
                                    const QModelIndex &index) const
{
    const int step = indentation();
    // rect spans the indentation of every level left of the item; the last
    // step is the item's own, where its button stands.
    int level = 0;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        ++level;
    if (!rootIsDecorated())
        --level;
    if (level >= 0 && step > 0) {
        painter->save();
        QPen pen(palette().color(QPalette::Dark));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        const int middleY = rect.top() + rect.height() / 2;
        const auto middleX = [&](int column) { return rect.left() + column * step + step / 2; };

        // The item's own step: up to its parent, across to the item, and on
        // down when a sibling follows.
        const bool hasNext = index.sibling(index.row() + 1, 0).isValid();
        const bool isFirstRoot = !index.parent().isValid() && index.row() == 0;
        const int own = middleX(level);
        painter->drawLine(own, isFirstRoot ? middleY : rect.top(), own,
                          hasNext ? rect.bottom() : middleY);
        painter->drawLine(own, middleY, rect.left() + (level + 1) * step, middleY);

        // Every ancestor with a sibling below it carries its line past.
        int column = level - 1;
        for (QModelIndex up = index.parent(); up.isValid() && column >= 0;
             up = up.parent(), --column) {
            if (up.sibling(up.row() + 1, 0).isValid())
                painter->drawLine(middleX(column), rect.top(), middleX(column), rect.bottom());
        }
        painter->restore();
    }
    QTreeView::drawBranches(painter, rect, index);
}


void CLinedTreeView::keyPressEvent(QKeyEvent *event)
{
    // The base class expands item by item, laying the rows out again each
    // time: on a tree of a million items that takes seconds.
    const QModelIndex current = currentIndex();
    if (event->key() == Qt::Key_Asterisk && current.isValid()) {
        // Below the only top-level item lies the whole tree, which the view
        // expands and lays out in one pass.
        if (!current.parent().isValid() && model()->rowCount() == 1)
            expandAll();
        else
            expandRecursively(current);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}
