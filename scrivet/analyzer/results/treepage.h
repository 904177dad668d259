// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_RESULTS_TREEPAGE_H
#define SCRIVET_ANALYZER_RESULTS_TREEPAGE_H

#include "scrivet/analyzer/results/resultspage.h"

class CObjectTreeModel;
class QTreeView;

// "Rules": everything the analysis loaded, as a tree of the objects'
// descriptions under the strategy, all collapsed (the model reads each
// object's children when they are first shown). Owns its controls and the
// model.
class CATreePage : public CResultsPage
{
    Q_OBJECT
public:
    explicit CATreePage(CAnalyzerHost &app, QWidget *parent = nullptr);
    ~CATreePage() override;

    QTreeView *tree() const { return m_tree; }

protected:
    void fillControls() override;

private:
    QTreeView *m_tree;
    CObjectTreeModel *m_model = nullptr;
};

#endif
