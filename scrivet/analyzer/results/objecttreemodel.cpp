// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/results/objecttreemodel.h"

#include "scrivet/analyzer/librarytext.h"

#include "korvax/model/model.h"

// One place in the tree, not one object: an object reached by two paths has two nodes. Model
// indexes carry the node's address, so a node must not move once an index to it exists.
struct CObjectTreeModel::Node
{
    // Not deleted by the node, so the objects must outlive the model.
    AI_CObject *object = nullptr;
    Node *parent = nullptr;
    int row = 0;
    // False for a command list already on the path from the root.
    bool mayHaveChildren = true;
    bool childrenRead = false;
    // Filled once, at its final size, so that pointers to the nodes hold.
    std::vector<Node> children;

    // Looks at this node and everything above it. The hidden node ends the walk, as its parent is
    // null.
    bool isOnPath(const AI_CObject *candidate) const
    {
        for (const Node *node = this; node; node = node->parent)
            if (node->object == candidate)
                return true;
        return false;
    }
};

CObjectTreeModel::CObjectTreeModel(AI_CObject *root, QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<Node>())
{
    // The hidden node above the root holds the root as its only child.
    m_root->childrenRead = true;
    Node shown;
    // The hidden node itself has no object. Marking it as read, above, keeps childrenOf() from
    // calling GetObjects() on null.
    shown.object = root;
    shown.parent = m_root.get();
    m_root->children.push_back(std::move(shown));
}

// Defaulted here, where Node is complete, because the unique_ptr needs its full definition to
// delete it.
CObjectTreeModel::~CObjectTreeModel() = default;

// Qt uses an invalid index for the level above the top, and that maps to the hidden node.
CObjectTreeModel::Node *CObjectTreeModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

// Reads the children when they are first asked for and keeps them. Reading the whole tree at once
// would not end where command lists contain each other.
const std::vector<CObjectTreeModel::Node> &CObjectTreeModel::childrenOf(Node *node) const
{
    if (node->childrenRead)
        return node->children;
    node->childrenRead = true;
    if (!node->mayHaveChildren)
        return node->children;
    AI_CObjectList objects;
    node->object->GetObjects(objects);
    node->children.resize(objects.size());
    int row = 0;
    for (AI_CObject *object : objects) {
        Node &child = node->children[std::size_t(row)];
        child.object = object;
        child.parent = node;
        child.row = row++;
        // If list A contains B and B contains A, the tree shows A, B, A and stops: the second A
        // finds itself above and gets no children. Other kinds of object are not tested.
        child.mayHaveChildren =
            !(object->IsKindOf(RUNTIME_CLASS(AI_CCommandList)) && node->isOnPath(object));
    }
    return node->children;
}

QModelIndex CObjectTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    const std::vector<Node> &children = childrenOf(nodeOf(parent));
    if (std::size_t(row) >= children.size())
        return QModelIndex();
    return createIndex(row, 0, const_cast<Node *>(&children[std::size_t(row)]));
}

QModelIndex CObjectTreeModel::parent(const QModelIndex &child) const
{
    Node *node = nodeOf(child);
    // The shown root hangs below the hidden node, so it reports no parent. The validity test comes
    // first because an invalid index maps to the hidden node, whose parent is null.
    if (!child.isValid() || node->parent == m_root.get())
        return QModelIndex();
    return createIndex(node->parent->row, 0, node->parent);
}

int CObjectTreeModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    return int(childrenOf(nodeOf(parent)).size());
}

int CObjectTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

// Reads the children to answer, so the expand mark is exact, at the price of reading one level
// ahead of what is open.
bool CObjectTreeModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant CObjectTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    // Asked of the object at each call; the node keeps no copy of the text.
    return DisplayText(nodeOf(index)->object->GetDescription());
}
