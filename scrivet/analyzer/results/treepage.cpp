// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/results/treepage.h"

#include "scrivet/analyzer/results/objecttreemodel.h"
#include "scrivet/widgets/linedtreeview.h"

#include "korvax/strategy/strategy.h"

#include <QHeaderView>
#include <QVBoxLayout>

// Shows the strategy as a tree without a header. The constructor sets up only the view;
// fillControls makes the model, so the strategy must be set before it runs.
CATreePage::CATreePage(CAnalyzerHost &app, QWidget *parent)
    : CResultsPage(QStringLiteral("Rules"), app, parent)
    , m_tree(new CLinedTreeView(this))
{
    m_tree->setObjectName(QStringLiteral("rules"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long descriptions scroll sideways rather than being cut.
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
}

CATreePage::~CATreePage() = default;

void CATreePage::fillControls()
{
    auto *model = new CObjectTreeModel(m_pStrategy, this);
    m_tree->setModel(model);
    // The old model is deleted only after the view has the new one, so the view never points at a
    // dead model. On the first call it is null.
    delete m_model;
    m_model = model;
}
