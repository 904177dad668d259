#ifndef SCRIVET_ANALYZER_ATREEPAGE_H
#define SCRIVET_ANALYZER_ATREEPAGE_H

#include "scrivet/analyzer/resultspage.h"

class QTreeWidget;
class QTreeWidgetItem;

// "Rules": everything the analysis loaded, as a tree of the objects'
// descriptions under the strategy, all collapsed. A file that loads itself
// would make the tree endless, and files loaded many times multiply it, so
// an item gets its children when it is first expanded, and a command list
// already on the path from the root is shown without children. Owns its
// controls.
class CATreePage : public CResultsPage
{
    Q_OBJECT
public:
    explicit CATreePage(CAnalyzerHost &app, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return m_tree; }

protected:
    void fillControls() override;

private:
    void addChildren(QTreeWidgetItem *item);

    QTreeWidget *m_tree;
};

#endif
