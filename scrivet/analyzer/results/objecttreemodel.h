// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_RESULTS_OBJECTTREEMODEL_H
#define SCRIVET_ANALYZER_RESULTS_OBJECTTREEMODEL_H

#include <QAbstractItemModel>

#include <memory>
#include <vector>

class AI_CObject;

// The objects of an analysed strategy as a tree model: the strategy is the
// one root, each object's children are what its GetObjects returns, and an
// item's text is its GetDescription. A file that loads itself would make
// the tree endless, and files loaded many times multiply it, so a command
// list already on the path from the root has no children here.
//
// Children are read when a view first asks about them and kept; the model
// reports them as always present (it never inserts rows), so expanding a
// whole tree of a million items costs one pass. Reads the strategy, which
// must outlive the model; owns its nodes.
class CObjectTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit CObjectTreeModel(AI_CObject *root, QObject *parent = nullptr);
    ~CObjectTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Node;

    Node *nodeOf(const QModelIndex &index) const;
    // The node's children, read on the first question.
    const std::vector<Node> &childrenOf(Node *node) const;

    std::unique_ptr<Node> m_root;
};

#endif
