#ifndef SCRIVET_WIDGETS_LINEDTREEWIDGET_H
#define SCRIVET_WIDGETS_LINEDTREEWIDGET_H

#include <QTreeWidget>

// A tree that draws the dotted lines joining each item to its parent and
// its siblings, the root items too, whatever the style draws itself; the
// style still draws the expand buttons.
class CLinedTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CLinedTreeWidget(QWidget *parent = nullptr);

protected:
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
};

#endif
