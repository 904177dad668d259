/*
 * Shows the strategy's objects as a tree that grows only where the user opens it. fillControls
 * puts in a single root item for m_pStrategy. Each item asks its object for children when it is
 * built, only to learn whether it needs an expander. Expanding an item runs addChildren, which
 * asks again and builds the next level, once per item. The items point at the objects without
 * deleting them, so the objects must outlive the tree's contents.
 */
#include "scrivet/analyzer/atreepage.h"

#include "scrivet/analyzer/librarytext.h"
#include "scrivet/widgets/linedtreewidget.h"

#include "korvax/model/model.h"
#include "korvax/strategy/strategy.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// An item of the tree and the object it shows.
class CObjectItem : public QTreeWidgetItem
{
public:
    CObjectItem(AI_CObject *object, bool mayHaveChildren)
        : QTreeWidgetItem({DisplayText(object->GetDescription())})
        , m_object(object)
    {
        // An item barred from children counts as filled already, so addChildren returns at once
        // for it and no expander appears.
        if (!mayHaveChildren) {
            m_childrenAdded = true;
            return;
        }
        AI_CObjectList children;
        object->GetObjects(children);
        if (children.empty())
            m_childrenAdded = true;
        else
            setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }

    AI_CObject *object() const { return m_object; }
    bool childrenAdded() const { return m_childrenAdded; }
    void setChildrenAdded() { m_childrenAdded = true; }

    // Whether object is this item's or one of its ancestors'.
    bool isOnPath(const AI_CObject *object) const
    {
        // The walk starts at the item itself and ends at the root, whose parent() is null. The
        // cast relies on the tree holding only CObjectItem.
        for (const QTreeWidgetItem *item = this; item; item = item->parent())
            if (static_cast<const CObjectItem *>(item)->m_object == object)
                return true;
        return false;
    }

private:
    AI_CObject *m_object;
    bool m_childrenAdded = false;
};

} // namespace

CATreePage::CATreePage(CAnalyzerHost &app, QWidget *parent)
    : CResultsPage(QStringLiteral("Rules"), app, parent)
    , m_tree(new CLinedTreeWidget(this))
{
    m_tree->setObjectName(QStringLiteral("rules"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    // Long descriptions scroll sideways rather than being cut.
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &CATreePage::addChildren);
}

void CATreePage::fillControls()
{
    m_tree->clear();
    m_tree->addTopLevelItem(new CObjectItem(m_pStrategy, true));
}

void CATreePage::addChildren(QTreeWidgetItem *item)
{
    auto *parent = static_cast<CObjectItem *>(item);
    if (parent->childrenAdded())
        return;
    parent->setChildrenAdded();

    AI_CObjectList children;
    parent->object()->GetObjects(children);
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(children.size()));
    for (AI_CObject *child : children) {
        // Only command lists are cut off. If list A loads B and B loads A, the second A finds the
        // first among its ancestors and becomes a leaf.
        const bool onPath = child->IsKindOf(RUNTIME_CLASS(AI_CCommandList)) && parent->isOnPath(child);
        items.append(new CObjectItem(child, !onPath));
    }
    parent->addChildren(items);
}
